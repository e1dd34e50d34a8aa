#include "game/core/game_difficulty_settings.h"

#include <array>

#include "engine/platform/preferences.h"

namespace {

constexpr std::string_view kPreferenceKey = "game_difficulty";

struct LevelTable {
  int trainingQuestions;
  NmtTest::Core::QuizPlanConfig plan;
};

// Indexed by level; only ever read through Row, which refuses anything else.
constexpr std::array<LevelTable, 4> kTable{{
    {1, {1, 0, 0, 0}},
    {8, {1, 1, 1, 1}},
    {14, {3, 3, 1, 1}},
    {20, {4, 4, 2, 2}},
}};

const LevelTable* Row(GameDifficultyLevel level) {
  const auto index = static_cast<std::int32_t>(level);
  if (index < 0 || index >= static_cast<std::int32_t>(kTable.size())) return nullptr;
  return &kTable[static_cast<std::size_t>(index)];
}

}  // namespace

std::string_view EnumName(GameDifficultyLevel level) {
  switch (level) {
    case GameDifficultyLevel::Zero: return "Zero";
    case GameDifficultyLevel::Low: return "Low";
    case GameDifficultyLevel::Medium: return "Medium";
    case GameDifficultyLevel::Hard: return "Hard";
  }
  return {};
}

int GameDifficultySettings::GetTrainingQuestionCount() {
  const LevelTable* row = Row(CurrentLevel);
  return row ? row->trainingQuestions : 8;
}

void GameDifficultySettings::ApplyToNmtPlan(NmtTest::Core::QuizPlanConfig* plan) {
  const LevelTable* row = Row(CurrentLevel);
  if (!plan || !row) return;
  plan->count_1of4 = row->plan.count_1of4;
  plan->count_1of5_letters = row->plan.count_1of5_letters;
  plan->count_1of5_shapes = row->plan.count_1of5_shapes;
  plan->count_match_matrix_4x5 = row->plan.count_match_matrix_4x5;
}

void GameDifficultySettings::SaveDifficulty() {
  engine::Preferences::SetInt(kPreferenceKey, static_cast<int>(CurrentLevel));
  engine::Preferences::Flush();
}

void GameDifficultySettings::LoadDifficulty() {
  if (!engine::Preferences::HasKey(kPreferenceKey)) return;
  CurrentLevel = static_cast<GameDifficultyLevel>(engine::Preferences::GetInt(kPreferenceKey));
}
