#include "game/core/bootstrap_loader.h"

#include "engine/platform/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/core/save_service.h"

NMT_REGISTER_COMPONENT(BootstrapLoader);

void BootstrapLoader::OnCreate() {
  SaveService::AutoCreate();
  // A name that leads nowhere keeps the start-up scene, with a line that says why, rather
  // than leaving the player on a blank screen with only the engine's complaint.
  if (firstSceneName.empty()) {
    engine::Log::Error("[BootstrapLoader] firstSceneName is empty; staying in the start-up scene",
                       DisplayName());
    return;
  }
  auto& runtime = engine::Runtime::Get();
  if (!runtime.HasScene(firstSceneName)) {
    engine::Log::Error("[BootstrapLoader] Unknown scene '" + firstSceneName +
                           "'; staying in the start-up scene",
                       DisplayName());
    return;
  }
  runtime.LoadScene(firstSceneName);
}
