// The peak resident size of the real executable playing a level: `nmt-game --headless --scene
// LevelN --frames 600` on a fresh data folder, the player walking right for four seconds and
// then back left, so that the camera shows most of the near part of the level. "drawn" draws
// every one of the 600 frames on the 1280 × 720 software target, as a window would, and writes
// the last as a screenshot; "not drawn" draws none. Each iteration is one run of the game as a child process; the counter
// peak_MB is the largest peak of the runs (ru_maxrss from wait4, 1 MB = 1024 kB).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/child_process.h"

namespace {

namespace fs = std::filesystem;

// Right for 240 frames, then left until the end.
constexpr const char* kWalk =
    "{\"frame\": 1, \"key\": \"Right\"}\n"
    "{\"frame\": 240, \"key\": \"Right\", \"down\": false}\n"
    "{\"frame\": 240, \"key\": \"Left\"}\n";

void BM_PeakMemory(benchmark::State& state, const std::string& scene, bool drawn) {
  const fs::path folder = fs::temp_directory_path() /
                          ("nmt-bench-peak-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path script = folder / "walk.input";
  std::ofstream(script) << kWalk;
  const auto env = bench::ChildEnvironment({"SDL_VIDEODRIVER", "NMT_ASSETS"},
                                           {std::string("NMT_ASSETS=") + NMT_ASSETS_DIR});
  long peakKb = 0;
  int run = 0;
  for (auto _ : state) {
    const fs::path data = folder / ("run-" + std::to_string(run++));
    std::vector<std::string> args{NMT_GAME, "--headless", "--scene", scene, "--frames", "600",
                                  "--size", "1280x720", "--seed", "1", "--data-dir",
                                  data.string(), "--input", script.string()};
    if (drawn) {
      // Every frame drawn on the offscreen target, and the last one kept and written as a
      // picture: the most a headless run holds.
      args.insert(args.end(),
                  {"--draw-every-frame", "--screenshot", (folder / "last.png").string()});
    }
    const bench::ChildRun child = bench::RunChild(args, env);
    if (!child.ok) {
      state.SkipWithError(("the game failed on " + scene).c_str());
      break;
    }
    peakKb = std::max(peakKb, child.peakKb);
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  // A peak no larger than this process's own may be this process's, carried over the exec.
  if (peakKb > 0 && peakKb <= bench::OwnPeakKb())
    state.SkipWithError("the benchmark's own peak hides the game's");
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
  state.counters["goal_MB"] = 80;
}
#define NMT_PEAK(name, scene, drawn) \
  BENCHMARK_CAPTURE(BM_PeakMemory, name, scene, drawn) \
      ->Iterations(3)                                   \
      ->Unit(benchmark::kMillisecond)                   \
      ->UseRealTime()
NMT_PEAK(Level1_not_drawn, "Level1", false);
NMT_PEAK(Level1_drawn, "Level1", true);
NMT_PEAK(Level2_not_drawn, "Level2", false);
NMT_PEAK(Level2_drawn, "Level2", true);

}  // namespace
