#include <cstdio>
#include <string>
#include <vector>

#include "app/run/application.h"
#include "app/run/command_line.h"

namespace {

// Through the C library's streams: <iostream>'s static set-up would cost every start.
void Print(std::FILE* to, const std::string& text) { std::fwrite(text.data(), 1, text.size(), to); }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseCommandLine(args, &error);
  if (!options) {
    Print(stderr, "nmt-game: " + error + "\n" + app::Usage());
    return 2;
  }
  if (options->help) {
    Print(stdout, app::Usage());
    return 0;
  }
  return app::RunApplication(*options);
}
