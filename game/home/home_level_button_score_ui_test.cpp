// The level button: its score text and crystal, and what a click logs and opens.
#include "game/home/home_level_button_score_ui.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/culture.h"
#include "engine/ui/button.h"
#include "game/home/testing/home_fixture.h"

namespace {

using engine::Culture;

class LevelButtonTest : public home_testing::HomeTest {
 protected:
  void TearDown() override {
    // The current culture is shared by all tests in the process, and the score test ends on the
    // Ukrainian one.
    Culture::SetCurrent(Culture::Invariant());
    HomeTest::TearDown();
  }
};

TEST_F(LevelButtonTest, ScoreTextRoundsHalvesToEvenOrShowsOneDecimalInTheCulture) {
  // An empty `stored` stands for a level that has no score yet; the last two members are the text
  // expected in each culture.
  struct Case {
    std::optional<float> stored;
    bool round;
    const char* invariant;
    const char* ukrainian;
  };
  // The pair 72.5 and 73.5 tells rounding to even from rounding up, which would give 73 and 74.
  const Case cases[] = {
      {std::nullopt, true, "0", "0"}, {std::nullopt, false, "0.0", "0,0"},
      {72.5f, true, "72", "72"},      {73.5f, true, "74", "74"},
      {61.4f, false, "61.4", "61,4"},
  };
  for (const Case& c : cases) {
    for (bool ukrainian : {false, true}) {
      Culture::SetCurrent(ukrainian ? Culture::Ukrainian() : Culture::Invariant());
      // Clears the score of the previous pass, which the rows without a stored value would
      // otherwise show.
      SaveService::Instance()->ResetLevel("L1");
      if (c.stored) Score("L1", *c.stored);
      auto* button = MakeButton("L1", 1);
      button->roundToInt = c.round;
      // Enabling the button has already written the text with the default roundToInt, so the
      // changed flag needs another refresh.
      button->RefreshScore();
      EXPECT_EQ(button->levelScoreText->Text(), ukrainian ? c.ukrainian : c.invariant)
          << (c.stored ? *c.stored : -1) << " round=" << c.round;
      engine::Runtime::Get().DestroyImmediate(&button->GetEntity());
    }
  }
}

TEST_F(LevelButtonTest, FollowsItsOwnLevelsScoreOnlyWhileEnabled) {
  auto* button = MakeButton("L1", 1);
  // A score for L2 raises the same event, but the button must keep the "0" it has shown since it
  // was enabled.
  Score("L2", 90);
  EXPECT_EQ(button->levelScoreText->Text(), "0");
  Score("L1", 90);
  EXPECT_EQ(button->levelScoreText->Text(), "90");
  // Disabling ends the subscription: the save now holds 40 while the label keeps showing 90.
  button->GetEntity().SetActive(false);
  Score("L1", 40);
  EXPECT_EQ(button->levelScoreText->Text(), "90");
  button->GetEntity().SetActive(true);  // enabling refreshes
  EXPECT_EQ(button->levelScoreText->Text(), "40");
}

TEST_F(LevelButtonTest, CrystalAndTintFollowCompletion) {
  auto* button = MakeButton("L1", 1);
  // Both colours are white by default, which would let the tint checks pass whichever one was
  // applied.
  button->availableColor = {0.1f, 0.2f, 0.3f, 1};
  button->completedColor = {0.4f, 0.5f, 0.6f, 1};
  button->RefreshAll();
  EXPECT_TRUE(button->greyKristal->ActiveSelf());
  EXPECT_FALSE(button->colorKristal->ActiveSelf());
  EXPECT_EQ(button->buttonBackground->GetColor(), button->availableColor);
  Win("L1");
  // The button listens for score changes, not for completion, so crystal and tint need this call.
  button->RefreshAll();
  EXPECT_FALSE(button->greyKristal->ActiveSelf());
  EXPECT_TRUE(button->colorKristal->ActiveSelf());
  EXPECT_EQ(button->buttonBackground->GetColor(), button->completedColor);
}

TEST_F(LevelButtonTest, CrystalSpriteComesFromItsOwnImageOrTheFirstBelowIt) {
  auto* button = MakeButton("L1", 1);
  EXPECT_EQ(button->GetCrystalSprite(), Crystal());
  // No image on the object itself: the first one below, hidden ones included.
  engine::Entity* holder = Make("Holder", canvasEntity);
  engine::Entity* inner = Make("Inner", holder);
  inner->AddComponent<engine::Image>()->SetPicture(Crystal());
  // An inactive child is found only because GetCrystalSprite asks for inactive ones as well.
  inner->SetActive(false);
  button->colorKristal = holder;
  EXPECT_EQ(button->GetCrystalSprite(), Crystal());
  // An image without a picture gives null, just as a missing crystal does below.
  inner->GetComponent<engine::Image>()->SetPicture(nullptr);
  EXPECT_EQ(button->GetCrystalSprite(), nullptr);
  button->colorKristal = nullptr;
  EXPECT_EQ(button->GetCrystalSprite(), nullptr);
}

TEST_F(LevelButtonTest, AnEmptyNameDoesNothing) {
  auto* button = MakeButton("", 2);
  button->LoadLevel();
  // A step is needed to show that no load was requested, as a scene change takes effect on the
  // next frame.
  Step(1);
  EXPECT_TRUE(Analytics().empty());
  EXPECT_EQ(runtime().ActiveSceneName(), "HomeScene");
}

TEST_F(LevelButtonTest, ALevelNotWonLogsTheClickAndTheOpeningThenLoadsIt) {
  auto* button = MakeButton("L1", 1);
  button->LoadLevel();
  // Both lines are logged inside LoadLevel, before the scene changes, so HomeScene is still the
  // source.
  EXPECT_EQ(Analytics(),
            (std::vector<std::string>{
                "[Analytics] home_level_click | scene=HomeScene, target_level=1, "
                "target_scene=L1, is_completed=False",
                "[Analytics] scene_open | scene=L1, source_scene=HomeScene, "
                "entry_point=home_level_button, target_level=1"}));
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "L1");
}

