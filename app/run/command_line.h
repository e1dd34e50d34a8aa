#pragma once
// The executable's options:
//   nmt-game [--headless] [--frames N] [--scene NAME] [--data-dir DIR] [--assets DIR]
//            [--screenshot FILE.png] [--input FILE] [--seed N] [--size WxH]
//            [--draw-every-frame]
// A headless run draws only the frames whose picture it writes (--screenshot's last frame and
// the script's "screenshot" lines); --draw-every-frame makes it draw them all, as a window does.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::optional<long long> frames;
  std::string scene;
  std::string dataDir;
  std::string assetsDir;
  std::string screenshot;
  std::string inputFile;
  std::optional<std::uint64_t> seed;
  int width = 1280;
  int height = 720;
  bool drawEveryFrame = false;
  bool help = false;
};

// Parses the arguments (without the program name); nullopt and a reason on a bad one.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args,
                                        std::string* error);
std::string Usage();

}  // namespace app
