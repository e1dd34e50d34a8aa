#pragma once
// Lamp-quiz scores of each level over the save store, and the one value a level shows: its
// key score when there is one, else the mean of its practice lamps' last scores. Every change
// is saved before OnScoreChanged is raised with the scene's name.
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/event.h"
#include "game/core/level_state.h"

class LevelScoreManager {
 public:
  enum class LampQuizType { Practice = 0, Key = 1 };

  LevelScoreManager() = delete;

  // A key result replaces the key score; a practice result replaces that lamp's score (or
  // adds the lamp). A score that is not a finite number is refused with a warning.
  static void ReportScore(std::string_view sceneName, std::string_view lampId,
                          LampQuizType type, float score);
  // False with 0 when the level has no score yet.
  static bool TryGetHudValue(std::string_view sceneName, float& value);
  static float GetFinalForHome(std::string_view sceneName);
  static void ResetLevel(std::string_view sceneName);

  static inline engine::Event<const std::string&> OnScoreChanged;

 private:
  static std::shared_ptr<LevelState> Get(std::string_view sceneName);
  static std::shared_ptr<LevelState> GetOrCreate(std::string_view sceneName);
};

// The names analytics lines print.
std::string_view EnumName(LevelScoreManager::LampQuizType type);
