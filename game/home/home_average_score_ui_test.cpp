// The average score over won levels, and the difficulty its creation reads.
#include "game/home/home_average_score_ui.h"

#include <gtest/gtest.h>

#include "engine/platform/culture.h"
#include "engine/platform/preferences.h"
#include "game/core/game_difficulty_settings.h"
#include "game/home/testing/home_fixture.h"

namespace {

using engine::Culture;

// Puts two level buttons and the average label on top of the home fixture. Win and Score supply
// the data, before creation for the first calculation or after it for the event tests.
class AverageTest : public home_testing::HomeTest {
 protected:
  void TearDown() override {
    // The current culture outlasts a test; left Ukrainian, its decimal comma would break later
    // tests that expect "61.3".
    Culture::SetCurrent(Culture::Invariant());
    HomeTest::TearDown();
  }
  // Buttons for L1 and L2 first (the average finds them when created), then the label.
  HomeAverageScoreUI* MakeAverage(bool roundToInt = true, std::string floatFormat = "0.0") {
    MakeButton("L1", 1);
    MakeButton("L2", 2);
    // The prefix and format must be in place before OnEnable writes the text for the first time.
    runtime().BeginBatch();
    engine::Entity* e = Make("Average", canvasEntity);
    e->AddComponent<engine::UiRect>();
    e->AddComponent<engine::Label>();
    auto* average = e->AddComponent<HomeAverageScoreUI>();
    average->prefix = "Середній бал: ";
    average->roundToInt = roundToInt;
    average->floatFormat = std::move(floatFormat);
    runtime().EndBatch();
    return average;
  }
  std::string Text(const HomeAverageScoreUI* a) const { return a->averageText->Text(); }
};

TEST_F(AverageTest, NothingWonShowsThePrefixAndTheDash) {
  auto* average = MakeAverage();
  EXPECT_EQ(Text(average), "Середній бал: \u2014");
}

TEST_F(AverageTest, WonLevelsCountAndOneWithoutAScoreAddsZero) {
  Win("L1");
  Score("L1", 150);
  Win("L2");
  Score("L3", 10);  // no button
  auto* average = MakeAverage();
  // L1 gives 150 and L2, won but unscored, gives 0, so the mean is 150 / 2 = 75.
  EXPECT_EQ(Text(average), "Середній бал: 75");
}

TEST_F(AverageTest, AScoredLevelNotWonIsLeftOut) {
  Win("L1");
  Score("L1", 61);
  // If this level counted, the mean would be (61 + 200) / 2 = 130.5.
  Score("L2", 200);
  auto* average = MakeAverage();
  EXPECT_EQ(Text(average), "Середній бал: 61");
}

TEST_F(AverageTest, APatternWritesTheMeanInTheCulture) {
  Culture::SetCurrent(Culture::Ukrainian());
  Win("L1");
  Score("L1", 61.4f);
  Win("L2");
  Score("L2", 61.5f);
  auto* average = MakeAverage(false, "0.00");
  // (61.4 + 61.5) / 2 = 61.45, written with two decimals and the Ukrainian comma.
  EXPECT_EQ(Text(average), "Середній бал: 61,45");
}

TEST_F(AverageTest, AnUnknownPatternWarnsOnceAndUsesOneDecimal) {
  Win("L1");
  Score("L1", 61.25f);
  auto* average = MakeAverage(false, "N2");
  // The second calculation after the one in OnEnable, so a warning repeated each time would be
  // counted twice.
  average->Recalculate();
  EXPECT_EQ(Text(average), "Середній бал: 61.3");
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(log->Count(engine::LogLevel::Warning, "'N2'"), 1);
  EXPECT_EQ(log->Records().back().context, "Average");
}

TEST_F(AverageTest, ScoreAndProgressEventsRecalculate) {
  auto* average = MakeAverage();
  Win("L1");
  // The win alone replaces the dash with 0, as the level now counts without a score.
  EXPECT_EQ(Text(average), "Середній бал: 0");
  Score("L1", 90);
  EXPECT_EQ(Text(average), "Середній бал: 90");
  // Disabling unsubscribes both listeners, so the score of 10 does not reach the label.
  average->GetEntity().SetActive(false);
  Score("L1", 10);
  EXPECT_EQ(Text(average), "Середній бал: 90");
}

TEST_F(AverageTest, CreatingItReadsTheStoredDifficulty) {
  engine::Preferences::SetInt("game_difficulty", 3);
  // Storing the preference changes nothing by itself; the level moves to Hard only when the
  // component is created.
  EXPECT_EQ(GameDifficultySettings::CurrentLevel, GameDifficultyLevel::Low);
  MakeAverage();
  EXPECT_EQ(GameDifficultySettings::CurrentLevel, GameDifficultyLevel::Hard);
}

}  // namespace
