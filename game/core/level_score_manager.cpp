/*
 * Keeps each level's quiz scores in the shared record that SaveService holds and works out the one
 * value to show. ReportScore and ResetLevel change the record, save it and then raise
 * OnScoreChanged; the readers neither create a record nor save. Practice scores live in two
 * parallel lists, where a lamp's position among the ids is also the position of its score.
 */
#include "game/core/level_score_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/platform/number_text.h"
#include "game/core/save_service.h"

std::string_view EnumName(LevelScoreManager::LampQuizType type) {
  switch (type) {
    case LevelScoreManager::LampQuizType::Practice: return "Practice";
    case LevelScoreManager::LampQuizType::Key: return "Key";
  }
  // Reached only by a value outside the enumerators, which gives an empty name.
  return {};
}

std::shared_ptr<LevelState> LevelScoreManager::Get(std::string_view sceneName) {
  auto* save = SaveService::Instance();
  return save ? save->State()->GetLevel(sceneName) : nullptr;
}

std::shared_ptr<LevelState> LevelScoreManager::GetOrCreate(std::string_view sceneName) {
  auto* save = SaveService::Instance();
  if (!save) {
    engine::Log::Error(
        "[LevelScoreManager] SaveService.Instance is null. Check AutoCreate/Awake order.");
    return nullptr;
  }
  return save->State()->GetOrCreateLevel(sceneName);
}

void LevelScoreManager::ReportScore(std::string_view sceneName, std::string_view lampId,
                                    LampQuizType type, float score) {
  if (sceneName.empty()) return;
  // JSON has no text for NaN or infinity: one such score would spoil the whole save file.
  if (!std::isfinite(score)) {
    engine::Log::Warning("[LevelScoreManager] Ignored a score that is not a finite number (" +
                         engine::FormatGeneral(score) + ") for " + std::string(sceneName));
    return;
  }
  auto level = GetOrCreate(sceneName);
  if (!level) return;
  if (type == LampQuizType::Key) {
    level->hasKeyScore = true;
    level->keyScore = score;
  } else {
    auto& ids = level->practiceLampIds;
    auto it = std::find(ids.begin(), ids.end(), lampId);
    // A new lamp's id and score are appended together, so that both keep the same index. For a
    // known lamp the index is checked against the score list before writing, as the two lists are
    // separate vectors.
    if (it == ids.end()) {
      ids.emplace_back(lampId);
      level->practiceScores.push_back(score);
    } else if (auto index = static_cast<std::size_t>(it - ids.begin());
               index < level->practiceScores.size()) {
      level->practiceScores[index] = score;
    }
  }
  SaveService::Instance()->SaveNow();
  OnScoreChanged.Raise(std::string(sceneName));
}

bool LevelScoreManager::TryGetHudValue(std::string_view sceneName, float& value) {
  value = 0.0f;
  if (sceneName.empty()) return false;
  auto level = Get(sceneName);
  if (!level) return false;
  // A key score wins even when it is 0 or lower than the practice scores; the flag decides, not
  // the value.
  if (level->hasKeyScore) {
    value = level->keyScore;
    return true;
  }
  const auto& scores = level->practiceScores;
  // Also keeps the division below from having a zero divisor.
  if (scores.empty()) return false;
  float sum = 0.0f;
  for (float s : scores) sum += s;
  // Lamps with 120 and 150 give 270 / 2 = 135.
  value = sum / static_cast<float>(scores.size());
  return true;
}

float LevelScoreManager::GetFinalForHome(std::string_view sceneName) {
  float value = 0.0f;
  // The result can be ignored because the output is 0 whenever the call returns false; a caller
  // here cannot tell no score from a score of 0.
  TryGetHudValue(sceneName, value);
  return value;
}

void LevelScoreManager::ResetLevel(std::string_view sceneName) {
  if (sceneName.empty()) return;
  auto level = Get(sceneName);
  if (!level) return;
  level->practiceLampIds.clear();
  level->practiceScores.clear();
  level->hasKeyScore = false;
  level->keyScore = 0.0f;
  SaveService::Instance()->SaveNow();
  OnScoreChanged.Raise(std::string(sceneName));
}
