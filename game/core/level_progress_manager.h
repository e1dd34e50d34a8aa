#pragma once
// Level completion over the save store: whether a level's crystal was taken, and the crystal
// just won, handed once to the next opening of the home screen. Every change is saved before
// OnChanged is raised with the scene's name.
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/event.h"
#include "game/core/level_state.h"

class LevelProgressManager {
 public:
  LevelProgressManager() = delete;

  static bool IsCrystalCollected(std::string_view sceneName);
  static void SetCrystalCollected(std::string_view sceneName, int crystalId);
  // The last completion not yet shown, taken once: true (and cleared) only for a named scene
  // with a crystal id of 0 or more. The outputs hold the stored pair either way.
  static bool TryConsumeLastCompleted(std::string& sceneName, int& crystalId);
  // Clears the crystal, inventory and world state; lamps, scores and the hand-off stay.
  static void ResetLevel(std::string_view sceneName);

  static inline engine::Event<const std::string&> OnChanged;

 private:
  static std::shared_ptr<LevelState> GetLevel(std::string_view sceneName);
  static std::shared_ptr<LevelState> GetOrCreateLevel(std::string_view sceneName);
};