TEST_F(LevelButtonTest, AWonLevelOpensItsPromptWithTheNamePending) {
  Win("L2");
  auto* prompt = MakePrompt();
  auto* button = MakeButton("L2", 2);
  button->replayPrompt = prompt;
  Step(1);  // the prompt hides itself with nothing pending
  ASSERT_FALSE(prompt->GetEntity().ActiveSelf());
  button->LoadLevel();
  EXPECT_EQ(Analytics(),
            (std::vector<std::string>{
                "[Analytics] home_level_click | scene=HomeScene, target_level=2, "
                "target_scene=L2, is_completed=True",
                "[Analytics] home_level_replay_prompt_open | scene=HomeScene, target_level=2, "
                "target_scene=L2"}));
  EXPECT_TRUE(prompt->GetEntity().ActiveSelf());
  // The prompt takes over the scene name; the click itself loads nothing, which the Step below
  // confirms.
  EXPECT_EQ(prompt->pendingSceneName, "L2");
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "HomeScene");
}

TEST_F(LevelButtonTest, AWonLevelWithoutAPromptOnlyLogs) {
  Win("L2");
  auto* button = MakeButton("L2", 2);
  button->LoadLevel();
  // The click and the prompt opening are both logged, even though there is no prompt to show.
  EXPECT_EQ(Analytics().size(), 2u);
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "HomeScene");
}

TEST_F(LevelButtonTest, ANameOutsideTheBuildLogsBothLinesThenTheEnginesError) {
  auto* button = MakeButton("Nowhere", 7);
  button->LoadLevel();
  EXPECT_EQ(Analytics().size(), 2u);
  // The engine reports the unknown name during the LoadScene call, so the error is there before
  // the next step.
  EXPECT_EQ(log->Count(engine::LogLevel::Error,
                       "[Runtime] Scene 'Nowhere' is not in the build and has no file"),
            1);
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "HomeScene");
  // A failed load must not stay pending: LoadLevel would then return early and the count would
  // remain at 2 instead of reaching 4.
  button->LoadLevel();  // the screen stays usable
  EXPECT_EQ(Analytics().size(), 4u);
}

TEST_F(LevelButtonTest, TwoClicksInOneFrameLogAndOpenTheFirstOnly) {
  auto* first = MakeButton("L1", 1);
  auto* second = MakeButton("L2", 2);
  first->LoadLevel();
  // The first click has left a load pending, so this one returns before it logs: two lines in all,
  // not four.
  second->LoadLevel();
  ASSERT_EQ(Analytics().size(), 2u);
  EXPECT_NE(Analytics()[0].find("target_scene=L1"), std::string::npos);
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "L1");
}

}  // namespace
