// The level's score in its HUD.
#include "game/home/result_value_ui.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/culture.h"
#include "game/home/testing/home_fixture.h"

namespace {

using engine::Culture;

// Runs every test inside L1, so a value without an override follows that level.
class ResultValueTest : public home_testing::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    Enter("L1");
  }
  void TearDown() override {
    // The culture is global to the process, so it is put back for the tests that follow.
    Culture::SetCurrent(Culture::Invariant());
    HomeTest::TearDown();
  }
  ResultValueUI* MakeValue(bool roundToInt = true) {
    // The label is assigned only after the component is added; the batch holds back OnEnable until
    // then, so its first draw finds the label.
    runtime().BeginBatch();
    engine::Entity* e = Make("Value", canvasEntity);
    e->AddComponent<engine::UiRect>();
    auto* value = e->AddComponent<ResultValueUI>();
    value->txtResultValue = e->AddComponent<engine::Label>();
    value->roundToInt = roundToInt;
    runtime().EndBatch();
    return value;
  }
};

TEST_F(ResultValueTest, ShowsZeroWithoutAScoreAndTheScoreRoundedOrWithOneDecimal) {
  struct Case {
    std::optional<float> stored;
    bool round;
    const char* invariant;
    const char* ukrainian;
  };
  // 87.5 lies halfway between 87 and 88 and rounds to the even 88; unrounded it keeps one decimal,
  // with a comma in Ukrainian. Without a score the plain "0" is written, whatever the rounding
  // flag.
  const Case cases[] = {{std::nullopt, true, "0", "0"},
                        {std::nullopt, false, "0", "0"},
                        {87.5f, true, "88", "88"},
                        {87.5f, false, "87.5", "87,5"}};
  for (const Case& c : cases)
    for (bool ukrainian : {false, true}) {
      Enter("L1");
      Culture::SetCurrent(ukrainian ? Culture::Ukrainian() : Culture::Invariant());
      // The record is reset each round, so a score from the round before cannot leak into the
      // cases without one.
      SaveService::Instance()->ResetLevel("L1");
      if (c.stored) Score("L1", *c.stored);
      auto* value = MakeValue(c.round);
      EXPECT_EQ(value->txtResultValue->Text(), ukrainian ? c.ukrainian : c.invariant)
          << (c.stored ? *c.stored : -1) << " round=" << c.round;
    }
}

TEST_F(ResultValueTest, FollowsItsOwnSceneOrTheOverride) {
  auto* value = MakeValue();
  Score("L2", 40);
  EXPECT_EQ(value->txtResultValue->Text(), "0");
  Score("L1", 120);
  EXPECT_EQ(value->txtResultValue->Text(), "120");
  // Setting the field draws nothing by itself; the L2 score below triggers the redraw.
  value->sceneNameOverride = "L2";
  EXPECT_EQ(value->SceneName(), "L2");
  Score("L2", 60);
  EXPECT_EQ(value->txtResultValue->Text(), "60");
  Score("L1", 10);
  // A change to L1, the active scene, is now ignored because the override replaces it.
  EXPECT_EQ(value->txtResultValue->Text(), "60");
}

}  // namespace
