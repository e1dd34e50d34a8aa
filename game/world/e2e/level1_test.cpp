// The real executable on Level1 and the playground: a clean start, the walk with the
// following camera, the whole road to the crystal and the way home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/checks.h"
#include "e2e/game_run.h"

namespace {

using engine::LogLevel;
using engine::testing::PngImage;
using e2e::Differing;  // pixels of one in every 4 x 4 here
using e2e::ExpectCleanExit;

e2e::Launch Level(long long frames, std::vector<e2e::Step> input = {}) {
  e2e::Launch l;
  l.args = {"--scene", "Level1", "--seed", "7"};
  l.frames = frames;
  if (!input.empty()) l.input = std::move(input);
  l.screenshot = true;
  return l;
}

// The arrow key held from frame 5: the player walks right, past the flower bed, falls into
// the gap and comes back until the bee's bridge is there, crosses, takes the portal up onto
// the plateau and walks to its end, where the camera shows the crystal.
constexpr long long kOnThePlateau = 1000;
constexpr float kCrystalX = 848, kCrystalY = 151;  // on a 1280 x 720 screen, the camera at rest
constexpr float kToMapX = 640, kToMapY = 464;      // the popup's button

TEST(Level1, OpensCleanAndTheWalkingPlayerAndItsCameraChangeThePicture) {
  e2e::Game game;
  const auto start = game.Run(Level(5));
  ExpectCleanExit(start);
  EXPECT_EQ(start.Analytics("scene_open"),
            (std::vector<e2e::Fields>{{{"scene", "Level1"}, {"entry_point", "unknown"}}}));
  const auto still = game.Run(Level(155));
  ExpectCleanExit(still);
  const auto walked = game.Run(Level(155, {e2e::Key(5, "Right")}));
  ExpectCleanExit(walked);
  ASSERT_EQ(walked.Shot().Width(), start.Shot().Width());
  const int pixels = (walked.Shot().Width() / 4) * (walked.Shot().Height() / 4);
  EXPECT_GT(Differing(walked.Shot(), start.Shot(), 4), pixels / 10);
  // Clouds drift in every run; below them (the lower half: the ground, the trees, the people)
  // the walk and the camera that follows it change far more than standing still does.
  const int half = walked.Shot().Height() / 2;
  EXPECT_GT(Differing(walked.Shot(), still.Shot(), 4, half), pixels / 10);
  EXPECT_GT(Differing(walked.Shot(), still.Shot(), 4, half),
            3 * Differing(still.Shot(), start.Shot(), 4, half));
}

std::vector<e2e::Step> ToTheCrystal() {
  return {e2e::Key(5, "Right"), e2e::Key(kOnThePlateau, "Right", false),
          e2e::Tap(kOnThePlateau + 10, kCrystalX, kCrystalY)};
}

TEST(Level1, TheRoadToTheCrystalEndsOnThePopupWithTheWinSaved) {
  e2e::Game game;
  const auto r = game.Run(Level(kOnThePlateau + 120, ToTheCrystal()));
  ExpectCleanExit(r);
  const auto level = r.Level("Level1");
  ASSERT_TRUE(level) << r.output;
  EXPECT_EQ((*level)["crystalCollected"], true);
  EXPECT_EQ((*level)["crystalId"], 0);
  ASSERT_TRUE(r.save);
  EXPECT_EQ((*r.save)["lastCompletedScene"], "Level1");
  EXPECT_EQ((*r.save)["lastCompletedCrystalId"], 0);

  // The popup: its light panel in the middle, the dimmed world around it, and the HUD's
  // crystal slot now coloured (more blue than red).
  const auto panel = r.Shot().Average({340, 400, 370, 415});
  EXPECT_GT(panel.r, 200);
  EXPECT_GT(panel.g, 200);
  const auto corner = r.Shot().Average({1100, 600, 1280, 720});
  EXPECT_LT(corner.r + corner.g + corner.b, 3 * 120);
  const auto slot = r.Shot().Average({50, 50, 100, 100});
  EXPECT_GT(slot.b, slot.r + 20);
}

TEST(Level1, ThePopupsButtonLeadsHome) {
  e2e::Game game;
  auto steps = ToTheCrystal();
  steps.push_back(e2e::Tap(kOnThePlateau + 120, kToMapX, kToMapY));
  const auto r = game.Run(Level(kOnThePlateau + 130, steps));
  ExpectCleanExit(r);
  EXPECT_EQ(r.Analytics("scene_open"),
            (std::vector<e2e::Fields>{{{"scene", "Level1"}, {"entry_point", "unknown"}},
                                      {{"scene", "HomeScene"}, {"entry_point", "unknown"}}}))
      << r.output;
}

// The player's red shirt, as drawn: how much of it the screen shows above the ground line.
int ShirtPixels(const PngImage& shot) {
  return shot.Count({0, 0, shot.Width(), 540}, e2e::Near{{217, 67, 59, 255}, 8});
}

TEST(Level1, ATapOnOlenaShowsHerBubble) {
  e2e::Game game;
  // Olena stands just left of the middle at the start; her words appear above her.
  const auto r = game.Run(Level(40, {e2e::Tap(10, 576, 475)}));
  ExpectCleanExit(r);
  const auto bubble = r.Shot().Average({380, 250, 420, 270});
  EXPECT_GT(bubble.r + bubble.g + bubble.b, 3 * 245) << bubble;
  const auto before = game.Run(Level(40));
  const auto sky = before.Shot().Average({380, 250, 420, 270});
  EXPECT_LT(sky.r + sky.g + sky.b, 3 * 240) << sky;
}

TEST(Level1, WithoutTheBridgeAWalkIntoTheGapFallsAndComesBack) {
  e2e::Game game;
  // The same level with the bee's stop showing only the hint, never the bridge.
  e2e::ReplaceInAsset(game, "Scenes/Level1.json", R"("enableOnStop": [{ "ref": "bridge" }, { "ref": "hint" }])",
        R"("enableOnStop": [{ "ref": "hint" }])");

  const auto r = game.Run(Level(kOnThePlateau + 120, ToTheCrystal()));
  ExpectCleanExit(r);
  // Still on the screen after many falls (each one puts the player back before the gap) ...
  EXPECT_GT(ShirtPixels(r.Shot()), 200);
  // ... and never across: the crystal was not where the tap landed.
  const auto saved = r.Level("Level1");
  EXPECT_TRUE(!saved || (*saved)["crystalCollected"] == false) << r.output;
}

TEST(Level1, AnAuthorsMistakesGiveTheirLinesAndTheLevelStillPlays) {
  e2e::Game game;
  e2e::ReplaceInAsset(game, "Scenes/Level1.json", R"("bubblePrefab": "Templates/World/Bubble")",
        R"("bubblePrefab": "Templates/World/NoSuchBubble")");
  e2e::ReplaceInAsset(game, "Scenes/Level1.json", R"("type": "SimpleAnimBrain", "mode": "Idle")",
        R"("type": "SimpleAnimBrain", "mode": "Idle", "idleState": "Idle Blinkin")");
  const auto r = game.Run(Level(40, {e2e::Tap(10, 576, 475)}));  // Olena, with no bubble to show
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.Lines(LogLevel::Error, "Templates/World/NoSuchBubble").size(), 1u) << r.output;
  EXPECT_EQ(r.Lines(LogLevel::Error, "[BubbleManager] bubblePrefab").size(), 1u) << r.output;
  EXPECT_EQ(r.Lines(LogLevel::Warning, "'Idle Blinkin'").size(), 1u) << r.output;
  EXPECT_EQ(r.Lines(LogLevel::Error).size(), 2u) << r.output;
  EXPECT_EQ(r.Analytics("scene_open").size(), 1u);
  const auto sky = r.Shot().Average({380, 250, 420, 270});
  EXPECT_LT(sky.r + sky.g + sky.b, 3 * 240) << sky;  // no bubble
}

TEST(Playground, OpensCleanAndTheArrowMovesItsCamera) {
  e2e::Game game;
  e2e::Launch still;
  still.args = {"--scene", "Playground", "--seed", "7"};
  still.frames = 90;
  still.screenshot = true;
  const auto a = game.Run(still);
  ExpectCleanExit(a);
  e2e::Launch moved = still;
  moved.input = std::vector<e2e::Step>{e2e::Key(5, "Right")};
  const auto b = game.Run(moved);
  ExpectCleanExit(b);
  const int pixels = (a.Shot().Width() / 4) * (a.Shot().Height() / 4);
  EXPECT_GT(Differing(a.Shot(), b.Shot(), 4), pixels / 50);
}

}  // namespace
