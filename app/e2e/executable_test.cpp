// The real executable, run headless: its options, its exit status and scripted input.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "e2e/checks.h"
#include "e2e/game_run.h"

namespace {

using engine::LogLevel;
using engine::testing::PixelBox;
using engine::testing::Rgba;

TEST(Executable, HeadlessRunStopsAfterTheFramesAndWritesAScreenshot) {
  e2e::Game game;
  auto r = game.Run({.frames = 3, .screenshot = true});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.screenshot) << r.screenshotError << "\n" << r.output;
  EXPECT_EQ(r.Shot().Width(), 1280);
  EXPECT_EQ(r.Shot().Height(), 720);
}

// Pixels of the box whose green stands out: the tick of a toggle that is on.
int GreenPixels(const e2e::Result& r, const PixelBox& box) {
  return r.Shot().Count(box, [](Rgba p) { return p.g > p.r + 40 && p.g > p.b + 20; });
}

TEST(Executable, ScriptedTapReachesTheInterface) {
  // The gallery's two toggles form a group: the first is on, and a tap on the second turns it
  // on instead.
  e2e::Game game;
  const e2e::Launch gallery{.args = {"--scene", "UiGallery", "--size", "1280x720"},
                            .frames = 6,
                            .screenshot = true};
  auto before = game.Run(gallery);
  e2e::Launch tapped = gallery;
  tapped.input = {e2e::Tap(2, 74, 444)};
  auto after = game.Run(tapped);
  ASSERT_EQ(before.exitCode, 0) << before.output;
  ASSERT_EQ(after.exitCode, 0) << after.output;
  const PixelBox first{52, 340, 96, 384}, second{52, 422, 96, 466};
  EXPECT_GT(GreenPixels(before, first), 20);
  EXPECT_EQ(GreenPixels(before, second), 0);
  EXPECT_EQ(GreenPixels(after, first), 0);
  EXPECT_GT(GreenPixels(after, second), 20);
}

TEST(Executable, BadArgumentsAndABadLineOfTheInputScriptAreReported) {
  e2e::Game game;
  auto r = game.Run({.args = {"--frames", "lots"}, .frames = std::nullopt});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("--frames"), std::string::npos) << r.output;

  // A line the script cannot use is a warning; the good lines still run (the quit ends it).
  r = game.Run({.frames = 100,
                .input = {{e2e::RawLine(R"({"frame": 1, "tap": 5})"), e2e::Quit(2)}}});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.Lines(LogLevel::Warning, "[App] Input script line 1").size(), 1u) << r.output;
  EXPECT_EQ(r.Analytics("scene_exit").size(), 1u) << r.output;
}

// What the run was asked to do it cannot do: the error line, then a failing status, and no
// frames run without it.
TEST(Executable, AFirstSceneOrAnInputScriptThatCannotBeReadStopsTheRunWithAFailure) {
  e2e::Game game;
  e2e::WriteAsset(game, "Scenes/Torn.json", R"({"objects": [)");
  e2e::WriteAsset(game, "Scenes/Unlisted.json", R"({"objects": [{"name": "Alone"}]})");
  auto run = [&](std::vector<std::string> args) {
    return game.Run({.args = args, .frames = 5, .screenshot = true});
  };

  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--scene", "Nowhere"}, "[App] The first scene could not be loaded: 'Nowhere'"},
      {{"--scene", "Torn"}, "[App] The first scene could not be loaded: 'Torn'"},
      {{"--scene", "../Scenes/HomeScene"}, "could not be loaded: '../Scenes/HomeScene'"},
      {{"--input", (game.Folder() / "none.jsonl").string()}, "[App] Input script not readable"},
      {{"--input", game.Folder().string()}, "[App] Input script not readable"},
  };
  for (const auto& c : cases) {
    auto r = run(c.args);
    EXPECT_EQ(r.exitCode, 1) << c.error << "\n" << r.output;
    ASSERT_FALSE(r.Lines(LogLevel::Error).empty()) << r.output;
    EXPECT_NE(r.Lines(LogLevel::Error).back().find(c.error), std::string::npos) << r.output;
    EXPECT_TRUE(r.Analytics("scene_open").empty()) << r.output;
    EXPECT_FALSE(r.screenshot) << c.error;
  }

  // A scene file the build list does not name still loads.
  auto r = run({"--scene", "Unlisted"});
  e2e::ExpectCleanExit(r);
  EXPECT_TRUE(r.screenshot) << r.output;
}

