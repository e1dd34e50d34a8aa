#pragma once
// Sits in the start-up scene: makes sure the save service exists, then opens the first real
// scene in place of the start-up one.
#include <string>

#include "engine/scene/component.h"
#include "engine/serial/fields.h"

class BootstrapLoader : public engine::Component {
 public:
  std::string firstSceneName = "HomeScene";

  static void DescribeFields(engine::FieldList<BootstrapLoader>& f) {
    f.Field("firstSceneName", &BootstrapLoader::firstSceneName);
  }

 protected:
  void OnCreate() override;
};
