// Erasing all progress from the settings: what goes, what stays, and the scene built again.
#include "game/home/reset_game_ui.h"

#include <gtest/gtest.h>

#include "engine/platform/preferences.h"
#include "game/core/save_service.h"
#include "game/home/testing/home_fixture.h"

namespace {

// Puts the reset component on the canvas entity and its panel on a child, so closing the panel
// leaves the component active.
class ResetTest : public home_testing::HomeTest {
 protected:
  ResetGameUI* MakeReset() {
    engine::Entity* panel = Make("Confirm", canvasEntity);
    auto* reset = canvasEntity->AddComponent<ResetGameUI>();
    reset->confirmPanel = panel;
    // The panel is made active, so it is closed here to start each test from the hidden state.
    reset->ClosePrompt();
    return reset;
  }
};

TEST_F(ResetTest, ConfirmingErasesEveryLevelKeepsThePreferencesAndRebuildsTheScene) {
  Win("L1", true);
  Score("L2", 80);
  engine::Preferences::SetInt("game_difficulty", 2);
  engine::Preferences::SetInt("SoundEnabled", 0);
  engine::Preferences::Flush();
  auto* reset = MakeReset();
  reset->OpenPrompt();
  ASSERT_TRUE(reset->confirmPanel->ActiveSelf());
  // The marker is made at run time and belongs to no scene file, so it vanishes only if the scene
  // is really built again, even though the scene name stays the same.
  engine::Entity* marker = Make("Marker");
  reset->ConfirmReset();
  EXPECT_FALSE(reset->confirmPanel->ActiveSelf());
  // The file is read before the step, which shows that the wipe reaches the disk before the scene
  // changes.
  auto saved = engine::Json::parse(*ReadSave());
  EXPECT_EQ(saved["levels"], engine::Json::array());
  EXPECT_EQ(saved["lastCompletedScene"], "");
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "HomeScene");
  EXPECT_EQ(runtime().FindEntity("Marker"), nullptr);  // built again
  (void)marker;
  engine::Preferences::Reload();
  // The fallback of -1 differs from both stored values, so a lost key cannot pass for a kept one;
  // a fallback of 0 would hide the loss of SoundEnabled.
  EXPECT_EQ(engine::Preferences::GetInt("game_difficulty", -1), 2);
  EXPECT_EQ(engine::Preferences::GetInt("SoundEnabled", -1), 0);
}

TEST_F(ResetTest, WithoutASaveServiceOnlyTheErrorIsLogged) {
  Win("L1");
  const auto before = ReadSave();
  auto* reset = MakeReset();
  reset->OpenPrompt();
  engine::Runtime::Get().DestroyImmediate(&SaveService::Instance()->GetEntity());
  // Clearing the log leaves only what ConfirmReset writes, so the whole message list can be
  // compared.
  log->Clear();
  reset->ConfirmReset();
  EXPECT_EQ(log->Messages(), std::vector<std::string>{"[ResetGameUI] SaveService.Instance is null"});
  EXPECT_TRUE(reset->confirmPanel->ActiveSelf());
  EXPECT_EQ(ReadSave(), before);
  engine::Entity* marker = Make("Marker");
  Step(1);
  // The same entity is still found after a step, so no reload took place.
  EXPECT_EQ(runtime().FindEntity("Marker"), marker);
}

TEST_F(ResetTest, ConfirmingWhileASceneIsOnItsWayChangesNothing) {
  Win("L1");
  const auto before = ReadSave();
  auto* reset = MakeReset();
  runtime().LoadScene("L2");
  reset->ConfirmReset();
  EXPECT_EQ(ReadSave(), before);
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "L2");
}

}  // namespace
