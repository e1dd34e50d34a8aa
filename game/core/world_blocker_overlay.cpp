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
  // Hiding such a blocker switches this overlay off with it, and then nothing shows it
  // again: the pause would never be covered.
  if (BlockerHoldsOverlay())
    engine::Log::Warning(
        "[WorldBlockerOverlay] worldBlocker is this overlay's own object or one above it; "
        "hiding it switches the overlay off for good",
        DisplayName());
  auto* service = PauseService::Instance();
  HandlePauseChanged(service && service->IsPaused());
}

void WorldBlockerOverlay::OnDisable() {
  PauseService::OnPauseChanged.Unsubscribe(this, &WorldBlockerOverlay::HandlePauseChanged);
}

void WorldBlockerOverlay::HandlePauseChanged(bool paused) {
  engine::Entity* blocker = worldBlocker.Get();
  if (!blocker) return;
  blocker->SetActive(paused);
}
