#include "fuzz/support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/assets/assets.h"
#include "engine/platform/files.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"
#include "engine/render/display.h"
#include "engine/render/display_internal.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/world/frame_drawing.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

fs::path gScratch;
engine::Display* gDisplay = nullptr;  // both live as long as the process
engine::FrameDrawing* gDrawing = nullptr;

void RemoveScratch() {
  std::error_code ec;
  fs::remove_all(gScratch, ec);
}

// The last input's objects go before the display's tables do, as the application tears down
// (registered after the display opened, so this runs before those statics are destroyed).
void TearDownWorld() {
  engine::Runtime::Reset();
  engine::Assets::ClearCache();
}

}  // namespace

void Start() {
  if (!gScratch.empty()) return;
  const char* showLog = std::getenv("NMT_FUZZ_LOG");
  engine::Log::SetStderrEnabled(showLog && *showLog == '1');
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  const fs::path shm = "/dev/shm";
  std::error_code ec;
  const fs::path base = fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
  gScratch = base / ("nmt-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(gScratch, ec);
  fs::create_directories(gScratch / "data");
  std::atexit(RemoveScratch);
  engine::files::SetPersistentDir(gScratch / "data");
}

const fs::path& Scratch() {
  Start();
  return gScratch;
}

void ResetWorld() {
  Start();
  engine::Runtime::Reset();
  engine::Assets::ClearCache();
  engine::Input::Reset();
  if (gDisplay) engine::Input::SetScreenSize(gDisplay->Width(), gDisplay->Height());
  engine::Random::Seed(12345);
  std::error_code ec;
  fs::remove_all(gScratch / "data", ec);
  fs::create_directories(gScratch / "data");
  engine::Preferences::Reload();
}

void WriteFile(const fs::path& path, std::string_view text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (!engine::files::WriteAll(path, text)) Fail("the harness could not write", path.string());
}

fs::path MirrorAssets(std::string_view own) {
  const fs::path root = Scratch() / "assets";
  if (fs::exists(root / own)) return root;
  fs::remove_all(root);
  const fs::path real = fs::path(NMT_SOURCE_DIR) / "assets";
  fs::create_directories(root / own);
  for (const auto& entry : fs::directory_iterator(real))
    if (entry.path().filename() != own)
      fs::create_directory_symlink(entry.path(), root / entry.path().filename());
  // The fuzzers' own fixed files (clips for the state machines) go beside the game's.
  for (const fs::path& from : {real / own, fs::path(NMT_SOURCE_DIR) / "fuzz" / "data" / own})
    if (fs::is_directory(from))
      for (const auto& entry : fs::directory_iterator(from))
        fs::create_symlink(entry.path(), root / own / entry.path().filename());
  return root;
}

void OpenDisplay() {
  if (gDisplay) return;
  gDisplay = new engine::Display();
  engine::DisplayOptions options;
  options.width = 320;
  options.height = 180;
  options.offscreen = true;
  std::string error;
  if (!gDisplay->Open(options, &error)) Fail("no offscreen display", error);
  gDrawing = new engine::FrameDrawing(*gDisplay);
  // The pictures an input loads are decoded at their first look, not all of them ahead on the
  // decoding threads: that would spend most of every input inflating the game's own pictures
  // again, hidden ones too.
  engine::render_detail::SetDecodingAhead(false);
  std::atexit(TearDownWorld);
  engine::Input::SetScreenSize(options.width, options.height);
}

void Frame(Pointer pointer, float x, float y) {
  engine::Input::BeginFrame();
  const int mouse = engine::Input::kMousePointer;
  if (pointer == Pointer::Down) engine::Input::PointerDown(mouse, {x, y}, false);
  if (pointer == Pointer::Up) engine::Input::PointerUp(mouse, {x, y});
  engine::Runtime::Get().StepFrame(1.0f / 60.0f);
}

void RequireEveryGameModule() {
  static bool checked = false;
  if (checked) return;
  // One component of each module the game is made of.
  for (const char* name : {"BootstrapLoader", "AudioService", "PlayerMovement", "LampQuizTrigger",
                           "QuizController", "NmtTestController", "NmtQuizRunner",
                           "HomeAverageScoreUI"})
    if (!engine::ComponentRegistry::Find(name)) Fail("a game module is not linked in", name);
  checked = true;
}

void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "\n==== broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty())
    std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
  std::abort();
}

}  // namespace fuzz
