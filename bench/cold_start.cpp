// The game's headless cold start to its first home frame (`nmt-game --headless --frames 2`:
// Boot, then HomeScene's first frame, then the quit) against the bare SDL program of
// cold_start_floor.c that opens the dummy video driver and exits; both are child processes,
// timed from the spawn to the reaping. Each iteration runs every side once, in a random order,
// so that a busy machine slows all alike. The counters give each side's median wall-clock and
// processor time (user + system of the child) over the 20 iterations and the ratios of the
// medians; the goal is a wall ratio of at most 1.5.
//
// "first start": every game run gets a fresh, empty data folder. "over a save": the game finds
// the save of an earlier run (the same folder each time), which it writes back at start.
// "under X": both on a virtual X server of the benchmark's own (DISPLAY and XAUTHORITY set, as
// in the windowed tests), each game run on a fresh folder; a third side there is the game in
// its window (`--frames 2` without --headless, SDL's software renderer and OpenAL's null
// driver as the windowed tests run it), against the same floor.
// NMT_COLD_DATA_ROOT chooses the disk the data folders go on (default: the temporary folder);
// on a real disk the saves that must reach it show.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "e2e/virtual_screen.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 20;

// A side of the race: its name in the counters and one run of it (the round's number given).
struct Side {
  std::string name;
  std::function<bench::ChildRun(int)> run;
};

fs::path DataRoot() {
  const char* root = std::getenv("NMT_COLD_DATA_ROOT");
  return fs::path(root ? root : fs::temp_directory_path().string()) /
         ("nmt-bench-cold-" + std::to_string(::getpid()));
}

// The game chooses its own drivers; the floor names the dummy one itself.
std::vector<std::string> Environment(bool forGame, const std::vector<std::string>& add = {}) {
  auto env = bench::ChildEnvironment({"SDL_VIDEODRIVER", "NMT_ASSETS", "DISPLAY", "XAUTHORITY"},
                                     add);
  if (forGame) env.push_back(std::string("NMT_ASSETS=") + NMT_ASSETS_DIR);
  return env;
}

// Three warm-up rounds (the page cache), then the timed ones, every side once a round in a
// shuffled order. Counters: <side>_wall_ms and <side>_cpu_ms (medians), and for every side
// but the floor, <side>_wall_ratio and <side>_cpu_ratio against it. The floor is sides[0].
void Race(benchmark::State& state, std::vector<Side> sides) {
  for (int i = -3; i < 0; ++i)
    for (auto& side : sides) side.run(i);
  std::mt19937 order(20261230);
  std::map<std::string, std::vector<double>> wall, cpu;
  int round = 0;
  for (auto _ : state) {
    std::vector<std::size_t> turn(sides.size());
    for (std::size_t k = 0; k < turn.size(); ++k) turn[k] = k;
    std::shuffle(turn.begin(), turn.end(), order);
    for (const std::size_t k : turn) {
      const bench::ChildRun r = sides[k].run(round);
      if (!r.ok) {
        state.SkipWithError((sides[k].name + " failed").c_str());
        return;
      }
      wall[sides[k].name].push_back(r.wallMs);
      cpu[sides[k].name].push_back(r.cpuMs);
    }
    ++round;
  }
  const std::string& floor = sides.front().name;
  const double floorWall = bench::Median(wall[floor]), floorCpu = bench::Median(cpu[floor]);
  for (const auto& side : sides) {
    const double w = bench::Median(wall[side.name]), c = bench::Median(cpu[side.name]);
    state.counters[side.name + "_wall_ms"] = w;
    state.counters[side.name + "_cpu_ms"] = c;
    if (side.name == floor) continue;
    state.counters[side.name + "_wall_ratio"] = floorWall > 0 ? w / floorWall : 0;
    state.counters[side.name + "_cpu_ratio"] = floorCpu > 0 ? c / floorCpu : 0;
  }
}

void BM_ColdStartAgainstBareSdl(benchmark::State& state) {
  const bool overASave = state.range(0) != 0;
  const fs::path folder = DataRoot();
  fs::remove_all(folder);
  fs::create_directories(folder);
  const auto gameEnv = Environment(true), floorEnv = Environment(false);
  Race(state,
       {{"floor", [&](int) { return bench::RunChild({NMT_FLOOR}, floorEnv); }},
        {"game", [&](int i) {
           // The warm-up's first run makes the save that "over a save" starts from.
           const fs::path data =
               overASave ? folder / "kept" : folder / ("run-" + std::to_string(i));
           return bench::RunChild(
               {NMT_GAME, "--headless", "--frames", "2", "--data-dir", data.string()}, gameEnv);
         }}});
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_ColdStartAgainstBareSdl)
    ->ArgName("over_a_save")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ColdStartUnderXServer(benchmark::State& state) {
  e2e::VirtualScreen screen(1280, 720);
  if (!screen.Started()) {
    state.SkipWithError(screen.Error().c_str());
    return;
  }
  std::vector<std::string> x;
  for (const auto& [name, value] : screen.Env()) x.push_back(name + "=" + value);
  std::vector<std::string> windowX = x;
  windowX.insert(windowX.end(), {"SDL_RENDER_DRIVER=software", "ALSOFT_DRIVERS=null"});
  const auto gameEnv = Environment(true, x), windowEnv = Environment(true, windowX);
  const auto floorEnv = Environment(false, x);
  const fs::path folder = DataRoot();
  fs::remove_all(folder);
  fs::create_directories(folder);
  const auto data = [&](const char* side, int i) {
    return (folder / (side + std::string("-") + std::to_string(i))).string();
  };
  Race(state,
       {{"floor", [&](int) { return bench::RunChild({NMT_FLOOR}, floorEnv); }},
        {"game",
         [&](int i) {
           return bench::RunChild(
               {NMT_GAME, "--headless", "--frames", "2", "--data-dir", data("game", i)}, gameEnv);
         }},
        {"window", [&](int i) {
           return bench::RunChild({NMT_GAME, "--frames", "2", "--size", "1280x720",
                                   "--data-dir", data("window", i)},
                                  windowEnv);
         }}});
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_ColdStartUnderXServer)
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
