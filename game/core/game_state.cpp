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

// Places in the list `key` of a level entry whose element is not a `E` (the list reader
// reported each of them and put a default element there).
template <class E>
std::vector<std::size_t> UnreadablePlaces(const engine::Json& entry, const char* key) {
  std::vector<std::size_t> places;
  auto list = entry.find(key);
  if (list == entry.end() || !list->is_array()) return places;
  engine::SerialContext scratch;
  for (std::size_t i = 0; i < list->size(); ++i) {
    E element{};
    if (!engine::Codec<E>::Read(element, (*list)[i], scratch)) places.push_back(i);
  }
  return places;
}

template <class E>
void EraseAt(std::vector<E>& list, const std::vector<std::size_t>& places) {
  for (auto it = places.rbegin(); it != places.rend(); ++it)
    if (*it < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(*it));
}

// The places to leave out of an id/value pair: where either list holds an unreadable element.
template <class V>
std::vector<std::size_t> PairPlaces(const engine::Json& entry, const char* ids,
                                    const char* values) {
  auto places = UnreadablePlaces<std::string>(entry, ids);
  const auto more = UnreadablePlaces<V>(entry, values);
  places.insert(places.end(), more.begin(), more.end());
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  return places;
}

// A default element stands for a real value in these lists (lamp 0 rewarded, a score or a
// world state of 0), so an unreadable one is left out; in a pair, with its partner.
void DropUnreadableEntries(LevelState& level, const engine::Json& entry) {
  EraseAt(level.rewardedLampIds, UnreadablePlaces<std::int32_t>(entry, "rewardedLampIds"));
  const auto practice = PairPlaces<float>(entry, "practiceLampIds", "practiceScores");
  EraseAt(level.practiceLampIds, practice);
  EraseAt(level.practiceScores, practice);
  const auto world = PairPlaces<std::int32_t>(entry, "worldStateIds", "worldStateValues");
  EraseAt(level.worldStateIds, world);
  EraseAt(level.worldStateValues, world);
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

void engine::Codec<std::shared_ptr<LevelState>>::Stream(const std::shared_ptr<LevelState>& v,
                                                        JsonWriter& out) {
  if (!v) {
    out.Null();
    return;
  }
  Codec<LevelState>::Stream(*v, out);
}

bool engine::Codec<std::shared_ptr<LevelState>>::Read(std::shared_ptr<LevelState>& v,
                                                      const Json& in, SerialContext& ctx) {
  if (in.is_null()) {
    v = nullptr;
    return true;
  }
  auto level = std::make_shared<LevelState>();
  if (!Codec<LevelState>::Read(*level, in, ctx)) return false;
  DropUnreadableEntries(*level, in);
  for (const std::string& cut : level->TrimParallelLists()) ctx.Problem(cut);
  v = std::move(level);
  return true;
}
