// The settings panel: the four difficulty buttons, their colours, the label.
#include "game/home/settings_panel_ui.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

#include "engine/platform/files.h"
#include "engine/serial/fields.h"
#include "game/core/game_difficulty_settings.h"
#include "game/home/testing/home_fixture.h"

namespace {

using L = GameDifficultyLevel;

// Builds a full panel with four difficulty buttons and compares each button's whole colour block
// with what it should be for a given active index.
class SettingsTest : public home_testing::HomeTest {
 protected:
  // Each difficulty button gets a block of its own, so a wrong put-back shows.
  static engine::StateColors Own(int i) {
    engine::StateColors c;
    // Button 1, for example, gets red 0.1, multiplier 2.5 and fade 0.05, while button 2 gets 0.2,
    // 3.5 and 0.1.
    c.normalColor = {0.1f * i, 0.2f, 0.8f, 1};
    c.colorMultiplier = 1.5f + i;
    c.fadeDuration = 0.05f * i;
    return c;
  }
  SettingsPanelUI* MakePanel(bool withMedium = true) {
    // Creation is held until EndBatch, so OnCreate sees the handles and colours set below instead
    // of an empty panel.
    runtime().BeginBatch();
    engine::Entity* e = Make("Settings", canvasEntity);
    e->AddComponent<engine::UiRect>();
    auto* panel = e->AddComponent<SettingsPanelUI>();
    // The panel is its own root, so Hide deactivates the very entity the component sits on.
    panel->panelRoot = e;
    engine::Handle<engine::Button>* fields[] = {&panel->buttonZero, &panel->buttonLow,
                                                &panel->buttonMedium, &panel->buttonHard};
    for (int i = 0; i < 4; ++i) {
      engine::Entity* b = Make("Difficulty " + std::to_string(i), e);
      b->AddComponent<engine::UiRect>();
      b->AddComponent<engine::Image>();
      auto* button = b->AddComponent<engine::Button>();
      button->SetColors(Own(i));
      buttons[static_cast<std::size_t>(i)] = button;
      // The button is always built and kept in buttons; without medium, only the panel's field
      // stays unset.
      if (i != 2 || withMedium) *fields[i] = button;
    }
    engine::Entity* label = Make("Label", e);
    label->AddComponent<engine::UiRect>();
    panel->currentDifficultyText = label->AddComponent<engine::Label>();
    engine::Entity* close = Make("Close", e);
    close->AddComponent<engine::UiRect>();
    panel->closeButton = close->AddComponent<engine::Button>();
    // Differs from the default green, so the test shows that the panel's field is used.
    panel->activeNormalColor = engine::Color{0.18f, 0.62f, 0.36f, 1};
    runtime().EndBatch();
    return panel;
  }
  // Only the five state colours change for the active button; its multiplier and fade must still
  // be those from Own. An active index of -1 matches no button and expects every block untouched.
  void ExpectActive(const SettingsPanelUI* panel, int active) {
    for (int i = 0; i < 4; ++i) {
      engine::StateColors expected = Own(i);
      if (i == active) {
        expected.normalColor = panel->activeNormalColor;
        expected.highlightedColor = panel->activeHighlightedColor;
        expected.pressedColor = panel->activePressedColor;
        expected.selectedColor = panel->activeSelectedColor;
        expected.disabledColor = panel->activeDisabledColor;
      }
      EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->Colors(), expected)
          << "button " << i << " with " << active << " active";
    }
  }
  std::optional<int> StoredDifficulty() const {
    auto text = engine::files::ReadAll(dataDir / "prefs.json");
    if (!text) return std::nullopt;
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so ends as nullopt.
    auto json = engine::Json::parse(*text, nullptr, false);
    if (!json.is_object() || !json.contains("game_difficulty")) return std::nullopt;
    // Stored by kind ("int" / "float" / "string") or flat: take the first number inside.
    std::function<std::optional<int>(const engine::Json&)> find =
        [&](const engine::Json& j) -> std::optional<int> {
      if (j.is_number_integer()) return j.get<int>();
      // Arrays and objects are searched depth first; {"int": 3} gives 3, while a lone string or
      // float gives nothing.
      if (j.is_structured())
        for (const auto& v : j)
          if (auto n = find(v)) return n;
      return std::nullopt;
    };
    return find(json["game_difficulty"]);
  }

