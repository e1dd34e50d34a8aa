// The loop run in process: which frames a headless run draws, and which pictures it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run/application.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/testing/temp_dir.h"
#include "engine/scene/runtime.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct LoopRun {
  int code = -1;
  long long frames = 0;              // frames the loop ran
  std::vector<long long> drawn;      // frames that drew a picture
  std::vector<std::string> errors;   // error lines
};

// A headless run of `frames` frames from a fresh data folder, with `script` as its --input.
LoopRun RunLoop(const engine::testing::TempDir& dir, long long frames, const std::string& script,
            std::vector<std::string> extra, const FrameObserver& also = {}) {
  std::vector<std::string> args{"--headless", "--frames",  std::to_string(frames),
                                "--seed",     "1",         "--data-dir",
                                (dir / "data").string(), "--assets",
                                std::string(NMT_SOURCE_DIR) + "/assets"};
  if (!script.empty()) {
    EXPECT_TRUE(engine::files::WriteAll(dir / "run.input", script));
    args.insert(args.end(), {"--input", (dir / "run.input").string()});
  }
  args.insert(args.end(), extra.begin(), extra.end());
  std::string error;
  auto options = ParseCommandLine(args, &error);
  EXPECT_TRUE(options) << error;
  LoopRun run;
  if (!options) return run;
  engine::LogCapture log;
  engine::Log::SetStderrEnabled(false);
  run.code = RunApplication(*options, [&](const FrameReport& f) {
    ++run.frames;
    if (f.drawn) run.drawn.push_back(f.frame);
    EXPECT_EQ(f.drawn, f.drawSeconds > 0) << "frame " << f.frame;
    if (also) also(f);
  });
  engine::Log::SetStderrEnabled(true);
  for (const auto& r : log.Records())
    if (r.level == engine::LogLevel::Error) run.errors.push_back(r.message);
  return run;
}

std::string Shot(long long frame, const fs::path& file) {
  return "{\"frame\": " + std::to_string(frame) + ", \"screenshot\": \"" + file.string() + "\"}\n";
}

TEST(Loop, AHeadlessRunDrawsOnlyTheFramesWhosePictureItWrites) {
  engine::testing::TempDir dir;
  const fs::path a = dir / "a.png", b = dir / "b.png", last = dir / "last.png",
                 late = dir / "late.png", afterQuit = dir / "after_quit.png";
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> args;
    std::vector<long long> drawn;
    std::vector<fs::path> written;
    std::vector<fs::path> notWritten;
  };
  const std::vector<Case> cases = {
      {"nothing to write", "", {}, {}, {}, {}},
      {"--screenshot: the last frame", "", {"--screenshot", last.string()}, {11}, {last}, {}},
      {"script pictures, one past the end",
       Shot(3, a) + Shot(7, b) + Shot(7, a) + Shot(40, late),
       {"--screenshot", last.string()},
       {3, 7, 11},
       {a, b, last},
       {late}},
      {"a script quit ends the run after its frame",
       Shot(2, a) + "{\"frame\": 5, \"quit\": true}\n" + Shot(9, afterQuit),
       {"--screenshot", last.string()},
       {2, 5},
       {a, last},
       {afterQuit}},
      {"every frame drawn when asked", "", {"--draw-every-frame"},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& f : {a, b, last, late, afterQuit}) fs::remove(f);
    fs::remove_all(dir / "data");
    LoopRun run = RunLoop(dir, 12, c.script, c.args);
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.errors.empty()) << (run.errors.empty() ? "" : run.errors.front());
    EXPECT_EQ(run.drawn, c.drawn);
    for (const auto& f : c.written) EXPECT_TRUE(fs::is_regular_file(f)) << f;
    for (const auto& f : c.notWritten) EXPECT_FALSE(fs::exists(f)) << f;
  }
}

// A quit the run's length did not announce (the game's own, a signal) ends the loop on a frame
// that drew nothing: --screenshot still gets that frame's picture.
TEST(Loop, AnUnannouncedQuitStillGetsItsScreenshot) {
  engine::testing::TempDir dir;
  const fs::path last = dir / "last.png";
  LoopRun run = RunLoop(dir, 100, "", {"--screenshot", last.string()}, [](const FrameReport& f) {
    if (f.frame == 6) engine::Runtime::Get().RequestQuit();
  });
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.frames, 7);
  EXPECT_TRUE(run.drawn.empty());
  EXPECT_TRUE(fs::is_regular_file(last));
}

// A picture that cannot be written is an error and a failing status, and the run goes on.
TEST(Loop, AScreenshotThatCannotBeWrittenFailsTheRunButNotItsFrames) {
  engine::testing::TempDir dir;
  const fs::path nowhere = dir / "no_such_folder" / "a.png", later = dir / "later.png";
  LoopRun run = RunLoop(dir, 12, Shot(3, nowhere) + Shot(8, later), {});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.frames, 12);
  ASSERT_EQ(run.errors.size(), 1u);
  EXPECT_EQ(run.errors[0].rfind("[App] Screenshot not written: ", 0), 0u) << run.errors[0];
  EXPECT_TRUE(fs::is_regular_file(later));
}

}  // namespace
}  // namespace app
