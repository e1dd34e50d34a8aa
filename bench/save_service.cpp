// A whole save ("save.json" with 12 fully filled level records) through SaveService::SaveNow,
// against writing the same bytes with a bare write + fsync + rename, in the same run: the
// difference is what the records' text and the folder flush cost on top of the disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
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

void BM_SaveNow(benchmark::State& state) {
  SaveService& save = Service();
  for (auto _ : state) save.SaveNow();
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(engine::ToJson(*save.State()).size()));
}
BENCHMARK(BM_SaveNow)->Unit(benchmark::kMicrosecond);

void BM_BareWriteFsyncRename(benchmark::State& state) {
  const std::string bytes = engine::ToJson(*Service().State());
  const fs::path target = Folder() / "bare.json";
  const fs::path temp = Folder() / "bare.json.tmp";
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 &&
              ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
      state.SkipWithError("bare write failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_BareWriteFsyncRename)->Unit(benchmark::kMicrosecond);

// The same bytes through the engine's atomic replace, which also flushes the folder: between
// this and SaveNow lies the turning of the records into text.
void BM_ReplaceAtomically(benchmark::State& state) {
  const std::string bytes = engine::ToJson(*Service().State());
  const fs::path target = Folder() / "atomic.json";
  for (auto _ : state)
    if (!engine::files::ReplaceAtomically(target, bytes)) {
      state.SkipWithError("atomic replace failed");
      break;
    }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReplaceAtomically)->Unit(benchmark::kMicrosecond);

}  // namespace
