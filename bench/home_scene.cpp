// The home screen at 1280×720, drawn on the software target: HomeScene loaded to its first
// drawn frame on a save with two won levels and Level1's crystal still to fly in, and a
// steady frame while that crystal flies. Each against the 16.7 ms of a frame (counter
// "frame_share").
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "bench/support.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/platform/files.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/render/display.h"
#include "engine/scene/runtime.h"
#include "engine/world/frame_drawing.h"
#include "game/home/home_crystal_book_animation.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

const char* kTwoWonOneToFly = R"({"levels": [
  {"sceneName": "Level1", "crystalCollected": true, "crystalId": 0, "practiceLampIds": ["1"],
   "practiceScores": [150]},
  {"sceneName": "Level2", "crystalCollected": true, "crystalId": 0, "hasKeyScore": true,
   "keyScore": 120}],
  "lastCompletedScene": "Level1", "lastCompletedCrystalId": 0})";

fs::path Folder() {
  static const fs::path path = bench::TempFolder("home");
  return path;
}

struct Home {
  Home() {
    Log::SetStderrEnabled(false);
    Audio::Start(true);
    Assets::SetRoot(bench::AssetsRoot());
    fs::create_directories(Folder());
    files::SetPersistentDir(Folder());
    Preferences::Reload();
    Input::SetScreenSize(1280, 720);
    bench::OpenScreen(display, drawing);
  }
  ~Home() {
    drawing.reset();
    Runtime::Reset();
    display.Close();
    Audio::Shutdown();
    Input::Reset();
    Log::SetStderrEnabled(true);
    std::error_code ec;
    fs::remove_all(Folder(), ec);
  }
  // A fresh start on the planted save: the services, no scene yet.
  static void Start() {
    Runtime::Reset();
    std::ofstream(Folder() / "save.json") << kTwoWonOneToFly;
    Runtime::Get().RunStartupHooks();
  }
  static void Frame() {
    Input::BeginFrame();
    Runtime::Get().StepFrame(1.0f / 60.0f);
  }

  Display display;
  std::optional<FrameDrawing> drawing;
};

void Share(benchmark::State& state) {
  state.counters["frame_share"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_HomeSceneToFirstDrawnFrame(benchmark::State& state) {
  Home home;
  for (auto _ : state) {
    state.PauseTiming();
    Home::Start();
    state.ResumeTiming();
    if (!Runtime::Get().LoadSceneNow("HomeScene")) state.SkipWithError("HomeScene did not load");
    Home::Frame();
  }
  Share(state);
}
BENCHMARK(BM_HomeSceneToFirstDrawnFrame)->Unit(benchmark::kMillisecond);

void BM_HomeFrameDuringTheFlight(benchmark::State& state) {
  Home home;
  Home::Start();
  if (!Runtime::Get().LoadSceneNow("HomeScene")) {
    state.SkipWithError("HomeScene did not load");
    return;
  }
  auto* book = FindFirst<HomeCrystalBookAnimation>();
  if (!book) {
    state.SkipWithError("HomeScene has no crystal book");
    return;
  }
  book->flyDuration = 1e6f;  // a flight that outlasts the run
  Home::Frame();
  if (!Runtime::Get().FindEntity("HomeFlyingCrystal_UI")) {
    state.SkipWithError("the crystal did not take off");
    return;
  }
  for (auto _ : state) Home::Frame();
  Share(state);
}
BENCHMARK(BM_HomeFrameDuringTheFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
