// A whole save ("save.json" with 12 fully filled level records) through SaveService::SaveNow,
// against the durable floor: the same bytes written, flushed, renamed into place and the
// folder flushed, with nothing else. Both run in one benchmark, each round in a random order,
// so that the disk's moods fall on both alike; the counters give the median of each and their
// ratio. The text alone, straight and through a JSON tree, is timed beside.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>
#include <filesystem>
#include <string>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/scene/runtime.h"
#include "engine/serial/json_record.h"
#include "game/core/save_service.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own, removed when the run ends.
struct BenchFolder {
  fs::path path = fs::temp_directory_path() / ("nmt-bench-save-" + std::to_string(::getpid()));
  BenchFolder() { fs::create_directories(path); }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& Folder() {
  static const BenchFolder folder;
  return folder.path;
}

LevelState Filled(int index) {
  LevelState level;
  level.sceneName = "Level" + std::to_string(index + 1);
  level.crystalCollected = true;
  level.crystalId = index;
  for (int i = 0; i < 8; ++i) {
    level.rewardedLampIds.push_back(i);
    level.practiceLampIds.push_back("practice_lamp_" + std::to_string(i));
    level.practiceScores.push_back(100.0f + 100.0f / static_cast<float>(i + 3));
  }
  level.hasKeyScore = true;
  level.keyScore = 400.0f / 3.0f;
  for (int i = 0; i < 12; ++i) level.inventoryItemIds.push_back("item_" + std::to_string(i));
  for (int i = 0; i < 10; ++i)
    level.collectedWorldObjectIds.push_back("collected_" + std::to_string(i));
  for (int i = 0; i < 16; ++i) {
    level.worldStateIds.push_back("world_object_" + std::to_string(i));
    level.worldStateValues.push_back(i % 3);
  }
  return level;
}

SaveService& Service() {
  static SaveService* service = [] {
    engine::Log::SetStderrEnabled(false);
    engine::files::SetPersistentDir(Folder());
    auto* s = engine::Runtime::Get().CreateEntity("SaveService")->AddComponent<SaveService>();
    for (int i = 0; i < 12; ++i)
      *s->State()->GetOrCreateLevel("Level" + std::to_string(i + 1)) = Filled(i);
    return s;
  }();
  return *service;
}

// Write, fsync, rename, folder fsync: what any durable replace of the file costs.
bool DurableFloor(const std::string& bytes, const fs::path& target, const fs::path& temp) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
            ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) return false;
  const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  ok = ::fsync(dir) == 0;
  return ::close(dir) == 0 && ok;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_SaveNowAgainstTheDurableFloor(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  SaveService& save = Service();
  const std::string bytes = engine::ToJson(*save.State());
  const fs::path target = Folder() / "floor.json";
  const fs::path temp = Folder() / "floor.json.tmp";
  std::mt19937 order(12345);
  std::vector<double> saveTimes;
  std::vector<double> floorTimes;
  const auto timed = [](auto&& step) {
    const auto start = Clock::now();
    step();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  };
  for (auto _ : state) {
    bool floorOk = true;
    const auto runSave = [&] { saveTimes.push_back(timed([&] { save.SaveNow(); })); };
    const auto runFloor = [&] {
      floorTimes.push_back(timed([&] { floorOk = DurableFloor(bytes, target, temp); }));
    };
    if (order() % 2 == 0) {
      runSave();
      runFloor();
    } else {
      runFloor();
      runSave();
    }
    if (!floorOk) {
      state.SkipWithError("the durable floor's write failed");
      return;
    }
  }
  const double saveMedian = Median(saveTimes);
  const double floorMedian = Median(floorTimes);
  state.counters["SaveNow_us"] = saveMedian;
  state.counters["floor_us"] = floorMedian;
  state.counters["ratio"] = floorMedian > 0 ? saveMedian / floorMedian : 0;
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveNowAgainstTheDurableFloor)->Iterations(500)->Unit(benchmark::kMicrosecond);

// The save's text alone, as SaveNow makes it.
void BM_SaveText(benchmark::State& state) {
  const GameState& game = *Service().State();
  for (auto _ : state) benchmark::DoNotOptimize(engine::ToJson(game));
}
BENCHMARK(BM_SaveText)->Unit(benchmark::kMicrosecond);

// The same text through a JSON tree and its dump, as saves were made before.
void BM_SaveTextThroughATree(benchmark::State& state) {
  const GameState& game = *Service().State();
  for (auto _ : state) {
    engine::SerialContext ctx;
    engine::Json tree;
    engine::Codec<GameState>::Write(game, tree, ctx);
    benchmark::DoNotOptimize(engine::DumpJson(tree));
  }
}
BENCHMARK(BM_SaveTextThroughATree)->Unit(benchmark::kMicrosecond);

}  // namespace
