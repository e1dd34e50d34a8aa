#pragma once
// What the benchmarks that run the game's own scenes set up alike: the assets (the source
// tree's, or NMT_ASSETS), a data folder of their own, and the 1280 × 720 software target a
// headless run with a screenshot draws on.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/display.h"
#include "engine/world/frame_drawing.h"

namespace bench {

// NMT_ASSETS when set, else the source tree's assets.
inline std::filesystem::path AssetsRoot() {
  const char* assets = std::getenv("NMT_ASSETS");
  return assets ? std::filesystem::path(assets) : std::filesystem::path(NMT_SOURCE_DIR) / "assets";
}

// A folder in the temporary directory for this process: nmt-bench-<name>-<pid>.
inline std::filesystem::path TempFolder(std::string_view name) {
  return std::filesystem::temp_directory_path() /
         ("nmt-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
}

// Opens the offscreen 1280 × 720 display keeping its last frame (as for a screenshot) and the
// frame drawing on it.
inline void OpenScreen(engine::Display& display, std::optional<engine::FrameDrawing>& drawing) {
  display.Open({.width = 1280, .height = 720, .offscreen = true});
  display.SetKeepLastFrame(true);
  drawing.emplace(display);
}

}  // namespace bench
