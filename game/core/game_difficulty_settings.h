#pragma once
// The one difficulty setting of the game: how many questions a lamp quiz asks and how many of
// each kind an NMT-style test picks. Stored under the preference "game_difficulty".
#include <cstdint>
#include <string_view>

#include "game/nmt_test/core/quiz_plan_config.h"

enum class GameDifficultyLevel : std::int32_t { Zero = 0, Low = 1, Medium = 2, Hard = 3 };

// The level's name for analytics lines; empty for a value outside the four (printed as its
// number then).
std::string_view EnumName(GameDifficultyLevel level);

class GameDifficultySettings {
 public:
  GameDifficultySettings() = delete;

  // Low until LoadDifficulty reads the stored value; a stored value is taken as it is, so
  // this may hold a number outside the four levels.
  static inline GameDifficultyLevel CurrentLevel = GameDifficultyLevel::Low;

  static int GetTrainingQuestionCount();
  // Overwrites the four counts for one of the four levels; leaves the plan as it is for any
  // other value, and does nothing without a plan.
  static void ApplyToNmtPlan(NmtTest::Core::QuizPlanConfig* plan);
  static void SaveDifficulty();
  static void LoadDifficulty();
};
