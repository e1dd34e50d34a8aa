#pragma once
// End-to-end test kit: runs the real game (headless, or in a window: virtual_screen.h) and
// hands back what it left behind.
//
//   e2e::Game game;                                   // a fresh, empty data folder
//   game.WriteData("save.json", R"({"levels": []})"); // optional: seed save.json, prefs.json
//   e2e::Result r = game.Run({.args = {"--scene", "UiGallery", "--size", "1280x720"},
//                             .frames = 6,
//                             .input = {{e2e::Tap(2, 74, 432)}},
//                             .screenshot = true});
//   ASSERT_EQ(r.exitCode, 0) << r.output;
//   r.Lines(engine::LogLevel::Error);                 // error lines, or those with a text
//   r.Analytics("scene_open");                        // [{{"scene", "Boot"}, ...}, ...]
//   r.Level("Level1");                                // the save's record of a level
//   r.Shot().At(74, 432);  r.Shot().Average({52, 336, 96, 380});
//   // pictures of frames on the way: {"frame": 120, "screenshot": "door.png"} lines
//   r = game.Run({.frames = 200,
//                 .input = {{e2e::Tap(100, 640, 360), e2e::Screenshot(120, "door.png")}}});
//   r.ShotOf("door.png").At(640, 360);
//
// Every run gets --headless (unless Launch::headless is false), --data-dir (the game's
// folder), --assets (the source tree's, or OwnAssets()), --frames and --seed (Launch's,
// unless left out), then Launch::args, where an option given again wins (e.g. "--assets" of
// a copied tree). Each run of a Game keeps its own output, script and screenshots: it works
// in a folder of its own (Result::workDir), where the script's screenshots land; the data
// folder carries over from run to run. A headless run draws only the frames whose picture it
// writes (add "--draw-every-frame" to draw them all). Exit statuses: 0 a run that went as
// asked, 1 one that could not (its error line says why), 2 bad arguments.
// A module whose tests use the kit names it and NEEDS_GAME:
//   nmt_module(game_core_e2e DEPS e2e game_core NEEDS_GAME)
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/testing/temp_dir.h"
#include "engine/render/testing/png_image.h"
#include "engine/serial/fields.h"

namespace e2e {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- the --input script

// One line of an --input script. Points are screen pixels from the top-left corner.
struct Step {
  std::string line;
};
Step Tap(long long frame, float x, float y);  // press on the frame, release on the next
Step Down(long long frame, float x, float y);
Step Up(long long frame, float x, float y);
// Press at `from`, `moves` moves on the frames after it ending at `to`, then release.
Step Drag(long long frame, std::pair<float, float> from, std::pair<float, float> to,
          int moves = 10);
Step Key(long long frame, std::string_view name, bool down = true);
Step Stick(long long frame, float x, float y);
Step Pause(long long frame, bool paused = true);
Step Quit(long long frame);
// The picture of that frame (drawn after its input) written to `file`, relative to the run's
// working folder; a frame the run does not reach writes nothing.
Step Screenshot(long long frame, std::string_view file);
Step RawLine(std::string line);  // any text, for scripts with mistakes in them
std::string Script(const std::vector<Step>& steps);

// ---------------------------------------------------------------- a run

struct Launch {
  std::vector<std::string> args{};         // appended after the kit's own arguments
  std::optional<long long> frames = 10;    // --frames; nullopt runs until the game quits
  std::optional<std::vector<Step>> input{};  // written to a file of the run, passed as --input
  bool screenshot = false;                 // --screenshot to a file of the run, read back
  std::optional<std::uint64_t> seed = 1;   // --seed, so runs repeat
  std::chrono::milliseconds timeLimit{60'000};  // then the game is killed (Result::timedOut)
  bool headless = true;                    // false: no --headless, the game opens its window
  // Variables set in the game's environment on top of the test's own (e.g. DISPLAY).
  std::vector<std::pair<std::string, std::string>> env{};
};

struct LogLine {
  engine::LogLevel level = engine::LogLevel::Info;
  std::string text;  // the message after the level, with its " (context)" if it has one
};

// Analytics fields in the order the line gives them.
using Fields = std::vector<std::pair<std::string, std::string>>;
struct AnalyticsEvent {
  std::string name;
  Fields fields;
};
// "[Analytics] name | k=v, k2=v2" (a log line's text); nullopt for any other line. A value
// may hold ", " itself: a field starts only where a word and '=' follow.
std::optional<AnalyticsEvent> ParseAnalytics(std::string_view text);

struct Result {
  int exitCode = -1;  // -1 when a signal ended the game
  int signal = 0;     // the signal that ended it, 0 when it exited
  bool timedOut = false;
  // The game's peak resident size in kB (its getrusage; it counts from the fork, so the pages
  // of the test that started it are in it too: an upper bound).
  long peakResidentKb = 0;
  std::string output;        // standard output and error as written: print it on a failure
  std::vector<LogLine> log;  // the engine's lines in order (other libraries' stay in output)
  std::optional<engine::Json> save;  // save.json at the end; nullopt when missing or not JSON
  std::optional<engine::testing::PngImage> screenshot;  // when asked for and readable
  std::string screenshotError;
  fs::path workDir;  // the run's working folder: its script's screenshots are there

  // Texts of the lines of a level (that contain `text`, when given), in order.
  std::vector<std::string> Lines(engine::LogLevel level, std::string_view text = {}) const;
  // Texts of the lines of any level that contain `text`.
  std::vector<std::string> Lines(std::string_view text) const;
  bool Logged(std::string_view text) const { return !Lines(text).empty(); }
  // The fields of every analytics line of the event, in order.
  std::vector<Fields> Analytics(std::string_view event) const;
  // The save's record of the level of that scene ("levels" entry by "sceneName").
  std::optional<engine::Json> Level(std::string_view scene) const;
  // The screenshot; a test fails (and gets an empty picture) when there is none.
  const engine::testing::PngImage& Shot() const;
  // A screenshot of the script (Screenshot(frame, file)), read from the working folder; a
  // test fails (and gets an empty picture) when it is missing or unreadable.
  engine::testing::PngImage ShotOf(std::string_view file) const;
};

// A game started and not yet waited for: for tests that signal it mid-run.
class Process {
 public:
  Process(Process&& other) noexcept;
  Process& operator=(Process&&) = delete;
  Process(const Process&) = delete;
  ~Process();  // kills and reaps a game not waited for

  pid_t Pid() const { return _pid; }
  bool Started() const { return _pid > 0; }
  void Signal(int signal) const;
  // Waits for the end (killing the game at the time limit) and reads what it left.
  Result Wait();

 private:
  friend class Game;
  Process() = default;

  pid_t _pid = -1;
  fs::path _output, _save, _screenshot, _workDir;
  std::chrono::steady_clock::time_point _deadline;
};

class Game {
 public:
  Game();

  const fs::path& DataDir() const { return _data; }
  const fs::path& Folder() const { return _folder.Path(); }
  // A file of the data folder, before a run or after one.
  void WriteData(std::string_view name, std::string_view text) const;
  std::optional<std::string> ReadData(std::string_view name) const;
  // A copy of the source tree's assets in the game's folder, made on the first call, that
  // this game's later runs use: for tests that add or break content files.
  const fs::path& OwnAssets();

  Result Run(const Launch& launch = {});
  Process Start(const Launch& launch = {});

 private:
  fs::path RunFile(int run, std::string_view suffix) const;

  engine::testing::TempDir _folder;
  fs::path _data;
  fs::path _assets;
  int _runs = 0;
};

}  // namespace e2e
