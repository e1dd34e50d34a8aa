// Level1's inventory and door against the save's own cost: the scene's first frame with the
// save of a finished road (door open, lamps paid, the world state restored) against an empty
// save; the key dropped on the door, with the toggle pass and the tree's save, against one
// SaveNow of the same save; a slot move against one SaveNow. Counters: writes of save.json.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for the medians.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/platform/files.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/scene/runtime.h"
#include "game/core/save_service.h"
#include "game/items/inventory_manager.h"
#include "game/items/inventory_slot_ui.h"
#include "game/items/world_item_drop_target.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

const char* kEndOfRoad = R"({"levels": [{"sceneName": "Level1", "rewardedLampIds": [1, 0],
  "practiceLampIds": ["0"], "practiceScores": [200.0], "inventoryItemIds": [],
  "worldStateIds": ["door_1_cobweb", "door_1_light", "door_1", "door_1_path"],
  "worldStateValues": [0, 1, 1, 1]}]})";
const char* kBeforeTheDoor = R"({"levels": [{"sceneName": "Level1", "rewardedLampIds": [1, 0],
  "inventoryItemIds": ["key", "key_half_a"]}]})";

fs::path Folder() {
  static const fs::path path = bench::TempFolder("items");
  return path;
}

// Writes of save.json, counted as the file layer sees them.
struct WriteCounter {
  std::shared_ptr<long> writes = std::make_shared<long>(0);
  files::FailureSeam seam{[w = writes](files::Operation op, const fs::path& p) {
    if (op == files::Operation::Replace && p.filename() == "save.json") ++*w;
    return false;
  }};
};

struct Game {
  Game() {
    Log::SetStderrEnabled(false);
    Audio::Start(true);
    Assets::SetRoot(bench::AssetsRoot());
    fs::create_directories(Folder());
    files::SetPersistentDir(Folder());
    Input::SetScreenSize(1280, 720);
  }
  ~Game() {
    Runtime::Reset();
    Audio::Shutdown();
    Log::SetStderrEnabled(true);
    std::error_code ec;
    fs::remove_all(Folder(), ec);
  }
  // A fresh start on `save` (empty: no file): the services, then Level1 loaded, no frame yet.
  bool Start(const char* save) {
    Runtime::Reset();
    std::error_code ec;
    fs::remove(Folder() / "save.json", ec);
    if (save) std::ofstream(Folder() / "save.json") << save;
    Runtime::Get().RunStartupHooks();
    return true;
  }
};

void FirstFrame(benchmark::State& state, const char* save) {
  Game game;
  WriteCounter counter;
  long writes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.Start(save);
    const long before = *counter.writes;
    state.ResumeTiming();
    if (!Runtime::Get().LoadSceneNow("Level1")) state.SkipWithError("Level1 did not load");
    Runtime::Get().StepFrame(1.0f / 60.0f);
    state.PauseTiming();
    writes += *counter.writes - before;
    state.ResumeTiming();
  }
  state.counters["save_writes"] = benchmark::Counter(static_cast<double>(writes),
                                                     benchmark::Counter::kAvgIterations);
}

void BM_Level1FirstFrameEmptySave(benchmark::State& state) { FirstFrame(state, nullptr); }
BENCHMARK(BM_Level1FirstFrameEmptySave)->Unit(benchmark::kMillisecond);

void BM_Level1FirstFrameEndOfRoad(benchmark::State& state) { FirstFrame(state, kEndOfRoad); }
BENCHMARK(BM_Level1FirstFrameEndOfRoad)->Unit(benchmark::kMillisecond);

// The door takes the key: the look, the sound, lamp "2", the world state, and the Switcher's
// pass under the door's after-object (one write per object, then one more).
void BM_DropOnTheDoor(benchmark::State& state) {
  Game game;
  WriteCounter counter;
  long writes = 0;
  ItemPtr key = Assets::Load<ItemDefinition>("Items/key");
  for (auto _ : state) {
    state.PauseTiming();
    game.Start(kBeforeTheDoor);
    Runtime::Get().LoadSceneNow("Level1");
    Runtime::Get().StepFrame(1.0f / 60.0f);
    Entity* door = Runtime::Get().FindEntity("Door");
    auto* target = door ? door->GetComponent<WorldItemDropTarget>() : nullptr;
    if (!target) {
      state.SkipWithError("no door");
      return;
    }
    const long before = *counter.writes;
    state.ResumeTiming();
    benchmark::DoNotOptimize(target->TryApplyItem(key));
    state.PauseTiming();
    writes += *counter.writes - before;
    state.ResumeTiming();
  }
  state.counters["save_writes"] = benchmark::Counter(static_cast<double>(writes),
                                                     benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DropOnTheDoor)->Unit(benchmark::kMillisecond);

// One SaveNow of the save as it stands after the drop: the floor the drop is made of.
void BM_SaveNowOfTheSameSave(benchmark::State& state) {
  Game game;
  game.Start(kEndOfRoad);
  Runtime::Get().LoadSceneNow("Level1");
  Runtime::Get().StepFrame(1.0f / 60.0f);
  SaveService* save = SaveService::Instance();
  if (!save) {
    state.SkipWithError("no save service");
    return;
  }
  for (auto _ : state) save->SaveNow();
}
BENCHMARK(BM_SaveNowOfTheSameSave)->Unit(benchmark::kMillisecond);

// An item moved from one slot to the next and back, as a release on an empty slot does it.
void BM_SlotMove(benchmark::State& state) {
  Game game;
  game.Start(kBeforeTheDoor);
  Runtime::Get().LoadSceneNow("Level1");
  Runtime::Get().StepFrame(1.0f / 60.0f);
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory || inventory->slots.size() < 3 || !inventory->slots[2]) {
    state.SkipWithError("no inventory");
    return;
  }
  int from = 1, to = 2;
  for (auto _ : state) {
    PointerEvent e;
    e.hovered = &inventory->slots[to]->GetEntity();
    inventory->StartDrag(inventory->slots[from].Get());
    inventory->EndDrag(e);
    std::swap(from, to);
  }
}
BENCHMARK(BM_SlotMove)->Unit(benchmark::kMillisecond);

}  // namespace
