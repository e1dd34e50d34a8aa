#pragma once
// The level's return-home button: closes the inventory panel, then opens the home scene.
#include <string>

#include "engine/scene/component.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"

class SceneLoader : public engine::Component {
 public:
  std::string homeSceneName = "HomeScene";

  void LoadHome();

  static void DescribeFields(engine::FieldList<SceneLoader>& f);
  static void DescribeMethods(engine::MethodList<SceneLoader>& m);
};
