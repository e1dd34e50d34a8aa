#pragma once
// The home screen's average score over the levels won. Creating it also reads the stored
// difficulty: until a scene with this text has opened, the game plays at the built-in one.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/ui/label.h"

class HomeLevelButtonScoreUI;

class HomeAverageScoreUI : public engine::Component {
 public:
  // UI
  engine::Handle<engine::Label> averageText;  // the label on its own object when unset
  std::string prefix;
  std::string emptyText = "\u2014";
  // Format
  bool roundToInt = true;
  std::string floatFormat = "0.0";

  void Recalculate();

  static void DescribeFields(engine::FieldList<HomeAverageScoreUI>& f);
  static void DescribeMethods(engine::MethodList<HomeAverageScoreUI>& m);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleProgressChanged(const std::string& sceneName);
  void HandleScoreChanged(const std::string& sceneName);
  void FindButtons();

  std::vector<engine::Handle<HomeLevelButtonScoreUI>> buttons;
  int _progressToken = 0;
  int _scoreToken = 0;
  bool _warnedFormat = false;
};
