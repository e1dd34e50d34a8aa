/*
 * Runs the game as a child process and turns what it leaves behind into a Result that tests can
 * query. Start writes the input script, builds the arguments and environment and forks; the
 * Process it returns holds the child's id, deadline and file paths until Wait reaps the child and
 * reads its output, save and screenshot. Log lines and analytics events are parsed from that
 * output. Runs of one Game have their own numbered files but share the data folder, so a later run
 * meets an earlier one's save. Data and asset changes meant for a run must come before its Start.
 */
#include "e2e/game_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "engine/platform/files.h"
#include "engine/serial/json_record.h"

namespace e2e {
namespace {

using engine::Json;
using engine::LogLevel;

// dump() without an indent gives a single line, with line breaks inside strings escaped, which
// keeps a script at one step per line.
Step Line(Json j) { return {j.dump()}; }
Json Point(float x, float y) { return Json::array({x, y}); }

// "INFO  text", "WARN  text", "ERROR text": the engine's own lines.
std::optional<LogLine> ParseLogLine(std::string_view line) {
  struct Prefix {
    std::string_view text;
    LogLevel level;
  };
  // Each prefix is padded to six characters, so "WARN  low" gives a Warning with the text "low".
  // Output without one of them is left out of the log but stays in Result::output.
  static constexpr Prefix kPrefixes[] = {
      {"INFO  ", LogLevel::Info}, {"WARN  ", LogLevel::Warning}, {"ERROR ", LogLevel::Error}};
  for (const auto& p : kPrefixes)
    if (line.starts_with(p.text)) return LogLine{p.level, std::string(line.substr(p.text.size()))};
  return std::nullopt;
}

std::vector<LogLine> ParseLog(std::string_view output) {
  std::vector<LogLine> lines;
  while (!output.empty()) {
    auto end = output.find('\n');
    std::string_view line = output.substr(0, end);
    if (auto parsed = ParseLogLine(line)) lines.push_back(std::move(*parsed));
    // A last line without a line break, as a killed game may leave, has been read by now. Going on
    // would add 1 to npos, which wraps to 0, and the loop would never end.
    if (end == std::string_view::npos) break;
    output.remove_prefix(end + 1);
  }
  return lines;
}

// A field starts at a word of letters, digits or '_' followed by '='.
bool FieldStartsAt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() &&
         (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
    ++i;
  return i > 0 && i < text.size() && text[i] == '=';
}

fs::path SourceAssets() { return fs::path(NMT_SOURCE_DIR) / "assets"; }

}  // namespace

// ---------------------------------------------------------------- the --input script

Step Tap(long long frame, float x, float y) { return Line({{"frame", frame}, {"tap", Point(x, y)}}); }
Step Down(long long frame, float x, float y) {
  return Line({{"frame", frame}, {"down", Point(x, y)}});
}
Step Up(long long frame, float x, float y) { return Line({{"frame", frame}, {"up", Point(x, y)}}); }
Step Drag(long long frame, std::pair<float, float> from, std::pair<float, float> to, int moves) {
  return Line({{"frame", frame},
               {"drag",
                {{"from", Point(from.first, from.second)},
                 {"to", Point(to.first, to.second)},
                 {"frames", moves}}}});
}
Step Key(long long frame, std::string_view name, bool down) {
  return Line({{"frame", frame}, {"key", name}, {"down", down}});
}
Step Stick(long long frame, float x, float y) {
  return Line({{"frame", frame}, {"move", Point(x, y)}});
}
Step Pause(long long frame, bool paused) { return Line({{"frame", frame}, {"pause", paused}}); }
Step Quit(long long frame) { return Line({{"frame", frame}, {"quit", true}}); }
Step Screenshot(long long frame, std::string_view file) {
  return Line({{"frame", frame}, {"screenshot", file}});
}
// Taken as given, with no check that it is JSON, so a script can also hold a comment or a
// malformed line.
Step RawLine(std::string line) { return {std::move(line)}; }

std::string Script(const std::vector<Step>& steps) {
  std::string text;
  for (const auto& s : steps) text += s.line + "\n";
  return text;
}

// ---------------------------------------------------------------- what a run left

std::optional<AnalyticsEvent> ParseAnalytics(std::string_view text) {
  constexpr std::string_view kTag = "[Analytics] ";
  if (!text.starts_with(kTag)) return std::nullopt;
  text.remove_prefix(kTag.size());
  AnalyticsEvent event;
  const auto bar = text.find(" | ");
  event.name = std::string(text.substr(0, bar));
  if (bar == std::string_view::npos) return event;
  std::string_view rest = text.substr(bar + 3);
  while (!rest.empty()) {
    // The value runs to the next ", " that starts a field.
    std::size_t end = 0;
    // A comma inside a value must not end it. In "title=Salt, pepper, score=5" the first ", " is
    // followed by "pepper,", which is no field, so the search steps past it; the second is
    // followed by "score=", so the title is "Salt, pepper".
    for (;;) {
      end = rest.find(", ", end);
      if (end == std::string_view::npos || FieldStartsAt(rest.substr(end + 2))) break;
      end += 2;
    }
    std::string_view field = rest.substr(0, end);
    // The first '=' splits, so later ones stay in the value: "a=b=c" gives "b=c". Without one the
    // whole piece becomes the key, with an empty value.
    const auto eq = field.find('=');
    event.fields.emplace_back(std::string(field.substr(0, eq)),
                              eq == std::string_view::npos ? std::string()
                                                           : std::string(field.substr(eq + 1)));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 2);
  }
  return event;
}

