/*
 * Ties the component's enabling and disabling to the open-panel count, which drives the pause.
 */
#include "game/core/pause_panel_marker.h"

#include "engine/scene/registry.h"
#include "game/core/pause_panel_registry.h"

NMT_REGISTER_COMPONENT(PausePanelMarker);

void PausePanelMarker::OnEnable() { PausePanelRegistry::RegisterOpen(); }

void PausePanelMarker::OnDisable() { PausePanelRegistry::RegisterClose(); }