  std::array<engine::Button*, 4> buttons{};
};

TEST_F(SettingsTest, EachPressStoresTheLevelRenamesTheLabelAndColoursItsButton) {
  struct Case {
    int button;
    L level;
    const char* name;
    const char* display;
  };
  // Low is active at the start and comes last here, so each press really changes the level.
  const Case cases[] = {{2, L::Medium, "Medium", "Середній"},
                        {0, L::Zero, "Zero", "Нульовий"},
                        {3, L::Hard, "Hard", "Складний"},
                        {1, L::Low, "Low", "Низький"}};
  auto* panel = MakePanel();
  ExpectActive(panel, 1);  // Low, the built-in level
  for (const Case& c : cases) {
    // Cleared for each case, so the press must log exactly one message.
    log->Clear();
    buttons[static_cast<std::size_t>(c.button)]->Press();
    EXPECT_EQ(GameDifficultySettings::CurrentLevel, c.level);
    // Read from the preferences file, which shows that the press saved the level and did not just
    // set it in memory.
    EXPECT_EQ(StoredDifficulty(), static_cast<int>(c.level)) << c.name;
    EXPECT_EQ(panel->currentDifficultyText->Text(), std::string("Складність: ") + c.display);
    EXPECT_EQ(log->Messages(),
              std::vector<std::string>{std::string("[SettingsPanelUI] Difficulty set to: ") + c.name});
    ExpectActive(panel, c.button);
  }
}

TEST_F(SettingsTest, AStoredValueOutsideTheFourActivatesNoButton) {
  // Set before the panel is made, so the very first refresh meets the unknown value; the label
  // falls back to Low's name, but Low's button is not lit.
  GameDifficultySettings::CurrentLevel = static_cast<L>(7);
  auto* panel = MakePanel();
  EXPECT_EQ(panel->currentDifficultyText->Text(), "Складність: Низький");
  ExpectActive(panel, -1);
}

TEST_F(SettingsTest, AButtonUnsetAtCreationIsNeverRecoloured) {
  auto* panel = MakePanel(false);
  // Assigned after OnCreate has run, so this button has neither a cached block nor a listener.
  panel->buttonMedium = buttons[2];
  buttons[3]->Press();
  buttons[2]->Press();  // not wired either
  // Still Hard, as the press on the unwired medium button changed nothing.
  EXPECT_EQ(GameDifficultySettings::CurrentLevel, L::Hard);
  GameDifficultySettings::CurrentLevel = L::Medium;
  // Show also takes the active colours off the hard button, so no button is lit afterwards.
  panel->Show();
  ExpectActive(panel, -1);  // Medium has no cached block, so it keeps its own colours
}

TEST_F(SettingsTest, ShowAfterAChangeElsewhereShowsTheCurrentLevel) {
  auto* panel = MakePanel();
  panel->Hide();
  EXPECT_FALSE(panel->GetEntity().ActiveSelf());
  // Written straight to the shared value, which tells the panel nothing; it catches up when shown.
  GameDifficultySettings::CurrentLevel = L::Zero;
  panel->Show();
  EXPECT_TRUE(panel->GetEntity().ActiveSelf());
  EXPECT_EQ(panel->currentDifficultyText->Text(), "Складність: Нульовий");
  ExpectActive(panel, 0);
  // The close button was wired in OnCreate and still works after the panel was hidden and shown
  // again.
  panel->closeButton->Press();
  EXPECT_FALSE(panel->GetEntity().ActiveSelf());
}

}  // namespace
