// Progress survives kill -9 anywhere: Level1's road (a lamp's reward, the combine, the drop on
// the door) killed by its process id at random moments and just after save.json changed,
// then started again on the same folder. What is on disk is always one whole save that the
// uninterrupted run wrote, never older than the last one seen before the kill, and it loads.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/checks.h"
#include "e2e/game_run.h"
#include "engine/serial/json_record.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using Clock = std::chrono::steady_clock;

const char* kSave =
    R"({"levels": [{"sceneName": "Level1", "rewardedLampIds": [1], "inventoryItemIds": ["key_half_b"]}]})";
const char* kPrefs = R"({"game_difficulty": 0})";

std::vector<e2e::Step> Road() {
  return e2e::ReadScript(std::string(NMT_SOURCE_DIR) + "/game/items/e2e/level1_road.input");
}

e2e::Launch RoadLaunch() {
  return {.args = {"--scene", "Level1", "--size", "1280x720"},
          .frames = 800,
          .input = Road(),
          .seed = 7,
          .timeLimit = std::chrono::milliseconds(240'000)};
}

void Seed(const e2e::Game& game) {
  game.WriteData("save.json", kSave);
  game.WriteData("prefs.json", kPrefs);
}

// Calls back, on a thread of its own, each time a file named `name` is renamed into the
// folder (a save put in place).
class ReplaceWatch {
 public:
  ReplaceWatch(const fs::path& folder, std::string name, std::function<void()> onReplaced)
      : _name(std::move(name)), _onReplaced(std::move(onReplaced)) {
    _fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_fd < 0 || ::inotify_add_watch(_fd, folder.c_str(), IN_MOVED_TO) < 0) {
      ADD_FAILURE() << "inotify on " << folder;
      return;
    }
    _thread = std::thread([this] { Loop(); });
  }
  ~ReplaceWatch() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
    if (_fd >= 0) ::close(_fd);
  }

 private:
  void Loop() {
    alignas(inotify_event) char buffer[4096];
    pollfd p{_fd, POLLIN, 0};
    while (!_stop) {
      if (::poll(&p, 1, 5) <= 0) continue;
      const ssize_t n = ::read(_fd, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        if (e->len > 0 && _name == e->name) _onReplaced();
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }

  std::string _name;
  std::function<void()> _onReplaced;
  int _fd = -1;
  std::atomic<bool> _stop{false};
  std::thread _thread;
};

// The road on the game's folder, `onSave` called each time a save is put in place, and
// `meanwhile` once the game has started; `pid` holds the game's id while it runs.
e2e::Result WatchedRoad(e2e::Game& game, std::atomic<pid_t>& pid, std::function<void()> onSave,
                        const std::function<void(const e2e::Process&)>& meanwhile = {}) {
  ReplaceWatch watch(game.DataDir(), "save.json", std::move(onSave));
  e2e::Process process = game.Start(RoadLaunch());
  pid = process.Pid();
  if (meanwhile) meanwhile(process);
  e2e::Result r = process.Wait();
  pid = -1;
  return r;
}

// Every version of save.json the uninterrupted road writes, in order, and how long it takes.
struct Reference {
  std::vector<std::string> versions;
  std::chrono::milliseconds duration{};

  // The version's place in the order, or -1 for a text the road never wrote.
  int IndexOf(const std::string& text) const {
    auto it = std::find(versions.begin(), versions.end(), text);
    return it == versions.end() ? -1 : static_cast<int>(it - versions.begin());
  }
};

// The game is held still while each new version is read, so that none goes by unseen.
Reference RunUninterrupted() {
  Reference ref;
  e2e::Game game;
  Seed(game);
  ref.versions.push_back(kSave);
  std::mutex m;
  std::atomic<pid_t> pid{-1};
  auto record = [&] {
    const pid_t p = pid;
    if (p > 0) ::kill(p, SIGSTOP);
    if (auto text = game.ReadData("save.json")) {
      std::lock_guard lock(m);
      if (*text != ref.versions.back()) ref.versions.push_back(*text);
    }
    if (p > 0) ::kill(p, SIGCONT);
  };
  const auto start = Clock::now();
  const e2e::Result r = WatchedRoad(game, pid, record);
  ref.duration = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(r.Analytics("lamp_reward_granted").empty()) << r.output;
  if (auto last = game.ReadData("save.json"); last && *last != ref.versions.back())
    ref.versions.push_back(*last);
  return ref;
}

struct Kill {
  std::chrono::microseconds after{};  // from the start; or
  int afterReplacement = 0;           // > 0: this long after the n-th save put in place
};

// How one killed road went: whether the kill fell while the game ran, and how long the road
// lasted (its whole length when the game ended before the kill).
struct KillOutcome {
  bool landed = false;
  std::chrono::microseconds duration{};
};

// One road killed as the case says, then the checks on its folder and a restart on it.
KillOutcome KillAndRestart(const Reference& ref, const Kill& kill) {
  const std::string what = kill.afterReplacement > 0
                               ? std::to_string(kill.after.count()) + " us after save " +
                                     std::to_string(kill.afterReplacement)
                               : "at " + std::to_string(kill.after.count()) + " us";
  SCOPED_TRACE("killed " + what);
  e2e::Game game;
  Seed(game);
  std::atomic<int> lastSeen{0}, replacements{0};
  std::atomic<pid_t> pid{-1};
  const auto start = Clock::now();
  auto seen = [&] {
    const int n = ++replacements;
    if (kill.afterReplacement == n) {
      std::this_thread::sleep_for(kill.after);
      if (const pid_t p = pid; p > 0) ::kill(p, SIGKILL);
    }
    if (auto text = game.ReadData("save.json")) {
      const int i = ref.IndexOf(*text);
      int prev = lastSeen;
      while (i > prev && !lastSeen.compare_exchange_weak(prev, i)) {
      }
    }
  };
  const e2e::Result killed = WatchedRoad(game, pid, seen, [&](const e2e::Process& process) {
    if (kill.afterReplacement == 0) {
      std::this_thread::sleep_for(kill.after);
      process.Signal(SIGKILL);
    }
  });
  const KillOutcome outcome{
      killed.signal == SIGKILL,
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start)};

  // One whole save the road wrote: save.json, or a lone .tmp when the kill fell between the
  // two.
  std::optional<std::string> onDisk = game.ReadData("save.json");
  if (!onDisk) onDisk = game.ReadData("save.json.tmp");
  if (!onDisk) {
    ADD_FAILURE() << "no save left\n" << killed.output;
    return outcome;
  }
  const int index = ref.IndexOf(*onDisk);
  EXPECT_GE(index, 0) << "a save the road never wrote:\n" << *onDisk;
  EXPECT_GE(index, lastSeen.load()) << "older than one seen on disk before the kill";
  EXPECT_EQ(game.ReadData("prefs.json").value_or(""), kPrefs);

  auto again = game.Run({.args = {"--scene", "Level1", "--size", "1280x720"}, .frames = 3});
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_TRUE(again.Lines("Load failed").empty()) << again.output;
  EXPECT_TRUE(again.Lines(LogLevel::Error).empty()) << again.output;
  // What it loaded is what was on disk: written back, it says the same.
  EXPECT_TRUE(again.save) << again.output;
  if (auto before = engine::ParseJson(*onDisk); again.save && before && index > 0) {
    EXPECT_EQ(again.save->dump(), before->dump());
  }
  auto parsed = engine::ParseJson(game.ReadData("prefs.json").value_or(""));
  EXPECT_TRUE(parsed && parsed->contains("game_difficulty") && (*parsed)["game_difficulty"] == 0)
      << game.ReadData("prefs.json").value_or("<none>");
  return outcome;
}

// The versions of two uninterrupted roads as one list in the road's order. Each is the road's
// own list with perhaps a version that a busy machine let go by before the watch held the game
// still, so the shortest list that holds both in order is the road's (or one that a missed
// version in both leaves short).
std::vector<std::string> Merged(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // common[i][j]: the longest run of versions that a[i..] and b[j..] share in order.
  std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (std::size_t i = a.size(); i-- > 0;)
    for (std::size_t j = b.size(); j-- > 0;)
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                  : std::max(common[i + 1][j], common[i][j + 1]);
  std::vector<std::string> merged;
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      merged.push_back(a[i++]);
      ++j;
    } else if (j == b.size() || (i < a.size() && common[i + 1][j] >= common[i][j + 1])) {
      merged.push_back(a[i++]);
    } else {
      merged.push_back(b[j++]);
    }
  }
  return merged;
}

