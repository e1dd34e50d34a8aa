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

namespace {

namespace fs = std::filesystem;

struct Run {
  int exitCode = -1;
  std::string output;
};

fs::path TempDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("nmt-exe-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

Run RunGame(const std::string& args) {
  Run r;
  std::string cmd = std::string(NMT_GAME_EXE) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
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
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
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
    execl(NMT_GAME_EXE, NMT_GAME_EXE, "--headless", "--data-dir", dir.c_str(), nullptr);
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The quit path flushes the preferences file.
  EXPECT_TRUE(fs::exists(dir / "prefs.json"));
  fs::remove_all(dir);
}

}  // namespace
