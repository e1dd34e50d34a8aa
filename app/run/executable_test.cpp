// Runs the real executable headless.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

namespace {

namespace fs = std::filesystem;

struct Run {
  // Stays -1 when the process could not be started or did not exit normally, which no expected
  // status equals.
  int exitCode = -1;
  std::string output;
};

// The process id and the test's name keep parallel runs apart. A folder left under the same name
// is removed first, so a file found later was written by this test.
fs::path TempDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("nmt-exe-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

Run RunGame(const std::string& args) {
  Run r;
  // Error lines go to stderr, and popen reads stdout alone, so the two are joined for the tests to
  // search. The arguments pass through a shell and are split at spaces.
  std::string cmd = std::string(NMT_GAME_EXE) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  // The pipe has been read to its end by now, so the child cannot be stuck on a full pipe while
  // pclose waits for it.
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(Executable, HeadlessRunStopsAfterTheFramesAndWritesAScreenshot) {
  fs::path dir = TempDir("shot");
  auto r = RunGame("--headless --frames 3 --data-dir " + dir.string() + " --screenshot " +
                   (dir / "s.png").string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(fs::exists(dir / "s.png")) << r.output;
  std::ifstream png(dir / "s.png", std::ios::binary);
  char magic[4] = {};
  png.read(magic, 4);
  // A PNG starts with a byte outside ASCII followed by the letters PNG, hence the skip of one.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  fs::remove_all(dir);
}

// Pixels of the box whose green stands out: the tick of a toggle that is on.
int GreenPixels(const fs::path& png, int x0, int y0, int x1, int y1) {
  // Returns -1 when the picture cannot be loaded or converted, so a failure differs from a count
  // of 0. The box includes x0 and y0 and excludes x1 and y1.
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return -1;
  // RGBA32 fixes the byte order in memory to red, green, blue, alpha on any machine, which the
  // indexing below relies on.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return -1;
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // Rows are pitch bytes apart, which may be more than four times the width.
      const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
      // For example (100, 150, 120) counts, as 150 is above both 140 and 140; a grey or white
      // pixel never does.
      if (p[1] > p[0] + 40 && p[1] > p[2] + 20) ++count;
    }
  SDL_FreeSurface(s);
  return count;
}

TEST(Executable, ScriptedTapReachesTheInterface) {
  // The gallery's two toggles form a group: the first is on, and a tap on the second turns it
  // on instead.
  fs::path dir = TempDir("tap");
  // The temporary stream closes at the end of the statement, so the script is on disk before the
  // game starts. The tap is the centre of the second toggle's box, 52 to 96 by 410 to 454. It
  // presses on frame 2 and releases on frame 3, which leaves frames 4 and 5 before the picture is
  // taken.
  std::ofstream(dir / "in.jsonl") << "{\"frame\": 2, \"tap\": [74, 432]}\n";
  auto run = [&](const std::string& extra, const fs::path& shot) {
    return RunGame("--headless --scene UiGallery --frames 6 --size 1280x720 --data-dir " +
                   dir.string() + " --screenshot " + shot.string() + extra);
  };
  auto before = run("", dir / "before.png");
  auto after = run(" --input " + (dir / "in.jsonl").string(), dir / "after.png");
  ASSERT_EQ(before.exitCode, 0) << before.output;
  ASSERT_EQ(after.exitCode, 0) << after.output;
  const int firstBefore = GreenPixels(dir / "before.png", 52, 336, 96, 380);
  const int secondBefore = GreenPixels(dir / "before.png", 52, 410, 96, 454);
  const int firstAfter = GreenPixels(dir / "after.png", 52, 336, 96, 380);
  const int secondAfter = GreenPixels(dir / "after.png", 52, 410, 96, 454);
  EXPECT_GT(firstBefore, 20);
  EXPECT_EQ(secondBefore, 0);
  EXPECT_EQ(firstAfter, 0);
  EXPECT_GT(secondAfter, 20);
  fs::remove_all(dir);
}

TEST(Executable, BadArgumentsAndABadInputScriptAreReported) {
  auto r = RunGame("--frames lots");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("--frames"), std::string::npos);

  fs::path dir = TempDir("script");
  std::ofstream(dir / "in.jsonl") << "{\"frame\": 1, \"tap\": 5}\n{\"frame\": 2, \"quit\": true}\n";
  r = RunGame("--headless --frames 100 --data-dir " + dir.string() + " --input " +
              (dir / "in.jsonl").string());
  // A bad line is reported but does not fail the run, and the good line after it still applies.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find("line 1"), std::string::npos) << r.output;
  fs::remove_all(dir);
}

TEST(Executable, TerminationSignalGoesThroughTheQuitPath) {
  fs::path dir = TempDir("signal");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stderr)) _exit(126);
    // No frame count is given, so the run goes on until the signal.
    execl(NMT_GAME_EXE, NMT_GAME_EXE, "--headless", "--data-dir", dir.c_str(), nullptr);
    // Reached only if execl fails. _exit leaves without running the exit handlers and stream
    // buffers copied from the test process.
    _exit(127);
  }
  // Gives the child time to start and be ready for the signal.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  // False if the signal itself killed the process instead of leading to an ordinary exit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The quit path flushes the preferences file.
  EXPECT_TRUE(fs::exists(dir / "prefs.json"));
  fs::remove_all(dir);
}

}  // namespace