TEST(KillNine, ProgressSurvivesAKillAnywhereOnTheRoad) {
  // Two uninterrupted roads side by side: a version that a busy machine let go by before the
  // watch held the game still is in the other's list (the road is the same each time; a road
  // that wrote another save shows as a save the road never wrote, below).
  Reference other;
  std::thread second([&] { other = RunUninterrupted(); });
  Reference ref = RunUninterrupted();
  second.join();
  ref.versions = Merged(ref.versions, other.versions);
  ref.duration = std::min(ref.duration, other.duration);
  // The seeded save, the game's first write of it, the reward's two writes, the combine and
  // the drop's: one version each at the least.
  ASSERT_GE(ref.versions.size(), 4u);

  std::random_device device;
  const unsigned seed = device();
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::vector<Kill> kills;
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(ref.duration);
  std::uniform_int_distribution<long long> moment(0, span.count());
  for (int i = 0; i < 40; ++i) kills.push_back({std::chrono::microseconds(moment(random))});
  std::uniform_int_distribution<long long> soon(0, 1000);
  const int saves = static_cast<int>(ref.versions.size()) - 1;
  // Not after the last: the game is leaving then.
  std::uniform_int_distribution<int> which(1, std::max(1, saves - 1));
  for (int i = 0; i < 6; ++i)
    kills.push_back({std::chrono::microseconds(soon(random)), which(random)});

  // A few at once: the runs are mostly waiting for the disk. The reference roads ran held
  // still at every save, so a killed road may well be shorter: a timed kill that came after
  // its end is drawn again within the length that road really had.
  std::atomic<std::size_t> next{0};
  std::atomic<int> landed{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 6; ++w)
    workers.emplace_back([&, w] {
      std::mt19937 retry(seed + 1 + static_cast<unsigned>(w));
      for (std::size_t i = next++; i < kills.size(); i = next++) {
        Kill kill = kills[i];
        for (int attempt = 0;; ++attempt) {
          const KillOutcome outcome = KillAndRestart(ref, kill);
          if (outcome.landed) {
            ++landed;
            break;
          }
          if (kill.afterReplacement > 0 || attempt == 2) break;
          kill.after = std::chrono::microseconds(std::uniform_int_distribution<long long>(
              0, outcome.duration.count() * 9 / 10)(retry));
        }
      }
    });
  for (auto& t : workers) t.join();
  // Most kills fall while the road runs; one after the end proves nothing.
  EXPECT_GE(landed, static_cast<int>(kills.size()) / 2)
      << "of " << kills.size() << " kills; " << ref.versions.size() << " versions";
}

}  // namespace
