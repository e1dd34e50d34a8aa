#pragma once
// The level's score in its HUD, "0" until the level has one; follows that level's score
// changes while enabled.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/label.h"

class ResultValueUI : public engine::Component {
 public:
  engine::Handle<engine::Label> txtResultValue;
  std::string sceneNameOverride;
  bool roundToInt = true;

  // sceneNameOverride when set, else the active scene's name, worked out at each use.
  std::string SceneName() const;

  static void DescribeFields(engine::FieldList<ResultValueUI>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleChanged(const std::string& changedScene);
  void Refresh();

  int _token = 0;
};
