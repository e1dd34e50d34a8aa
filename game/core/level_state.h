#pragma once
// One level's saved record in "save.json", keyed by its scene's name. Every list is present
// (empty when nothing was saved); the id/value lists come in parallel pairs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/serial/fields.h"

struct LevelState {
  std::string sceneName;
  bool crystalCollected = false;
  std::int32_t crystalId = -1;
  std::vector<std::int32_t> rewardedLampIds;
  std::vector<std::string> practiceLampIds;
  std::vector<float> practiceScores;  // parallel to practiceLampIds
  bool hasKeyScore = false;
  float keyScore = 0.0f;
  std::vector<std::string> inventoryItemIds;
  std::vector<std::string> collectedWorldObjectIds;
  std::vector<std::string> worldStateIds;
  std::vector<std::int32_t> worldStateValues;  // parallel to worldStateIds

  // A file may pair lists of unequal length; both are cut to the shorter so that no value is
  // read as another id's. Returns what was cut, one line per pair (nothing when they matched).
  std::vector<std::string> TrimParallelLists();

  static void DescribeFields(engine::FieldList<LevelState>& f) {
    f.Field("sceneName", &LevelState::sceneName)
        .Field("crystalCollected", &LevelState::crystalCollected)
        .Field("crystalId", &LevelState::crystalId)
        .Field("rewardedLampIds", &LevelState::rewardedLampIds)
        .Field("practiceLampIds", &LevelState::practiceLampIds)
        .Field("practiceScores", &LevelState::practiceScores)
        .Field("hasKeyScore", &LevelState::hasKeyScore)
        .Field("keyScore", &LevelState::keyScore)
        .Field("inventoryItemIds", &LevelState::inventoryItemIds)
        .Field("collectedWorldObjectIds", &LevelState::collectedWorldObjectIds)
        .Field("worldStateIds", &LevelState::worldStateIds)
        .Field("worldStateValues", &LevelState::worldStateValues);
  }
};
