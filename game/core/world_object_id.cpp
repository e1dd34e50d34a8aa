/*
 * Registers the component, whose only data is the id declared in its header.
 */
#include "game/core/world_object_id.h"

#include "engine/scene/registry.h"

NMT_REGISTER_COMPONENT(WorldObjectId);
