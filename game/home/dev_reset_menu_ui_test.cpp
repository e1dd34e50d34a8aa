// The developer's reset menu: the scene list it builds, its drop-down, and its resets.
#include "game/home/dev_reset_menu_ui.h"

#include <gtest/gtest.h>

#include "engine/ui/dropdown.h"
#include "game/home/testing/home_fixture.h"

namespace {

// Adds to the home fixture a replay prompt made before each test and a builder for menus wired to
// it. The scene list exists only after a Step, so tests that read the list or the selection step
// first; those on toggling or on the active scene's reset need not.
class DevMenuTest : public home_testing::HomeTest {
 protected:
  // The menu on its own object, its panel below it with the drop-down; created in one batch.
  DevResetMenuUI* MakeMenu(std::function<void(DevResetMenuUI&)> configure = {}) {
    // The batch lets `root` be set before OnCreate runs; with a null `root` OnCreate would hide
    // the menu's own object instead of the panel.
    runtime().BeginBatch();
    engine::Entity* e = Make("DevMenu", canvasEntity);
    engine::Entity* panel = Make("Panel", e);
    engine::Entity* list = Make("Scenes", panel);
    list->AddComponent<engine::UiRect>();
    list->AddComponent<engine::Image>();
    auto* menu = e->AddComponent<DevResetMenuUI>();
    menu->root = panel;
    menu->sceneDropdown = list->AddComponent<engine::Dropdown>();
    menu->replayPrompt = prompt;
    // Runs after the default wiring, so a test can override any of it, even clear `root`, and
    // still before the menu's creation callback.
    if (configure) configure(*menu);
    runtime().EndBatch();
    return menu;
  }
  std::vector<std::string> Options(const DevResetMenuUI* menu) const {
    std::vector<std::string> out;
    for (const auto& o : menu->sceneDropdown->Options()) out.push_back(o.text);
    return out;
  }
  void SetUp() override {
    HomeTest::SetUp();
    prompt = MakePrompt();
  }
  ReplayLevelPromptUI* prompt = nullptr;
};

TEST_F(DevMenuTest, DefaultsListTheActiveSceneFirstThenTheBuildAndSelectIt) {
  Enter("L3");
  // MakeMenu wires in whatever `prompt` holds, so the prompt is made anew in L3 before the menu
  // is.
  prompt = MakePrompt();
  auto* menu = MakeMenu();
  EXPECT_FALSE(menu->root->ActiveSelf());  // hidden when created
  Step(1);
  EXPECT_EQ(Options(menu), (std::vector<std::string>{"L3", "HomeScene", "L1", "L2"}));
  // The active scene was added first, so its index is 0 and the reset below asks for L3.
  EXPECT_EQ(menu->sceneDropdown->Value(), 0);
  menu->ResetSelectedWithPrompt();
  EXPECT_EQ(prompt->pendingSceneName, "L3");
}

TEST_F(DevMenuTest, AManualListSkipsEmptyNamesAndRepeats) {
  auto* menu = MakeMenu([](DevResetMenuUI& m) {
    m.useBuildSettingsScenes = false;
    m.includeActiveSceneFirst = false;
    m.manualSceneNames = {"L1", "", "L1", "L2"};
  });
  Step(1);
  EXPECT_EQ(menu->Scenes(), (std::vector<std::string>{"L1", "L2"}));
  EXPECT_EQ(Options(menu), menu->Scenes());
  // Index 1 counts in the filtered list, where it is L2; in the manual list that place holds the
  // empty name.
  menu->sceneDropdown->SetValue(1);
  menu->ResetSelectedWithPrompt();
  EXPECT_EQ(prompt->pendingSceneName, "L2");
  EXPECT_TRUE(prompt->GetEntity().ActiveSelf());
}

TEST_F(DevMenuTest, WithoutTheActiveSceneInTheListTheSelectionStays) {
  auto* menu = MakeMenu([](DevResetMenuUI& m) {
    m.useBuildSettingsScenes = false;
    m.includeActiveSceneFirst = false;
    m.manualSceneNames = {"L1", "L2", "L3"};
    // Gives the drop-down three options and picks the third before the list is built. HomeScene is
    // active and not among the manual names, so FillDropdown takes its fallback and puts index 2
    // back, which now stands for L3.
    m.sceneDropdown->options = {{"a", nullptr}, {"b", nullptr}, {"c", nullptr}};
    m.sceneDropdown->SetValueSilently(2);
  });
  Step(1);
  EXPECT_EQ(menu->sceneDropdown->Value(), 2);
}

TEST_F(DevMenuTest, NothingListedOrASelectionPastTheEndOpensNoPrompt) {
  auto* empty = MakeMenu([](DevResetMenuUI& m) {
    m.useBuildSettingsScenes = false;
    m.includeActiveSceneFirst = false;
  });
  auto* past = MakeMenu([](DevResetMenuUI& m) {
    m.useBuildSettingsScenes = false;
    m.includeActiveSceneFirst = false;
    m.manualSceneNames = {"L1"};
  });
  Step(2);  // the prompt hides itself
  empty->ResetSelectedWithPrompt();
  // Set directly on the field, so that index 5 meets a list of one name; the other menu fails the
  // same range check with a list of none.
  past->sceneDropdown->value = 5;
  past->ResetSelectedWithPrompt();
  EXPECT_FALSE(prompt->GetEntity().ActiveSelf());
  EXPECT_EQ(prompt->pendingSceneName, "");
}

TEST_F(DevMenuTest, ResetCurrentAsksForTheActiveScene) {
  auto* menu = MakeMenu();
  // No Step is needed, since this reset reads the active scene and not the list.
  menu->ResetCurrentWithPrompt();
  EXPECT_EQ(prompt->pendingSceneName, "HomeScene");
}

TEST_F(DevMenuTest, ToggleFollowsThePanelsOwnFlagAndAMenuWithoutOneHidesItself) {
  auto* menu = MakeMenu();
  menu->ToggleMenu();
  EXPECT_TRUE(menu->root->ActiveSelf());
  menu->ToggleMenu();
  EXPECT_FALSE(menu->root->ActiveSelf());
  // Its own flag, not whether it shows: a panel switched on under a hidden parent toggles off.
  menu->root->SetActive(true);
  menu->GetEntity().SetActive(false);
  menu->ToggleMenu();
  EXPECT_FALSE(menu->root->ActiveSelf());

  // With no panel, OnCreate hides the menu's object and ToggleMenu returns at once, so it stays
  // hidden.
  auto* lone = MakeMenu([](DevResetMenuUI& m) { m.root = nullptr; });
  EXPECT_FALSE(lone->GetEntity().ActiveSelf());
  lone->ToggleMenu();
  EXPECT_FALSE(lone->GetEntity().ActiveSelf());
}

TEST_F(DevMenuTest, AResetOfANameWithoutARecordChangesNothingAndTheLoadIsRefused) {
  Win("L1");
  const auto before = ReadSave();
  auto* menu = MakeMenu([](DevResetMenuUI& m) {
    m.useBuildSettingsScenes = false;
    m.includeActiveSceneFirst = false;
    // The menu drops only empty and repeated names, so this one reaches the prompt like any other.
    m.manualSceneNames = {"../x"};
  });
  Step(1);
  menu->ResetSelectedWithPrompt();
  prompt->yesButton->Press();
  EXPECT_EQ(ReadSave(), before);
  EXPECT_EQ(log->Count(engine::LogLevel::Error, "Scene '../x'"), 1);
  // Gives a requested load a frame to happen, so the check that HomeScene is still active means
  // something.
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "HomeScene");
  menu->ResetCurrentWithPrompt();  // still usable
  EXPECT_EQ(prompt->pendingSceneName, "HomeScene");
}

}  // namespace
