/*
 * Reads and changes a level's completion record through the SaveService singleton; with no service
 * the readers report nothing and the writers change nothing. A writer alters the shared record in
 * memory, calls SaveNow and raises OnChanged last. SetCrystalCollected also fills the one hand-off
 * pair in the root state, which TryConsumeLastCompleted empties and saves without raising the
 * event.
 */
#include "game/core/level_progress_manager.h"

#include "engine/platform/log.h"
#include "game/core/save_service.h"

std::shared_ptr<LevelState> LevelProgressManager::GetLevel(std::string_view sceneName) {
  auto* save = SaveService::Instance();
  return save ? save->State()->GetLevel(sceneName) : nullptr;
}

std::shared_ptr<LevelState> LevelProgressManager::GetOrCreateLevel(std::string_view sceneName) {
  auto* save = SaveService::Instance();
  if (!save) {
    engine::Log::Error(
        "[LevelProgressManager] SaveService.Instance is null. Check initialization order.");
    return nullptr;
  }
  return save->State()->GetOrCreateLevel(sceneName);
}

bool LevelProgressManager::IsCrystalCollected(std::string_view sceneName) {
  if (sceneName.empty()) return false;
  auto level = GetLevel(sceneName);
  return level && level->crystalCollected;
}

void LevelProgressManager::SetCrystalCollected(std::string_view sceneName, int crystalId) {
  if (sceneName.empty()) return;
  auto level = GetOrCreateLevel(sceneName);
  if (!level) return;
  level->crystalId = crystalId;
  level->crystalCollected = true;
  // Instance() needs no null check from here on: GetOrCreateLevel returned a record, which it does
  // only when the service exists.
  auto& state = *SaveService::Instance()->State();
  state.lastCompletedScene = std::string(sceneName);
  state.lastCompletedCrystalId = crystalId;
  SaveService::Instance()->SaveNow();
  OnChanged.Raise(std::string(sceneName));
}

bool LevelProgressManager::TryConsumeLastCompleted(std::string& sceneName, int& crystalId) {
  sceneName.clear();
  crystalId = -1;
  auto* save = SaveService::Instance();
  if (!save) return false;
  auto& state = *save->State();
  sceneName = state.lastCompletedScene;
  crystalId = state.lastCompletedCrystalId;
  // A pair with a negative id stays stored, so later calls return the same pair with false until
  // another completion replaces it.
  if (sceneName.empty() || crystalId < 0) return false;
  state.lastCompletedScene.clear();
  state.lastCompletedCrystalId = -1;
  save->SaveNow();
  return true;
}

void LevelProgressManager::ResetLevel(std::string_view sceneName) {
  if (sceneName.empty()) return;
  // This look-up does not create, so resetting an unknown level neither saves nor raises.
  auto level = GetLevel(sceneName);
  if (!level) return;
  level->crystalCollected = false;
  level->crystalId = -1;
  level->inventoryItemIds.clear();
  level->collectedWorldObjectIds.clear();
  level->worldStateIds.clear();
  level->worldStateValues.clear();
  SaveService::Instance()->SaveNow();
  OnChanged.Raise(std::string(sceneName));
}
