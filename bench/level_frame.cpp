// Level1 as a pupil plays it: the player walking back and forth across the flower bed, the
// apples, the bee and the gap, with every character, parallax layer and cloud running. One
// whole frame of the runtime without drawing, the same with the software drawing at
// 1280 × 720 (as a headless run with a screenshot draws it), and the scene's load. Run with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for the medians.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "bench/scene_run.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/render/display.h"
#include "engine/scene/runtime.h"
#include "engine/world/frame_drawing.h"

namespace {

using namespace engine;

struct Level {
  explicit Level(bool draw) : run(draw) {
    loaded = Runtime::Get().LoadSceneNow("Level1");
    player = Runtime::Get().FindEntity("Player");
    for (int i = 0; i < 3; ++i) Frame();
  }
  // Walks right up to the gap and back to the start, for ever.
  void Frame() {
    if (player) {
      const float x = player->GetTransform().Position().x;
      if (x > 33 && walkingRight) Turn(false);
      if (x < -5 && !walkingRight) Turn(true);
    }
    Runtime::Get().StepFrame(1.0f / 60.0f);
    Input::BeginFrame();
  }
  void Turn(bool right) {
    Input::KeyUp(walkingRight ? "Right" : "Left");
    Input::KeyDown(right ? "Right" : "Left");
    walkingRight = right;
  }
  bench::SceneRun run;
  bool loaded = false;
  bool walkingRight = true;
  Entity* player = nullptr;
};

void RunFrames(benchmark::State& state, bool draw) {
  Level level(draw);
  if (!level.loaded || !level.player) {
    state.SkipWithError("Level1 did not load");
    return;
  }
  Input::KeyDown("Right");
  for (auto _ : state) level.Frame();
}

void BM_Level1Frame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond);

void BM_Level1FrameDrawn(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_Level1FrameDrawn)->Unit(benchmark::kMicrosecond);

void BM_Level1Load(benchmark::State& state) {
  Level level(false);
  if (!level.loaded) {
    state.SkipWithError("Level1 did not load");
    return;
  }
  for (auto _ : state) {
    if (!Runtime::Get().LoadSceneNow("Level1")) state.SkipWithError("Level1 did not load");
  }
}
BENCHMARK(BM_Level1Load)->Unit(benchmark::kMillisecond);

}  // namespace
