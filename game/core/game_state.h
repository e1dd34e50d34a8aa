#pragma once
// The root record of "save.json": every level's record and the crystal that the home screen
// has still to show. Level records are shared, so one held by a caller outlives a wipe or
// the growth of the list.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/fields.h"
#include "game/core/level_state.h"

// A level entry of the file: an object, or null for an absent entry. Reading an entry leaves
// out the unreadable numbers of its id lists and pairs, and evens out its parallel lists
// (reported as problems of that entry).
template <>
struct engine::Codec<std::shared_ptr<LevelState>> {
  static std::string TypeName() { return "object"; }
  static void Write(const std::shared_ptr<LevelState>& v, Json& out, SerialContext& ctx);
  static void Stream(const std::shared_ptr<LevelState>& v, JsonWriter& out);
  static bool Read(std::shared_ptr<LevelState>& v, const Json& in, SerialContext& ctx);
};

struct GameState {
  // In the order the levels were first created. An entry may be null (the file had null or
  // a non-object there); look-ups skip those.
  std::vector<std::shared_ptr<LevelState>> levels;
  std::string lastCompletedScene;
  std::int32_t lastCompletedCrystalId = -1;

  // The record named exactly `sceneName`; null for an empty name or when there is none.
  std::shared_ptr<LevelState> GetLevel(std::string_view sceneName) const;
  // The record of `sceneName` ("UnknownScene" for an empty name), appended when missing.
  // Does not save.
  std::shared_ptr<LevelState> GetOrCreateLevel(std::string_view sceneName);

  static void DescribeFields(engine::FieldList<GameState>& f) {
    f.Field("levels", &GameState::levels)
        .Field("lastCompletedScene", &GameState::lastCompletedScene)
        .Field("lastCompletedCrystalId", &GameState::lastCompletedCrystalId);
  }
};
