#pragma once
// A virtual X server of the test's own, for runs of the game in a real window.
//
//   e2e::VirtualScreen screen(1600, 900);
//   ASSERT_TRUE(screen.Started()) << screen.Error();   // Xvfb or xauth missing: a failure
//   screen.MovePointer(1599, 899);                     // xdotool
//   game.Run({..., .headless = false, .env = screen.Env()});
//
// The server listens on its own display number, on the local socket only, and takes only
// clients that hold its cookie (an authority file in its own folder). It does not reset when
// its last client goes (a reset puts the pointer back at the centre). It is stopped when the
// object goes.
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/testing/temp_dir.h"

namespace e2e {

class VirtualScreen {
 public:
  VirtualScreen(int width, int height);
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;
  ~VirtualScreen();

  bool Started() const { return _server > 0; }
  const std::string& Error() const { return _error; }
  const std::string& Display() const { return _display; }  // ":N"
  // DISPLAY and XAUTHORITY, for Launch::env.
  std::vector<std::pair<std::string, std::string>> Env() const;

  // Runs a program (looked up on PATH) against this screen; its exit status, -1 when it could
  // not be run, and what it printed.
  int RunTool(const std::vector<std::string>& args, std::string* output = nullptr) const;
  bool MovePointer(int x, int y) const;

 private:
  engine::testing::TempDir _folder;
  std::string _authority;
  std::string _display;
  std::string _error;
  pid_t _server = -1;
};

}  // namespace e2e
