/*
 * Gives each test a reset runtime and an empty data folder, and cleans both up afterwards. SetUp
 * starts log capture before it prepares files and assets, and TearDown resets the runtime while
 * the capture is still active. Step drives frames by hand, so tests do not depend on the wall
 * clock for their frame length.
 */
#include "engine/scene/testing/engine_test.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/assets/assets.h"
#include "engine/platform/files.h"
#include "engine/platform/input.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"
#include "engine/scene/time.h"

namespace engine::testing {

void EngineTest::SetUp() {
  static std::atomic<int> counter{0};
  Runtime::Reset();
  log = std::make_unique<LogCapture>();
  Log::SetStderrEnabled(false);
  // The process id separates test programs running at once, and the counter separates tests within
  // one process.
  dataDir = std::filesystem::temp_directory_path() /
            ("nmt-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  files::SetPersistentDir(dataDir);
  Preferences::Reload();
  Input::Reset();
  // A fixed seed makes each test start from the same random sequence.
  Random::Seed(12345);
  const char* assets = std::getenv("NMT_ASSETS");
  Assets::SetRoot(assets ? std::filesystem::path(assets)
                         : std::filesystem::path(NMT_SOURCE_DIR) / "assets");
  Assets::ClearCache();
}

void EngineTest::TearDown() {
  Runtime::Reset();
  Log::SetStderrEnabled(true);
  log.reset();
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing, so cleanup cannot fail the
  // test.
  std::filesystem::remove_all(dataDir, ec);
}

void EngineTest::Step(int frames, float delta) {
  for (int i = 0; i < frames; ++i) Runtime::Get().StepFrame(delta);
}

}  // namespace engine::testing