std::vector<std::string> Result::Lines(LogLevel level, std::string_view text) const {
  std::vector<std::string> out;
  for (const auto& l : log)
    if (l.level == level && l.text.find(text) != std::string::npos) out.push_back(l.text);
  return out;
}

std::vector<std::string> Result::Lines(std::string_view text) const {
  std::vector<std::string> out;
  for (const auto& l : log)
    if (l.text.find(text) != std::string::npos) out.push_back(l.text);
  return out;
}

std::vector<Fields> Result::Analytics(std::string_view event) const {
  std::vector<Fields> out;
  for (const auto& l : log)
    if (auto e = ParseAnalytics(l.text); e && e->name == event) out.push_back(e->fields);
  return out;
}

std::optional<Json> Result::Level(std::string_view scene) const {
  // The order matters: each test makes the next one valid, and the const operator[] must not be
  // asked for an absent key.
  if (!save || !save->is_object() || !save->contains("levels") || !(*save)["levels"].is_array())
    return std::nullopt;
  for (const auto& level : (*save)["levels"])
    if (level.is_object() && level.contains("sceneName") && level["sceneName"] == scene)
      return level;
  return std::nullopt;
}

const engine::testing::PngImage& Result::Shot() const {
  // A reference is returned, so the empty picture for the failure case has to outlive the call.
  static const engine::testing::PngImage kNone;
  if (screenshot) return *screenshot;
  ADD_FAILURE() << "no screenshot: " << screenshotError << "\n" << output;
  return kNone;
}

engine::testing::PngImage Result::ShotOf(std::string_view file) const {
  std::string error;
  if (auto shot = engine::testing::PngImage::Load(workDir / file, &error)) return std::move(*shot);
  ADD_FAILURE() << "no screenshot '" << file << "': " << error << "\n" << output;
  return {};
}

// ---------------------------------------------------------------- the process

Process::Process(Process&& other) noexcept
    : _pid(std::exchange(other._pid, -1)),
      _output(std::move(other._output)),
      _save(std::move(other._save)),
      _screenshot(std::move(other._screenshot)),
      _workDir(std::move(other._workDir)),
      _deadline(other._deadline) {}

Process::~Process() {
  // A moved-from or already waited-for Process has -1 here, and kill with -1 would signal every
  // process the user may reach. Otherwise the child is killed and reaped, so a test that never
  // calls Wait leaves no game running.
  if (_pid <= 0) return;
  ::kill(_pid, SIGKILL);
  ::waitpid(_pid, nullptr, 0);
}

void Process::Signal(int signal) const {
  if (_pid > 0) ::kill(_pid, signal);
}