std::vector<std::string> LogTexts(const e2e::Result& r) {
  std::vector<std::string> out;
  for (const auto& l : r.log) out.push_back(std::string(engine::ToString(l.level)) + " " + l.text);
  return out;
}

// A headless run draws only the frames whose picture it writes. Drawing must change nothing
// else: the start of the road (home, the settings, Level1, a lamp quiz with its shuffled bank,
// a reward's flight) with pictures on the way writes the same log, save and settings as the
// same run drawing every frame, and the same pictures.
TEST(Executable, DrawingOnlyTheFramesItWritesChangesNothingElse) {
  auto script = e2e::ReadScript(std::string(NMT_SOURCE_DIR) + "/app/road/playthrough.input");
  for (long long frame : {45, 70, 190}) {
    script.push_back(e2e::Screenshot(frame, "frame" + std::to_string(frame) + ".png"));
  }
  const e2e::Launch launch{.args = {"--size", "1280x720"},
                           .frames = 260,
                           .input = script,
                           .screenshot = true,
                           .timeLimit = std::chrono::milliseconds(300'000)};
  e2e::Game fewGame, everyGame;
  auto few = fewGame.Run(launch);
  e2e::Launch every = launch;
  every.args.push_back("--draw-every-frame");
  auto all = everyGame.Run(every);
  ASSERT_EQ(few.exitCode, 0) << few.output;
  ASSERT_EQ(all.exitCode, 0) << all.output;
  e2e::ExpectCleanLog(few);

  EXPECT_EQ(LogTexts(few), LogTexts(all));
  ASSERT_FALSE(few.Analytics("lamp_open").empty()) << "the run no longer reaches a lamp quiz";
  EXPECT_EQ(fewGame.ReadData("save.json"), everyGame.ReadData("save.json"));
  EXPECT_EQ(fewGame.ReadData("prefs.json"), everyGame.ReadData("prefs.json"));
  for (const char* file : {"frame45.png", "frame70.png", "frame190.png"}) {
    EXPECT_EQ(e2e::Differing(few.ShotOf(file), all.ShotOf(file)), 0) << file;
  }
  EXPECT_EQ(e2e::Differing(few.Shot(), all.Shot()), 0) << "the last frame";
  // Pictures of different frames differ: each is its own frame's.
  EXPECT_GT(e2e::Differing(few.ShotOf("frame45.png"), few.ShotOf("frame70.png")), 10000);
}

TEST(Executable, TerminationSignalGoesThroughTheQuitPath) {
  using namespace std::chrono_literals;
  e2e::Game game;
  e2e::Process p = game.Start({.frames = std::nullopt});
  ASSERT_TRUE(p.Started());
  // The signal must come once the game runs its frames, not while it still starts up (a slow
  // start under the sanitizers and a loaded machine took more than a fixed wait): the save it
  // makes on a fresh folder tells.
  const auto started = std::chrono::steady_clock::now();
  while (!game.ReadData("save.json") && std::chrono::steady_clock::now() - started < 20s)
    std::this_thread::sleep_for(10ms);
  std::this_thread::sleep_for(100ms);
  p.Signal(SIGTERM);
  auto r = p.Wait();
  EXPECT_EQ(r.signal, 0) << r.output;
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The quit path: every live component hears it (the scene's exit is logged as a quit).
  const auto exits = r.Analytics("scene_exit");
  ASSERT_EQ(exits.size(), 1u) << r.output;
  EXPECT_EQ(exits[0], (e2e::Fields{{"scene", "HomeScene"}, {"reason", "app_quit"}})) << r.output;
}

}  // namespace
