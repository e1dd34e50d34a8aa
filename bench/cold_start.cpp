// The game's headless cold start to its first home frame (Boot, then HomeScene's first frame,
// then the quit) against the bare SDL program of cold_start_floor.c that opens the dummy video
// driver and exits; both are child processes, timed from the spawn to the reaping. Each
// iteration runs both once, in a random order, so that a busy machine slows both alike. The
// counters give each side's median wall-clock and processor time (user + system of the child)
// and the ratios of the medians.
//
// "first start": every game run gets a fresh, empty data folder. "over a save": the game finds
// the save of an earlier run (the same folder each time), which it writes back at start.
// NMT_COLD_DATA_ROOT chooses the disk the data folders go on (default: the temporary folder);
// on a real disk the saves that must reach it show.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Times {
  double wall = 0;  // ms
  double cpu = 0;   // ms
  bool ok = false;
};

// Runs `args` with its output thrown away; its wall-clock and processor time.
Times Run(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Times t;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return t;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return t;
  t.wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count();
  const auto ms = [](const timeval& v) { return v.tv_sec * 1e3 + v.tv_usec / 1e3; };
  t.cpu = ms(usage.ru_utime) + ms(usage.ru_stime);
  t.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return t;
}

std::vector<std::string> Environment(bool forGame) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The game chooses its own drivers; the floor names the dummy one itself.
    if (entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("NMT_ASSETS=", 0) == 0) continue;
    env.push_back(entry);
  }
  if (forGame) env.push_back(std::string("NMT_ASSETS=") + NMT_ASSETS_DIR);
  return env;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_ColdStartAgainstBareSdl(benchmark::State& state) {
  const bool overASave = state.range(0) != 0;
  const char* root = std::getenv("NMT_COLD_DATA_ROOT");
  const fs::path folder = fs::path(root ? root : fs::temp_directory_path().string()) /
                          ("nmt-bench-cold-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const auto gameEnv = Environment(true);
  const auto floorEnv = Environment(false);
  const auto gameRun = [&](int i) {
    const fs::path data = overASave ? folder / "kept" : folder / ("run-" + std::to_string(i));
    return Run({NMT_GAME, "--headless", "--frames", "2", "--data-dir", data.string()}, gameEnv);
  };
  const auto floorRun = [&] { return Run({NMT_FLOOR}, floorEnv); };
  // Warm the page cache (and make the save that "over a save" starts from).
  for (int i = 0; i < 3; ++i) {
    gameRun(-1 - i);
    floorRun();
  }
  std::mt19937 order(20261230);
  std::vector<double> gameWall, gameCpu, floorWall, floorCpu;
  int i = 0;
  for (auto _ : state) {
    Times game, floor;
    if (order() % 2 == 0) {
      game = gameRun(i);
      floor = floorRun();
    } else {
      floor = floorRun();
      game = gameRun(i);
    }
    ++i;
    if (!game.ok || !floor.ok) {
      state.SkipWithError("a child failed");
      break;
    }
    gameWall.push_back(game.wall);
    gameCpu.push_back(game.cpu);
    floorWall.push_back(floor.wall);
    floorCpu.push_back(floor.cpu);
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  const double gw = Median(gameWall), fw = Median(floorWall);
  const double gc = Median(gameCpu), fc = Median(floorCpu);
  state.counters["game_wall_ms"] = gw;
  state.counters["floor_wall_ms"] = fw;
  state.counters["wall_ratio"] = fw > 0 ? gw / fw : 0;
  state.counters["game_cpu_ms"] = gc;
  state.counters["floor_cpu_ms"] = fc;
  state.counters["cpu_ratio"] = fc > 0 ? gc / fc : 0;
}
BENCHMARK(BM_ColdStartAgainstBareSdl)
    ->ArgName("over_a_save")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
