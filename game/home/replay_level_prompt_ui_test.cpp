// The replay prompt: Yes resets one level's record and opens it, No only closes.
#include "game/home/replay_level_prompt_ui.h"

#include <gtest/gtest.h>

#include "engine/serial/json_record.h"
#include "engine/ui/button.h"
#include "game/core/save_service.h"
#include "game/home/testing/home_fixture.h"

namespace {

// Fills and reads level records through the live SaveService, so each test can compare a whole
// record before and after a button press.
class PromptTest : public home_testing::HomeTest {
 protected:
  // A record with something in every field that a replay clears.
  void Fill(std::string_view scene) {
    // GetOrCreateLevel makes the record when the scene has none, so even a name that is no scene,
    // such as "Gone", can be filled.
    auto level = SaveService::Instance()->State()->GetOrCreateLevel(scene);
    level->crystalCollected = true;
    level->crystalId = 3;
    level->rewardedLampIds = {1, 2};
    level->practiceLampIds = {"a"};
    level->practiceScores = {120};
    level->hasKeyScore = true;
    level->keyScore = 150;
    level->inventoryItemIds = {"key_half", ""};
    level->worldStateIds = {"door"};
    level->worldStateValues = {1};
    SaveService::Instance()->SaveNow();
  }
  std::string Record(std::string_view scene) const {
    auto level = SaveService::Instance()->State()->GetLevel(scene);
    // A missing record reads as "none", which no JSON object can equal, so a deleted record and a
    // reset one stay apart.
    return level ? engine::ToJson(*level) : "none";
  }
  void Press(const engine::Handle<engine::Button>& button) { button->Press(); }
};

// L2 is filled alike and compared as a whole, which shows that the reset touches just the named
// level.
TEST_F(PromptTest, YesResetsThatLevelOnlyClearsItsHandOffAndOpensIt) {
  Fill("L1");
  Fill("L2");
  auto& state = *SaveService::Instance()->State();
  state.lastCompletedScene = "L1";
  state.lastCompletedCrystalId = 3;
  const std::string l2 = Record("L2");
  // The expected record is a default LevelState with only its name set, so a field the reset
  // forgot would show up in the JSON.
  LevelState fresh;
  fresh.sceneName = "L1";
  auto* prompt = MakePrompt();
  prompt->ShowForScene("L1");
  Press(prompt->yesButton);
  EXPECT_FALSE(prompt->GetEntity().ActiveSelf());
  EXPECT_EQ(prompt->pendingSceneName, "");
  EXPECT_EQ(Record("L1"), engine::ToJson(fresh));
  EXPECT_EQ(Record("L2"), l2);
  EXPECT_EQ(HandOffScene(), "");
  // On disk too, before the scene changes.
  auto saved = engine::Json::parse(*ReadSave());
  EXPECT_EQ(saved["lastCompletedScene"], "");
  // L1 was filled first, so it is looked up at index 0; its key score was 150 before the press.
  EXPECT_EQ(saved["levels"][0]["keyScore"], 0);
  // LoadScene only requests the scene, and the step is what makes L1 the active one.
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "L1");
}

// The first half answers No, and the second opens the entity directly, without ShowForScene, so
// that Yes meets an empty name.
TEST_F(PromptTest, NoAndYesWithNothingPendingOnlyClose) {
  Fill("L1");
  const std::string before = Record("L1");
  auto* prompt = MakePrompt();
  prompt->ShowForScene("L1");
  Press(prompt->noButton);
  EXPECT_FALSE(prompt->GetEntity().ActiveSelf());
  EXPECT_EQ(prompt->pendingSceneName, "");
  prompt->GetEntity().SetActive(true);
  Press(prompt->yesButton);
  EXPECT_FALSE(prompt->GetEntity().ActiveSelf());
  // The step would carry out a wrongly requested load, so the scene check below means something.
  Step(1);
  EXPECT_EQ(Record("L1"), before);
  EXPECT_EQ(runtime().ActiveSceneName(), "HomeScene");
}

// The prompt is inactive through a whole step before it is shown, so its first frame comes after
// ShowForScene.
TEST_F(PromptTest, APromptSavedHiddenIsWiredByItsFirstShowAndStaysOpen) {
  auto* prompt = MakePrompt();
  prompt->GetEntity().SetActive(false);
  Step(1);
  prompt->ShowForScene("L2");
  Step(1);  // its first frame finds the pending scene
  EXPECT_TRUE(prompt->GetEntity().ActiveSelf());
  // Exactly one listener: hiding and showing again must not wire the button twice.
  EXPECT_EQ(prompt->yesButton->onClick.ListenerCount(), 1u);
  Press(prompt->yesButton);
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "L2");
}

TEST_F(PromptTest, AnOpenPromptWithNothingPendingHidesOnItsFirstFrame) {
  auto* prompt = MakePrompt();
  EXPECT_TRUE(prompt->GetEntity().ActiveSelf());
  Step(1);
  EXPECT_FALSE(prompt->GetEntity().ActiveSelf());
}

// The name is taken and the prompt closed before the service is looked up, so the prompt ends
// hidden even on this error path.
TEST_F(PromptTest, YesWithoutASaveServiceResetsAndOpensNothing) {
  Fill("L1");
  auto* prompt = MakePrompt();
  prompt->ShowForScene("L1");
  // The service goes after the prompt is shown, so the null is met inside OnYes.
  engine::Runtime::Get().DestroyImmediate(&SaveService::Instance()->GetEntity());
  ASSERT_EQ(SaveService::Instance(), nullptr);
  Press(prompt->yesButton);
  EXPECT_EQ(log->Count(engine::LogLevel::Error,
                       "[ReplayLevelPromptUI] SaveService.Instance is null"),
            1);
  EXPECT_FALSE(prompt->GetEntity().ActiveSelf());
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "HomeScene");
}

// OnYes does not check the name against the build, so the record is cleared before LoadScene logs
// its error, and the home scene stays active.
TEST_F(PromptTest, YesOnANameThatIsNoSceneResetsThenTheEngineRefuses) {
  Fill("Gone");
  auto* prompt = MakePrompt();
  prompt->ShowForScene("Gone");
  Press(prompt->yesButton);
  EXPECT_FALSE(SaveService::Instance()->State()->GetLevel("Gone")->crystalCollected);
  EXPECT_EQ(log->Count(engine::LogLevel::Error, "Scene 'Gone' is not in the build"), 1);
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "HomeScene");
}

// Yes returns before it touches anything, so the record and the pending name both survive and the
// earlier request for L2 wins.
TEST_F(PromptTest, YesWhileASceneIsOnItsWayChangesNothing) {
  Fill("L1");
  const std::string before = Record("L1");
  auto* prompt = MakePrompt();
  prompt->ShowForScene("L1");
  runtime().LoadScene("L2");
  Press(prompt->yesButton);
  EXPECT_EQ(Record("L1"), before);
  EXPECT_EQ(prompt->pendingSceneName, "L1");
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "L2");
}

}  // namespace
