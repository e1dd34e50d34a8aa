#pragma once
// Components that work through a trigger collider on their own object say so when the scene
// gives them none (a hand-written file may forget it).
#include "engine/platform/log.h"
#include "engine/scene/component.h"
#include "engine/world/collider.h"

inline void WarnWithoutTrigger(const engine::Component& component) {
  for (const engine::Collider* c : component.GetEntity().GetComponents<engine::Collider>())
    if (c->trigger) return;
  engine::Log::Warning("[" + component.TypeName() + "] На об'єкті немає тригерного колайдера",
                       component.DisplayName());
}
