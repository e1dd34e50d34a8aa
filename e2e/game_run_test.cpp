// The kit itself: what it reads out of a run of the real game.
#include "e2e/game_run.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

using engine::LogLevel;

TEST(E2eKit, AnalyticsLinesGiveTheirFieldsInOrder) {
  struct Case {
    const char* text;
    std::optional<AnalyticsEvent> event;
  };
  const Case cases[] = {
      {"[Analytics] scene_open | scene=Boot, entry_point=unknown",
       AnalyticsEvent{"scene_open", {{"scene", "Boot"}, {"entry_point", "unknown"}}}},
      {"[Analytics] app_start", AnalyticsEvent{"app_start", {}}},
      // A value with ", " in it stays whole: only a word and '=' start a field.
      {"[Analytics] answer | text=так, ні, score=1.5, empty=",
       AnalyticsEvent{"answer", {{"text", "так, ні"}, {"score", "1.5"}, {"empty", ""}}}},
      {"[SaveService] Load failed: x", std::nullopt},
      {"note [Analytics] a | b=c", std::nullopt},
  };
  for (const auto& c : cases) {
    auto e = ParseAnalytics(c.text);
    ASSERT_EQ(e.has_value(), c.event.has_value()) << c.text;
    if (!e) continue;
    EXPECT_EQ(e->name, c.event->name) << c.text;
    EXPECT_EQ(e->fields, c.event->fields) << c.text;
  }
}

TEST(E2eKit, AScriptIsOneJsonObjectALine) {
  EXPECT_EQ(Script({Tap(2, 74, 432.5f), Key(3, "Escape", false), Screenshot(4, "door.png"), Quit(9)}),
            "{\"frame\":2,\"tap\":[74.0,432.5]}\n"
            "{\"frame\":3,\"key\":\"Escape\",\"down\":false}\n"
            "{\"frame\":4,\"screenshot\":\"door.png\"}\n"
            "{\"frame\":9,\"quit\":true}\n");
}

// One run that leaves a line of each level, the save seeded with a level and a screenshot.
TEST(E2eKit, ARunGivesItsStatusLogLinesByLevelSaveAndScreenshot) {
  Game game;
  game.WriteData("save.json", R"({"levels": [{"sceneName": "Level2", "crystalId": 4}],
                                  "lastCompletedScene": "Level2", "lastCompletedCrystalId": 4})");
  auto r = game.Run({.args = {"--size", "320x200"},
                     .frames = 20,
                     .input = {{RawLine("not json"), Pause(1), Pause(2, false), Quit(3)}},
                     .screenshot = true});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.signal, 0);
  EXPECT_FALSE(r.timedOut);
  EXPECT_GT(r.peakResidentKb, 1024) << "a game that drew a frame holds more than a megabyte";
  EXPECT_EQ(r.Lines(LogLevel::Warning, "[App] Input script line 1").size(), 1u) << r.output;
  EXPECT_TRUE(r.Lines(LogLevel::Error).empty()) << r.output;
  EXPECT_FALSE(r.Lines(LogLevel::Info, "[Analytics] scene_open").empty()) << r.output;
  EXPECT_TRUE(r.Logged("[Analytics] scene_exit"));
  EXPECT_FALSE(r.Logged("no such line"));

  auto level = r.Level("Level2");
  ASSERT_TRUE(level) << r.output;
  EXPECT_EQ((*level)["crystalId"], 4);
  EXPECT_FALSE(r.Level("Level1"));

  EXPECT_EQ(r.Shot().Width(), 320);
  EXPECT_EQ(r.Shot().Height(), 200);
  EXPECT_EQ(r.Shot().At(10, 10).a, 255);
}

// A script's pictures land in the run's own folder: two runs of one game writing the same
// name keep one each.
TEST(E2eKit, EachRunKeepsTheScriptsPicturesInItsOwnFolder) {
  Game game;
  auto small = game.Run({.args = {"--size", "160x100"}, .frames = 3, .input = {{Screenshot(1, "a.png")}}});
  auto large = game.Run({.args = {"--size", "320x200"}, .frames = 3, .input = {{Screenshot(1, "a.png")}}});
  ASSERT_EQ(small.exitCode, 0) << small.output;
  ASSERT_EQ(large.exitCode, 0) << large.output;
  EXPECT_NE(small.workDir, large.workDir);
  EXPECT_EQ(small.ShotOf("a.png").Width(), 160);
  EXPECT_EQ(large.ShotOf("a.png").Width(), 320);
  EXPECT_FALSE(small.screenshot) << "no --screenshot was asked for";
}

TEST(E2eKit, AGameRunningPastItsTimeLimitIsKilled) {
  Game game;
  auto r = game.Run({.frames = std::nullopt, .timeLimit = std::chrono::milliseconds(200)});
  EXPECT_TRUE(r.timedOut);
  EXPECT_EQ(r.exitCode, -1);
  EXPECT_NE(r.signal, 0);
}

// A run that is not headless opens a window, in the environment the launch gives it: here a
// video driver that does not exist, so the window cannot open and the run says so.
TEST(E2eKit, AWindowedRunGetsTheLaunchsEnvironment) {
  Game game;
  auto r = game.Run({.frames = 2,
                     .headless = false,
                     .env = {{"SDL_VIDEODRIVER", "no_such_driver"}, {"ALSOFT_DRIVERS", "null"}}});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_FALSE(r.Lines(LogLevel::Error, "[App] No display").empty()) << r.output;
  // The same launch headless never looks at the video driver.
  r = game.Run({.frames = 2, .env = {{"SDL_VIDEODRIVER", "no_such_driver"}}});
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
}  // namespace e2e
