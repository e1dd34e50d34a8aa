/*
 * Reports a scene's opening when the component is created and its exit on the first pause, quit or
 * direct LogExit call. The scene name read at creation is reused for the exit.
 */
#include "game/core/scene_analytics_tracker.h"

#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/core/analytics_service.h"

NMT_REGISTER_COMPONENT(SceneAnalyticsTracker);

void SceneAnalyticsTracker::OnCreate() {
  _sceneName = engine::Runtime::Get().ActiveSceneName();
  AnalyticsService::Log("scene_open", {{"scene", _sceneName}, {"entry_point", entryPoint}});
}

void SceneAnalyticsTracker::LogExit(std::string_view reason, std::string_view targetScene) {
  // The flag is not cleared on resume, so a pause followed by a quit reports only "app_pause".
  if (_exitLogged) return;
  _exitLogged = true;
  AnalyticsData data{{"scene", _sceneName}, {"reason", reason}};
  if (!targetScene.empty()) data.Set("target_scene", targetScene);
  AnalyticsService::Log("scene_exit", data);
}

void SceneAnalyticsTracker::OnApplicationPause(bool paused) {
  if (paused) LogExit("app_pause", "");
}

void SceneAnalyticsTracker::OnQuit() { LogExit("app_quit", ""); }
