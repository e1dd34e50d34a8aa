/*
 * Checks the two text parsers behind a run, for the command line and for the input script, without
 * starting the game. Each is given its text in memory and its result is read back through the
 * public interface. Good input is checked for the values it yields, bad input for being refused
 * with a reason. In the script tests good and bad lines are mixed, to show that a bad line costs
 * only itself.
 */
#include <gtest/gtest.h>

#include "app/run/command_line.h"
#include "app/run/input_script.h"

namespace app {
namespace {

TEST(CommandLine, ReadsEveryOptionAndRefusesBadOnes) {
  std::string error;
  auto o = ParseCommandLine({"--headless", "--frames", "10", "--scene", "HomeScene", "--data-dir",
                             "/tmp/d", "--assets", "a", "--screenshot", "s.png", "--input", "i",
                             "--seed", "7", "--size", "800x600", "--draw-every-frame"},
                            &error);
  // An assertion rather than an expectation, because the lines below dereference the optional.
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(*o->frames, 10);
  EXPECT_EQ(o->scene, "HomeScene");
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_EQ(*o->seed, 7u);
  EXPECT_EQ(o->width, 800);
  EXPECT_EQ(o->height, 600);
  EXPECT_TRUE(o->drawEveryFrame);
  EXPECT_FALSE(ParseCommandLine({"--headless"}, &error)->drawEveryFrame);

  // The cases reach different refusals: a missing value, a negative count, text that is no number,
  // a size without its x, a zero width and an unknown option.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "-1"}, {"--frames", "ten"}, {"--size", "800"},
      {"--size", "0x600"}, {"--seed", "x"}, {"--wat"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
    EXPECT_FALSE(ParseCommandLine(args, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(InputScript, TurnsLinesIntoEventsByFrame) {
  std::vector<std::string> problems;
  auto s = InputScript::Parse(
      "# a comment\n"
      "{\"frame\": 2, \"tap\": [10, 20]}\n"
      "\n"
      "{\"frame\": 5, \"drag\": {\"from\": [0, 0], \"to\": [30, 0], \"frames\": 3}}\n"
      "{\"frame\": 5, \"key\": \"W\", \"down\": true}\n"
      "{\"frame\": 6, \"pause\": true}\n"
      "{\"frame\": 20, \"quit\": true}\n"
      "{\"frame\": -1, \"tap\": [1, 1]}\n"
      "{\"frame\": 3, \"tap\": \"here\"}\n"
      "not json\n"
      "{\"frame\": 4, \"dance\": 1}\n",
      &problems);
  using K = ScriptEvent::Kind;
  ASSERT_NE(s.At(2), nullptr);
  EXPECT_EQ(s.At(2)->front().kind, K::Down);
  EXPECT_EQ(s.At(3)->front().kind, K::Up);  // a tap releases on the next frame
  ASSERT_EQ(s.At(5)->size(), 2u);           // the drag's press and the key
  // Frame 6 holds the drag's first move and then the pause, in script order. The drag covers 30
  // pixels in 3 moves, so x is 10 on frame 6 and 30 on frame 8, with the release on frame 9.
  EXPECT_EQ(s.At(6)->front().kind, K::Move);
  EXPECT_FLOAT_EQ(s.At(6)->front().x, 10);
  EXPECT_FLOAT_EQ(s.At(8)->front().x, 30);
  EXPECT_EQ(s.At(9)->front().kind, K::Up);
  EXPECT_EQ(s.At(20)->front().kind, K::Quit);
  EXPECT_EQ(s.LastFrame(), 20);
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0].rfind("line 8:", 0), 0u);
  EXPECT_EQ(problems[3].rfind("line 11:", 0), 0u);
}

// Screenshot lines are kept apart from the input: they add no event to their frame.
TEST(InputScript, KeepsScreenshotsByFrameAndFindsTheFirstQuit) {
  std::vector<std::string> problems;
  auto s = InputScript::Parse(
      "{\"frame\": 7, \"screenshot\": \"b.png\"}\n"
      "{\"frame\": 3, \"screenshot\": \"a.png\"}\n"
      "{\"frame\": 7, \"screenshot\": \"shots/c.png\"}\n"
      "{\"frame\": 9, \"quit\": true}\n"
      "{\"frame\": 4, \"quit\": true}\n"
      "{\"frame\": 5, \"screenshot\": \"\"}\n"
      "{\"frame\": 5, \"screenshot\": 12}\n",
      &problems);
  ASSERT_NE(s.ScreenshotsAt(7), nullptr);
  EXPECT_EQ(*s.ScreenshotsAt(7), (std::vector<std::string>{"b.png", "shots/c.png"}));
  EXPECT_EQ(*s.ScreenshotsAt(3), (std::vector<std::string>{"a.png"}));
  // Both lines for frame 5 are refused, and a frame without a valid entry gives null, not an empty
  // list.
  EXPECT_EQ(s.ScreenshotsAt(5), nullptr);
  EXPECT_EQ(s.At(3), nullptr);
  EXPECT_TRUE(s.HasScreenshots());
  // First means the lowest frame, not the first line: the quit at 9 is written before the one at
  // 4.
  EXPECT_EQ(s.FirstQuit(), 4);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "line 6: \"screenshot\" needs a file name");
  EXPECT_EQ(problems[1], "line 7: \"screenshot\" needs a file name");

  // The problem list is optional; null is accepted.
  auto none = InputScript::Parse("{\"frame\": 2, \"tap\": [1, 1]}\n", nullptr);
  EXPECT_FALSE(none.HasScreenshots());
  EXPECT_FALSE(none.FirstQuit());
}

}  // namespace
}  // namespace app
