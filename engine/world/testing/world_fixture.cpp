/*
 * Puts the process-wide runtime, input, clock and asset state back to known values around each
 * test, since they outlive it.
 */
#include "engine/world/testing/world_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/platform/input.h"
#include "engine/scene/time.h"

namespace engine::testing {

void WorldTest::SetUp() {
  Runtime::Reset();
  log = std::make_unique<LogCapture>();
  Log::SetStderrEnabled(false);
  Input::Reset();
  Input::SetScreenSize(800, 600);
  Time::SetScale(1);
  Time::SetFixedDelta(1.0f / 60.0f);
  const char* assets = std::getenv("NMT_ASSETS");
  // A variable that is set but empty still counts, giving an empty path.
  Assets::SetRoot(assets ? std::filesystem::path(assets) : std::filesystem::path(NMT_SOURCE_DIR) / "assets");
  Assets::ClearCache();
}

void WorldTest::TearDown() {
  // The world goes while the capture still exists, before stderr is back on.
  Runtime::Reset();
  Input::Reset();
  Log::SetStderrEnabled(true);
  log.reset();
}

void WorldTest::Step(int frames, float delta) {
  for (int i = 0; i < frames; ++i) Runtime::Get().StepFrame(delta);
}

}  // namespace engine::testing
