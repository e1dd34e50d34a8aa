/*
 * Starts an Xvfb server on a spare display number and lets programs reach it through environment
 * variables. The constructor makes a cookie, stores it with xauth, forks the server and waits on a
 * pipe for its ready message, trying further numbers when one fails. A positive _server marks
 * success, and _display is filled in at that same moment, so the xauth calls before it run without
 * a display of this object. Tools and the server share one fork-and-exec path, and the destructor
 * stops and reaps the server.
 */
#include "e2e/virtual_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <thread>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// 16 bytes from the system's random source, as hex: the server's cookie.
std::string Cookie() {
  unsigned char bytes[16] = {};
  if (FILE* f = std::fopen("/dev/urandom", "rb")) {
    const std::size_t got = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    // A short read gives an empty string, which the constructor takes as failure, so no server
    // starts with a partly zero cookie.
    if (got != sizeof bytes) return {};
  } else {
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    // High half first: byte 0xA7 becomes "a7", so 16 bytes give 32 digits.
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// The test's environment with these variables set over it.
std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>>& set) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    // The "=" is part of the match, so setting DISPLAY drops "DISPLAY=:0" but keeps a variable
    // whose name merely begins with DISPLAY. Dropping the inherited entry avoids two values for
    // one name.
    if (std::none_of(set.begin(), set.end(),
                     [&](const auto& v) { return entry.starts_with(v.first + "="); }))
      out.emplace_back(entry);
  }
  for (const auto& [name, value] : set) out.push_back(name + "=" + value);
  return out;
}

// The result points into `strings`, which must stay alive and unchanged while it is used. The
// closing null is the end mark exec needs.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Starts a program found on PATH with its output to `outFd` (or /dev/null when -1) and, when
// `keepFd` is not -1, that descriptor left open in it. Everything is made before the fork.
pid_t Spawn(std::vector<std::string> args, std::vector<std::string> env, int outFd,
            int keepFd = -1) {
  auto argv = Pointers(args);
  auto envp = Pointers(env);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // dup2 copies do not inherit close-on-exec, so a log opened with O_CLOEXEC still serves as the
    // program's output.
    int out = outFd >= 0 ? outFd : ::open("/dev/null", O_WRONLY);
    if (out >= 0) {
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
    }
    // Clears close-on-exec in the child's copy alone; the parent's descriptor keeps its flag. If
    // exec then fails, the child leaves with 127, the status callers read as "not installed".
    if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

// Gives -1 for a failed fork, a failed wait and a program ended by a signal alike. It blocks with
// no time limit.
int WaitFor(pid_t pid) {
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

VirtualScreen::VirtualScreen(int width, int height)
    : _authority((_folder / "Xauthority").string()) {
  const std::string cookie = Cookie();
  if (cookie.empty()) {
    _error = "no random source for the server's cookie";
    return;
  }
  const std::string screen =
      std::to_string(width) + "x" + std::to_string(height) + "x24";
  // Display numbers other runs are unlikely to take; a taken one makes the server stop at
  // once, and the next is tried.
  const int first = 100 + static_cast<int>(::getpid() % 400) * 2;
  for (int n = first; n < first + 40 && _server <= 0; ++n) {
    if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
    const std::string display = ":" + std::to_string(n);
    std::string said;
    // The cookie goes into the file before the server is started with -auth on that file.
    const int added = RunTool({"xauth", "-f", _authority, "add", display, ".", cookie}, &said);
    if (added != 0) {
      _error = added == 127 ? "xauth is not installed (tools/setup.sh installs it)"
                            : "xauth failed: " + said;
      return;
    }
    int ready[2];
    // Both ends close on exec, so the server keeps just the write end that Spawn reopens for it.
    if (::pipe2(ready, O_CLOEXEC) != 0) {
      _error = "no pipe";
      return;
    }
    const std::string log = (_folder / ("Xvfb" + std::to_string(n) + ".log")).string();
    const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t server =
        Spawn({"Xvfb", display, "-screen", "0", screen, "-nolisten", "tcp", "-noreset", "-auth", _authority,
               "-displayfd", std::to_string(ready[1])},
              Environment({}), logFd, ready[1]);
    // The parent must drop its write end: otherwise a server that dies would never cause
    // end-of-file on the pipe, and the wait would last the full 15 seconds.
    if (logFd >= 0) ::close(logFd);
    ::close(ready[1]);
    // The server writes its number to the pipe once it takes clients.
    std::string got;
    pollfd p{ready[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The number may arrive in pieces, so reading goes on until its newline. The 100 ms poll lets
    // the deadline be checked while the server is silent.
    while (got.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      if (::poll(&p, 1, 100) <= 0) continue;
      char buffer[32];
      const ssize_t r = ::read(ready[0], buffer, sizeof buffer);
      if (r <= 0) break;  // the server went without a word
      got.append(buffer, static_cast<std::size_t>(r));
    }
    ::close(ready[0]);
    if (got.find('\n') != std::string::npos) {
      _server = server;
      _display = display;
      _error.clear();
      break;
    }
    // The child is reaped before the next number is tried. One that had already exited keeps its
    // status despite the kill, so 127 can still be seen here; it ends the search, as another
    // number would not help.
    if (server > 0) {
      ::kill(server, SIGKILL);
      const int status = WaitFor(server);
      if (status == 127) {
        _error = "Xvfb is not installed (tools/setup.sh installs it)";
        return;
      }
    }
    _error = "Xvfb did not start on " + display;
  }
}

VirtualScreen::~VirtualScreen() {
  if (_server <= 0) return;
  ::kill(_server, SIGTERM);
  // SIGTERM gives the server a chance to remove its lock and socket files. After 5 seconds it is
  // killed, and either way it is reaped.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  while (::waitpid(_server, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(_server, SIGKILL);
      ::waitpid(_server, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::vector<std::pair<std::string, std::string>> VirtualScreen::Env() const {
  return {{"DISPLAY", _display}, {"XAUTHORITY", _authority}};
}

int VirtualScreen::RunTool(const std::vector<std::string>& args, std::string* output) const {
  // Output goes through a file rather than a pipe, so a tool that prints a lot cannot block while
  // it is being waited for. Each call truncates the same file, and it holds standard error too.
  const fs::path file = _folder / "tool.out";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::vector<std::pair<std::string, std::string>> env{{"XAUTHORITY", _authority}};
  if (!_display.empty()) env.emplace_back("DISPLAY", _display);
  const pid_t pid = Spawn(args, Environment(env), fd);
  if (fd >= 0) ::close(fd);
  const int status = WaitFor(pid);
  if (output) {
    output->clear();
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
      char buffer[512];
      std::size_t n = 0;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) output->append(buffer, n);
      std::fclose(f);
    }
  }
  return status;
}

bool VirtualScreen::MovePointer(int x, int y) const {
  return Started() &&
         RunTool({"xdotool", "mousemove", std::to_string(x), std::to_string(y)}) == 0;
}

}  // namespace e2e