Result Process::Wait() {
  Result r;
  r.workDir = _workDir;
  if (_pid <= 0) {
    r.output = "the game could not be started";
    return r;
  }
  int status = 0;
  for (;;) {
    struct rusage usage {};
    // WNOHANG returns 0 while the game runs, so the loop can watch the deadline; wait4 also gives
    // the child's peak memory, in kilobytes on Linux.
    pid_t done = ::wait4(_pid, &status, WNOHANG, &usage);
    if (done == _pid) r.peakResidentKb = usage.ru_maxrss;
    if (done == _pid) break;
    if (done < 0) {
      r.output = "waiting for the game failed";
      _pid = -1;
      return r;
    }
    // The flag makes the kill happen once. The loop then goes on until the killed child is reaped,
    // so its status and memory use are still recorded.
    if (std::chrono::steady_clock::now() >= _deadline && !r.timedOut) {
      r.timedOut = true;
      ::kill(_pid, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Once reaped, the id may be given to another process; clearing it keeps Signal and the
  // destructor from reaching that one.
  _pid = -1;
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);

  r.output = engine::files::ReadAll(_output).value_or("");
  // The leading line break closes a half-written line, and the text has no level prefix, so the
  // note does not become a log line.
  if (r.timedOut) r.output += "\n[e2e] the game ran past its time limit and was killed\n";
  r.log = ParseLog(r.output);
  // Whatever save is in the data folder now: this run's, or an earlier one if this run wrote none.
  if (auto text = engine::files::ReadAll(_save)) r.save = engine::ParseJson(*text);
  if (!_screenshot.empty()) r.screenshot = engine::testing::PngImage::Load(_screenshot, &r.screenshotError);
  return r;
}

// ---------------------------------------------------------------- the game

Game::Game() : _data(_folder / "data") { fs::create_directories(_data); }

void Game::WriteData(std::string_view name, std::string_view text) const {
  std::string error;
  if (!engine::files::WriteAll(_data / name, text, &error)) ADD_FAILURE() << error;
}

std::optional<std::string> Game::ReadData(std::string_view name) const {
  return engine::files::ReadAll(_data / name);
}

const fs::path& Game::OwnAssets() {
  // The first call copies the tree and later ones return it as it stands. Runs started before that
  // are given the source tree's assets, those after it the copy.
  if (_assets.empty()) {
    _assets = _folder / "assets";
    fs::copy(SourceAssets(), _assets, fs::copy_options::recursive);
  }
  return _assets;
}

// Run 2 has run2.log, run2.png and run2.input.jsonl, and with an empty suffix the working
// directory run2.
fs::path Game::RunFile(int run, std::string_view suffix) const {
  return _folder / ("run" + std::to_string(run) + std::string(suffix));
}

Result Game::Run(const Launch& launch) { return Start(launch).Wait(); }

Process Game::Start(const Launch& launch) {
  const int run = ++_runs;
  std::vector<std::string> args{NMT_GAME_EXE};
  if (launch.headless) args.push_back("--headless");
  args.insert(args.end(), {"--data-dir", _data.string(), "--assets",
                           (_assets.empty() ? SourceAssets() : _assets).string()});
  if (launch.frames) args.insert(args.end(), {"--frames", std::to_string(*launch.frames)});
  if (launch.seed) args.insert(args.end(), {"--seed", std::to_string(*launch.seed)});
  Process p;
  if (launch.input) {
    const fs::path script = RunFile(run, ".input.jsonl");
    std::string error;
    if (!engine::files::WriteAll(script, Script(*launch.input), &error)) ADD_FAILURE() << error;
    args.insert(args.end(), {"--input", script.string()});
  }
  if (launch.screenshot) {
    p._screenshot = RunFile(run, ".png");
    args.insert(args.end(), {"--screenshot", p._screenshot.string()});
  }
  args.insert(args.end(), launch.args.begin(), launch.args.end());
  p._output = RunFile(run, ".log");
  p._workDir = RunFile(run, "");
  std::error_code madeDir;
  fs::create_directories(p._workDir, madeDir);
  if (madeDir) ADD_FAILURE() << "cannot make " << p._workDir << ": " << madeDir.message();
  p._save = _data / "save.json";

  // The pointers go into the strings of `args`, so this must wait until the list is complete:
  // growing the vector can move its strings.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The environment is made before the fork: the child only execs.
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    // The '=' is part of the comparison, so overriding LANG drops "LANG=..." and leaves
    // "LANGUAGE=..." alone.
    const bool replaced = std::any_of(launch.env.begin(), launch.env.end(), [&](const auto& v) {
      return entry.starts_with(v.first + "=");
    });
    if (!replaced) environment.emplace_back(entry);
  }
  for (const auto& [name, value] : launch.env) environment.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  // Made before the fork, as the child of a process with several threads should not allocate
  // memory.
  const std::string output = p._output.string();
  const std::string workDir = p._workDir.string();
  // The limit counts from the start, not from the call to Wait.
  p._deadline = std::chrono::steady_clock::now() + launch.timeLimit;
  p._pid = ::fork();
  if (p._pid == 0) {
    int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips the test program's exit handlers and buffered output, which the child holds
    // copies of. Wait sees 126 for a failed setup and 127 for a failed exec as the exit code.
    if (fd < 0) ::_exit(126);
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
    if (::chdir(workDir.c_str()) != 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  // The Process is still returned; with -1 as its id, Wait gives a Result that says the game could
  // not be started.
  if (p._pid < 0) ADD_FAILURE() << "fork failed";
  return p;
}

}  // namespace e2e
