/*
 * Keeps one service behind a static handle and turns changes of its flag into an event.
 */
#include "game/core/pause_service.h"

#include <cmath>

#include "engine/scene/entity.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/scene/time.h"

NMT_REGISTER_COMPONENT(PauseService);
NMT_STARTUP_HOOK(PauseService::AutoCreate);

void PauseService::AutoCreate() {
  if (Instance()) return;
  auto* entity = engine::CreateEntity("[PauseService]");
  entity->AddComponent<PauseService>();
  engine::Runtime::Get().KeepAcrossLoads(entity);
}

void PauseService::OnCreate() {
  if (_instance && _instance.Get() != this) {
    engine::Destroy(&GetEntity());
    return;
  }
  _instance = this;
  engine::Runtime::Get().KeepAcrossLoads(&GetEntity());
}

void PauseService::SetPaused(bool paused) {
  // Also protects the stored scale: a repeated pause would otherwise record the frozen 0 as the
  // scale to restore.
  if (paused == _isPaused) return;
  _isPaused = paused;
  if (freezeTimeScale) {
    if (paused) {
      _prevTimeScale = engine::Time::Scale();
      engine::Time::SetScale(0.0f);
    } else {
      constexpr float kTolerance = 1e-6f;
      // Restoring a scale of 0 would leave time stopped after the pause, so 1 is used.
      engine::Time::SetScale(std::fabs(_prevTimeScale) < kTolerance ? 1.0f : _prevTimeScale);
    }
  }
  OnPauseChanged.Raise(paused);
}
