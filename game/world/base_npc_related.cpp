/*
 * Climbs from parent to parent, testing the direct children of each; when the root is passed
 * without a match it warns and returns null, so callers must check.
 */
#include "game/world/base_npc_related.h"

#include "engine/platform/log.h"

engine::Entity* BaseNpcRelated::FindNpcTransform() const {
  for (engine::Entity* ancestor = GetEntity().Parent(); ancestor; ancestor = ancestor->Parent())
    for (engine::Entity* child : ancestor->Children())
      if (child->CompareTag("NPC")) return child;
  engine::Log::Warning("[BaseNpcRelated] NPC не знайдено для " + GetEntity().Name());
  return nullptr;
}
