#pragma once
// Records that its scene was opened (at creation) and, once in its life, that the player
// left the application from it.
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/serial/fields.h"

class SceneAnalyticsTracker : public engine::Component {
 public:
  std::string entryPoint = "unknown";  // how the scene was entered

  // "scene_exit", at most once per tracker; "target_scene" only when one is given.
  void LogExit(std::string_view reason, std::string_view targetScene);

  static void DescribeFields(engine::FieldList<SceneAnalyticsTracker>& f) {
    f.Field("entryPoint", &SceneAnalyticsTracker::entryPoint);
  }

 protected:
  void OnCreate() override;
  void OnApplicationPause(bool paused) override;
  void OnQuit() override;

 private:
  std::string _sceneName;
  bool _exitLogged = false;
};
