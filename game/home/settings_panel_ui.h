#pragma once
// The settings panel: four buttons choose the difficulty (the chosen one drawn in the active
// colours), a label names it, and the close button hides the panel.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/game_difficulty_settings.h"

class SettingsPanelUI : public engine::Component {
 public:
  // Root
  engine::Handle<engine::Entity> panelRoot;
  // Difficulty Buttons
  engine::Handle<engine::Button> buttonZero;
  engine::Handle<engine::Button> buttonLow;
  engine::Handle<engine::Button> buttonMedium;
  engine::Handle<engine::Button> buttonHard;
  // UI
  engine::Handle<engine::Label> currentDifficultyText;
  engine::Handle<engine::Button> closeButton;
  // Active Button Colors
  engine::Color activeNormalColor{0, 1, 0, 1};
  engine::Color activeHighlightedColor{0, 1, 0, 1};
  engine::Color activePressedColor{0, 1, 0, 1};
  engine::Color activeSelectedColor{0, 1, 0, 1};
  engine::Color activeDisabledColor{0, 1, 0, 1};

  void Show();
  void Hide();

  // "Нульовий", "Низький", "Середній", "Складний"; "Низький" for any other value.
  static std::string_view GetDifficultyDisplayName(GameDifficultyLevel level);

  static void DescribeFields(engine::FieldList<SettingsPanelUI>& f);
  static void DescribeMethods(engine::MethodList<SettingsPanelUI>& m);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void SetDifficulty(GameDifficultyLevel level);
  void RefreshDifficultyLabel();
  void RefreshDifficultyButtons();
  void CacheOriginalColors(engine::Button* button);
  void ApplyButtonState(engine::Button* button, bool isActive);

  // Each button's colour block as first seen; an entry is never replaced.
  std::vector<std::pair<engine::Handle<engine::Button>, engine::StateColors>> _originalColors;
  std::vector<std::pair<engine::Handle<engine::Button>, int>> _listeners;
};
