// The game in a real window under a virtual X server, audio on OpenAL's null driver: it draws
// what the headless run draws, pixel for pixel, and a tap through the window plays on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/checks.h"
#include "e2e/game_run.h"
#include "e2e/virtual_screen.h"

namespace {

using e2e::ErrorsAndWarnings;

// The screen is larger than the window, so that its far corner is off the window wherever
// the server (it has no window manager) puts it: a pointer there hovers over nothing.
constexpr int kScreenWidth = 1600, kScreenHeight = 900;
constexpr e2e::Point kLevel1{208, 360};  // «Рівень 1» on the home screen

const std::vector<std::string> kSize = {"--size", "1280x720"};

// A windowed launch on that screen: SDL's software renderer (the accelerated one blends and
// scales unlike the headless target), OpenAL's null driver. In the sanitizer build the leak
// check is off for it: the X and D-Bus client libraries that SDL's video opens keep
// allocations to the end that are none of the game's (its own are checked by every headless
// run of the same screens).
e2e::Launch Windowed(const e2e::VirtualScreen& screen, e2e::Launch launch) {
  launch.headless = false;
  launch.env = screen.Env();
  launch.env.emplace_back("SDL_RENDER_DRIVER", "software");
  launch.env.emplace_back("ALSOFT_DRIVERS", "null");
  launch.env.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
  return launch;
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.Started()) << screen.Error();
    ASSERT_TRUE(screen.MovePointer(kScreenWidth - 1, kScreenHeight - 1));
  }
  e2e::VirtualScreen screen{kScreenWidth, kScreenHeight};
};

TEST_F(Window, DrawsTheSamePictureAsTheHeadlessRun) {
  const e2e::Launch boot{.args = kSize, .frames = 60, .screenshot = true};
  e2e::Game headlessGame, windowedGame;  // each on a fresh folder
  auto headless = headlessGame.Run(boot);
  auto windowed = windowedGame.Run(Windowed(screen, boot));
  ASSERT_EQ(headless.exitCode, 0) << headless.output;
  ASSERT_EQ(windowed.exitCode, 0) << windowed.output;
  EXPECT_TRUE(ErrorsAndWarnings(windowed).empty()) << windowed.output;
  EXPECT_FALSE(windowed.Analytics("scene_open").empty()) << windowed.output;

  const auto& a = headless.Shot();
  const auto& b = windowed.Shot();
  ASSERT_EQ(a.Width(), 1280);
  ASSERT_EQ(a.Height(), 720);
  ASSERT_EQ(b.Width(), a.Width());
  ASSERT_EQ(b.Height(), a.Height());
  EXPECT_EQ(e2e::Differing(a, b), 0) << "first at " << e2e::FirstDifference(a, b);
}

TEST_F(Window, ATapOnLevel1OpensIt) {
  e2e::Game game;
  auto r = game.Run(Windowed(
      screen, {.args = kSize,
               .frames = 40,
               .input = {{e2e::TapAt(10, kLevel1)}}}));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(ErrorsAndWarnings(r).empty()) << r.output;
  const auto clicks = r.Analytics("home_level_click");
  ASSERT_EQ(clicks.size(), 1u) << r.output;
  EXPECT_EQ(e2e::Field(clicks[0], "target_scene"), "Level1");
  int level1Opens = 0;
  for (const auto& open : r.Analytics("scene_open"))
    if (e2e::Field(open, "scene") == "Level1") ++level1Opens;
  EXPECT_EQ(level1Opens, 2) << r.output;  // the level button's line and the level's own
}

}  // namespace
