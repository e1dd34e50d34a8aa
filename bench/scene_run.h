#pragma once
// The engine as a headless run of the game has it, for benchmarks that run the game's own
// scenes: quiet log, silent audio, a fresh runtime and input, the game's assets, a 1280 × 720
// screen (drawn on the software target when asked), and the start-up hooks run. Torn down in
// the reverse order when it goes.
#include <optional>

#include "bench/support.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/render/display.h"
#include "engine/scene/runtime.h"
#include "engine/world/frame_drawing.h"

namespace bench {

struct SceneRun {
  explicit SceneRun(bool draw) {
    engine::Log::SetStderrEnabled(false);
    engine::Audio::Start(true);
    engine::Runtime::Reset();
    engine::Input::Reset();
    engine::Assets::SetRoot(AssetsRoot());
    engine::Input::SetScreenSize(1280, 720);
    if (draw) OpenScreen(display, drawing);
    engine::Runtime::Get().RunStartupHooks();
  }
  ~SceneRun() {
    drawing.reset();
    engine::Runtime::Reset();
    display.Close();
    engine::Audio::Shutdown();
    engine::Input::Reset();
    engine::Log::SetStderrEnabled(true);
  }
  SceneRun(const SceneRun&) = delete;
  SceneRun& operator=(const SceneRun&) = delete;

  engine::Display display;
  std::optional<engine::FrameDrawing> drawing;
};

}  // namespace bench
