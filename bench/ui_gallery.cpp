// The interface gallery scene (every widget on one 1280×720 screen) drawn on the software
// renderer, as a headless run with a screenshot draws it: one whole frame of the runtime with
// the display attached, and the drawing alone (Display::DrawFrame: clear, every pass, flush).
// The argument is 2 for the display as it draws (opaque fills and pictures copied, pictures
// kept scaled, large pictures and text drawn without their clear parts), 1 with copies alone,
// 0 for everything blended; run with --benchmark_repetitions=N
// --benchmark_enable_random_interleaving=true to compare them in one run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "bench/support.h"
#include "engine/assets/assets.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/render/display.h"
#include "engine/render/display_internal.h"
#include "engine/scene/runtime.h"
#include "engine/world/frame_drawing.h"

namespace {

using namespace engine;

struct Gallery {
  Gallery() {
    Log::SetStderrEnabled(false);
    Runtime::Reset();
    Input::Reset();
    Assets::SetRoot(bench::AssetsRoot());
    Input::SetScreenSize(1280, 720);
    bench::OpenScreen(display, drawing);
    loaded = Runtime::Get().LoadSceneNow("UiGallery");
    // Layout settles and every text run is rendered once before timing.
    for (int i = 0; i < 3; ++i) Frame();
  }
  ~Gallery() {
    drawing.reset();
    Runtime::Reset();
    display.Close();
    Log::SetStderrEnabled(true);
  }
  void Frame() {
    Input::BeginFrame();
    Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  Display display;
  std::optional<FrameDrawing> drawing;
  bool loaded = false;
};

void BM_UiGalleryFrame(benchmark::State& state) {
  Gallery g;
  if (!g.loaded) {
    state.SkipWithError("the UiGallery scene did not load");
    return;
  }
  g.display.Internals().copyOpaque = state.range(0) >= 1;
  g.display.Internals().keepScaled = state.range(0) >= 2;
  for (auto _ : state) g.Frame();
}
BENCHMARK(BM_UiGalleryFrame)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_UiGalleryDraw(benchmark::State& state) {
  Gallery g;
  if (!g.loaded) {
    state.SkipWithError("the UiGallery scene did not load");
    return;
  }
  g.display.Internals().copyOpaque = state.range(0) >= 1;
  g.display.Internals().keepScaled = state.range(0) >= 2;
  for (auto _ : state) g.display.DrawFrame();
}
BENCHMARK(BM_UiGalleryDraw)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
