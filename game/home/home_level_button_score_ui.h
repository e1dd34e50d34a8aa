#pragma once
// One level button of the home screen: the level's score, its crystal (grey until the level
// is won, coloured after), the button's tint, and the click that opens the level or, for a
// level already won, the replay prompt.
#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/render/picture.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

class ReplayLevelPromptUI;

class HomeLevelButtonScoreUI : public engine::Component {
 public:
  // Level
  std::string levelSceneName = "SampleScene";
  int homeLevelNumber = 1;
  // UI - Score
  engine::Handle<engine::Label> levelScoreText;
  // UI - Crystal state on button
  engine::Handle<engine::Entity> greyKristal;
  engine::Handle<engine::Entity> colorKristal;
  engine::Handle<engine::UiRect> crystalFlyStart;
  bool roundToInt = true;
  engine::Handle<ReplayLevelPromptUI> replayPrompt;
  // UI - Button colors
  engine::Handle<engine::Image> buttonBackground;
  engine::Color completedColor{1, 1, 1, 1};
  engine::Color availableColor{1, 1, 1, 1};

  const std::string& LevelSceneName() const { return levelSceneName; }
  engine::UiRect* CrystalFlyStart() const { return crystalFlyStart.Get(); }

  void LoadLevel();
  void RefreshAll();
  void RefreshScore();
  void RefreshCrystalState();
  // The picture of the coloured crystal (its own image, else the first one below it).
  std::shared_ptr<const engine::Picture> GetCrystalSprite() const;

  static void DescribeFields(engine::FieldList<HomeLevelButtonScoreUI>& f);
  static void DescribeMethods(engine::MethodList<HomeLevelButtonScoreUI>& m);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshButtonInteractable();
  void RefreshButtonColor();
  void OnScoreChanged(const std::string& changedScene);

  engine::Handle<engine::Button> _button;
  int _scoreToken = 0;
};
