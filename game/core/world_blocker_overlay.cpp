#include "game/core/world_blocker_overlay.h"

#include "engine/platform/log.h"
#include "engine/scene/registry.h"
#include "game/core/pause_service.h"

NMT_REGISTER_COMPONENT(WorldBlockerOverlay);

bool WorldBlockerOverlay::BlockerHoldsOverlay() const {
  const engine::Entity* blocker = worldBlocker.Get();
  return blocker && GetEntity().IsChildOf(blocker);
}

void WorldBlockerOverlay::OnEnable() {
  PauseService::OnPauseChanged.Subscribe(this, &WorldBlockerOverlay::HandlePauseChanged);
  if (BlockerHoldsOverlay())
    engine::Log::Warning(
        "[WorldBlockerOverlay] worldBlocker is this overlay's own object (or holds it); it is "
        "never hidden, since hiding it would switch the overlay off",
        DisplayName());
  auto* service = PauseService::Instance();
  HandlePauseChanged(service && service->IsPaused());
}

void WorldBlockerOverlay::OnDisable() {
  PauseService::OnPauseChanged.Unsubscribe(this, &WorldBlockerOverlay::HandlePauseChanged);
}

void WorldBlockerOverlay::HandlePauseChanged(bool paused) {
  engine::Entity* blocker = worldBlocker.Get();
  if (!blocker || BlockerHoldsOverlay()) return;
  blocker->SetActive(paused);
}
