#include "game/core/game_state.h"

#include <algorithm>

namespace {

constexpr std::string_view kUnknownScene = "UnknownScene";

template <class A, class B>
void TrimPair(std::vector<A>& ids, std::vector<B>& values, const char* idsName,
              const char* valuesName, std::vector<std::string>& report) {
  if (ids.size() == values.size()) return;
  const std::size_t keep = std::min(ids.size(), values.size());
  report.push_back(std::string(idsName) + " has " + std::to_string(ids.size()) + " entries and " +
                   valuesName + " " + std::to_string(values.size()) + "; both cut to " +
                   std::to_string(keep));
  ids.resize(keep);
  values.resize(keep);
}

}  // namespace

std::vector<std::string> LevelState::TrimParallelLists() {
  std::vector<std::string> report;
  TrimPair(practiceLampIds, practiceScores, "practiceLampIds", "practiceScores", report);
  TrimPair(worldStateIds, worldStateValues, "worldStateIds", "worldStateValues", report);
  return report;
}

std::shared_ptr<LevelState> GameState::GetLevel(std::string_view sceneName) const {
  if (sceneName.empty()) return nullptr;
  for (const auto& level : levels)
    if (level && level->sceneName == sceneName) return level;
  return nullptr;
}

std::shared_ptr<LevelState> GameState::GetOrCreateLevel(std::string_view sceneName) {
  if (sceneName.empty()) sceneName = kUnknownScene;
  if (auto found = GetLevel(sceneName)) return found;
  auto created = std::make_shared<LevelState>();
  created->sceneName = std::string(sceneName);
  levels.push_back(created);
  return created;
}

void engine::Codec<std::shared_ptr<LevelState>>::Write(const std::shared_ptr<LevelState>& v,
                                                       Json& out, SerialContext& ctx) {
  if (!v) {
    out = nullptr;
    return;
  }
  Codec<LevelState>::Write(*v, out, ctx);
}

bool engine::Codec<std::shared_ptr<LevelState>>::Read(std::shared_ptr<LevelState>& v,
                                                      const Json& in, SerialContext& ctx) {
  if (in.is_null()) {
    v = nullptr;
    return true;
  }
  auto level = std::make_shared<LevelState>();
  if (!Codec<LevelState>::Read(*level, in, ctx)) return false;
  for (const std::string& cut : level->TrimParallelLists()) ctx.Problem(cut);
  v = std::move(level);
  return true;
}
