// Level1 as a pupil plays it: the player walking back and forth across the flower bed, the
// apples, the bee and the gap, with every character, parallax layer and cloud running. One
// whole frame of the runtime without drawing, the same with the software drawing at
// 1280 × 720 (as a headless run with a screenshot draws it), and the scene's load. Level2 the
// same way without drawing: the player walking the near bank from Mykola to the river's edge
// and back, with the water, the duck, the reeds and the fireflies running. The drawn case's
// argument is 1 for the display as it draws, 0 without its software shortcuts (pictures kept
// scaled, clear parts left out: the pixels are the same). Run with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for the medians, and
// --benchmark_enable_random_interleaving=true to compare the two drawn cases in one run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "bench/scene_run.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/render/display.h"
#include "engine/render/display_internal.h"
#include "engine/scene/runtime.h"
#include "engine/world/frame_drawing.h"

namespace {

using namespace engine;

// Where a level's walk turns: right of `right` it heads back left, left of `left` right again.
struct Walk {
  const char* scene;
  float left;
  float right;
};
constexpr Walk kLevel1{"Level1", -5, 33};
constexpr Walk kLevel2{"Level2", -7, 12};  // the river starts at x 14

struct Level {
  explicit Level(bool draw, Walk w = kLevel1) : run(draw), walk(w) {
    loaded = Runtime::Get().LoadSceneNow(walk.scene);
    player = Runtime::Get().FindEntity("Player");
    for (int i = 0; i < 3; ++i) Frame();
  }
  // Walks right up to the gap and back to the start, for ever.
  void Frame() {
    if (player) {
      const float x = player->GetTransform().Position().x;
      if (x > walk.right && walkingRight) Turn(false);
      if (x < walk.left && !walkingRight) Turn(true);
    }
    Runtime::Get().StepFrame(1.0f / 60.0f);
    Input::BeginFrame();
  }
  void Turn(bool right) {
    Input::KeyUp(walkingRight ? "Right" : "Left");
    Input::KeyDown(right ? "Right" : "Left");
    walkingRight = right;
    ++turns;
  }
  bench::SceneRun run;
  Walk walk;
  bool loaded = false;
  bool walkingRight = true;
  int turns = 0;
  Entity* player = nullptr;
};

void RunFrames(benchmark::State& state, bool draw, Walk walk = kLevel1) {
  Level level(draw, walk);
  if (!level.loaded || !level.player) {
    state.SkipWithError((std::string(walk.scene) + " did not load").c_str());
    return;
  }
  if (draw) level.run.display.Internals().keepScaled = state.range(0) != 0;
  Input::KeyDown("Right");
  for (auto _ : state) level.Frame();
  // How often the player turned: none would mean it stood still (or fell) the whole run.
  state.counters["turns"] = level.turns;
}

void BM_Level1Frame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond);

void BM_Level1FrameDrawn(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_Level1FrameDrawn)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Level2Frame(benchmark::State& state) { RunFrames(state, false, kLevel2); }
BENCHMARK(BM_Level2Frame)->Unit(benchmark::kMicrosecond);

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
