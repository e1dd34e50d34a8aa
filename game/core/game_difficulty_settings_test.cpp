#include "game/core/game_difficulty_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/platform/culture.h"
#include "engine/platform/preferences.h"
#include "game/core/analytics_service.h"
#include "game/core/testing/core_test.h"

namespace {

using core_testing::CoreTest;
using NmtTest::Core::QuizPlanConfig;

struct Plan {
  int a, b, c, d;
};

struct DifficultyCase {
  std::string name;
  std::optional<int> stored;  // the preference, when present
  int level;                  // CurrentLevel after the home screen loaded it
  int questions;
  Plan plan;  // applied to a new plan record
};

void PrintTo(const DifficultyCase& c, std::ostream* os) { *os << c.name; }

class DifficultyTest : public CoreTest, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(DifficultyTest, TheStoredLevelGivesTheQuizLengths) {
  const DifficultyCase& c = GetParam();
  if (c.stored) engine::Preferences::SetInt("game_difficulty", *c.stored);
  GameDifficultySettings::LoadDifficulty();
  EXPECT_EQ(static_cast<int>(GameDifficultySettings::CurrentLevel), c.level);
  EXPECT_EQ(GameDifficultySettings::GetTrainingQuestionCount(), c.questions);
  QuizPlanConfig plan;
  GameDifficultySettings::ApplyToNmtPlan(&plan);
  EXPECT_EQ(plan.count_1of4, c.plan.a);
  EXPECT_EQ(plan.count_1of5_letters, c.plan.b);
  EXPECT_EQ(plan.count_1of5_shapes, c.plan.c);
  EXPECT_EQ(plan.count_match_matrix_4x5, c.plan.d);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, DifficultyTest,
    ::testing::Values(DifficultyCase{"FreshInstall", std::nullopt, 1, 8, {1, 1, 1, 1}},
                      DifficultyCase{"Zero", 0, 0, 1, {1, 0, 0, 0}},
                      DifficultyCase{"Low", 1, 1, 8, {1, 1, 1, 1}},
                      DifficultyCase{"Medium", 2, 2, 14, {3, 3, 1, 1}},
                      DifficultyCase{"Hard", 3, 3, 20, {4, 4, 2, 2}},
                      // Outside the table: held as it is, and nothing is read from the table.
                      DifficultyCase{"Seven", 7, 7, 8, {4, 4, 2, 2}},
                      DifficultyCase{"MinusOne", -1, -1, 8, {4, 4, 2, 2}},
                      DifficultyCase{"Huge", 2147483647, 2147483647, 8, {4, 4, 2, 2}}),
    [](const auto& info) { return info.param.name; });

TEST_F(DifficultyTest, ALevelOutsideTheTableLeavesAnEditedPlanAsItWas) {
  GameDifficultySettings::CurrentLevel = static_cast<GameDifficultyLevel>(4);
  QuizPlanConfig plan{9, 8, 7, 6};
  GameDifficultySettings::ApplyToNmtPlan(&plan);
  EXPECT_EQ(plan.count_1of4, 9);
  EXPECT_EQ(plan.count_match_matrix_4x5, 6);
  GameDifficultySettings::ApplyToNmtPlan(nullptr);  // no plan: nothing
  // Logged, it shows its number.
  engine::Culture::SetCurrent(engine::Culture::Invariant());
  AnalyticsService::Log("difficulty", {{"level", GameDifficultySettings::CurrentLevel}});
  EXPECT_TRUE(log->Contains("[Analytics] difficulty | level=4"));
}

TEST_F(DifficultyTest, TheSettingIsOnDiskAtOnceAndReadOnlyWhenLoaded) {
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Hard;
  GameDifficultySettings::SaveDifficulty();
  engine::Preferences::Reload();  // forget memory: what is on disk counts
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Low;
  EXPECT_EQ(GameDifficultySettings::GetTrainingQuestionCount(), 8);  // not read yet
  GameDifficultySettings::LoadDifficulty();
  EXPECT_EQ(GameDifficultySettings::CurrentLevel, GameDifficultyLevel::Hard);

  engine::Preferences::DeleteKey("game_difficulty");
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Medium;
  GameDifficultySettings::LoadDifficulty();  // absent: unchanged
  EXPECT_EQ(GameDifficultySettings::CurrentLevel, GameDifficultyLevel::Medium);
}

}  // namespace
