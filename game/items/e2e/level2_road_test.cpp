// Level2, the river bank, played on the real executable: it opens clean and stays clean; a walk
// into the river falls and comes back on the near bank; both lamps pay (the vocabulary quiz the
// rope, the NMT test the planks), the two make the little bridge, the bridge is mended, the
// far bank is walked and the crystal taken; each stage starts from the save the last one left,
// and a restart finds the bridge as built.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/checks.h"
#include "e2e/game_run.h"

namespace {

using engine::Json;
using e2e::ExpectCleanLog;
using e2e::Field;
using e2e::Strings;
using e2e::WorldState;
using engine::testing::PixelBox;
using engine::testing::Rgba;

std::vector<e2e::Step> Script(const char* name) {
  return e2e::ReadScript(std::string(NMT_SOURCE_DIR) + "/game/items/e2e/" + name);
}

e2e::Launch Level2(long long frames, std::vector<e2e::Step> input = {}, bool shot = true) {
  return {.args = {"--scene", "Level2", "--size", "1280x720"},
          .frames = frames,
          .input = std::move(input),
          .screenshot = shot,
          .seed = 7,
          .timeLimit = std::chrono::milliseconds(240'000)};
}

// The player's red shirt, the mended bridge's rope railing, the green of crystal 1 (also
// under the won level's dim backdrop).
int Shirt(const e2e::Result& r, PixelBox box) {
  return r.Shot().Count(box, e2e::Near{{217, 67, 59, 255}});
}
int Railing(const e2e::Result& r) {
  return r.Shot().Count({700, 470, 1200, 530}, e2e::Near{{217, 180, 122, 255}});
}
constexpr PixelBox kHudCrystal{50, 40, 102, 100};
int CrystalGreen(const e2e::Result& r) {
  return r.Shot().Count(kHudCrystal, [](Rgba c) { return c.g > 80 && c.g > c.r + 40 && c.g > c.b + 20; });
}

TEST(Level2Road, OpensCleanOnAFreshFolderAndStaysCleanFor600Frames) {
  for (long long frames : {30LL, 600LL}) {
    SCOPED_TRACE(frames);
    e2e::Game game;
    auto r = game.Run(Level2(frames));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectCleanLog(r);
    EXPECT_EQ(r.Analytics("scene_open"),
              (std::vector<e2e::Fields>{{{"scene", "Level2"}, {"entry_point", "unknown"}}}));
    // A real picture: the sky, the banks, the characters and the HUD, not a flat fill.
    EXPECT_GT(e2e::ColourCounts(r.Shot(), 4).size(), 200u);
    EXPECT_GT(Shirt(r, {250, 430, 330, 540}), 200) << "the player stands at the start";
  }
}

TEST(Level2Road, AWalkIntoTheRiverFallsAndComesBackOnTheNearBank) {
  e2e::Game game;
  const std::vector<e2e::Step> walk{e2e::Key(5, "Right"), e2e::Key(300, "Right", false)};
  // Over the river the player is still in the air, then falls into the water that hides it...
  auto falling = game.Run(Level2(320, walk));
  ASSERT_EQ(falling.exitCode, 0) << falling.output;
  EXPECT_EQ(Shirt(falling, {0, 0, 1280, 720}), 0) << "under the water";
  // ...and comes back at the near bank's edge, where it stands: never on the far bank.
  auto back = game.Run(Level2(420, walk));
  ASSERT_EQ(back.exitCode, 0) << back.output;
  ExpectCleanLog(back);
  EXPECT_GT(Shirt(back, {450, 430, 540, 540}), 200) << "on the near bank";
  EXPECT_EQ(Shirt(back, {560, 0, 1280, 720}), 0) << "nowhere over the river or beyond";
  EXPECT_FALSE(back.Level("Level2") && !(*back.Level("Level2"))["worldStateIds"].empty());
}

TEST(Level2Road, BothLampsPayTheKitMendsTheBridgeTheCrystalIsTakenAndARestartFindsItAsSaved) {
  e2e::Game game;

  // The lamps: the quiz passed and accepted, the NMT test finished and accepted, each lamp's
  // lines once and in order, both rewards in their slots, both lamps and the key score saved.
  auto lamps = game.Run(Level2(1400, Script("level2_lamps.input")));
  ASSERT_EQ(lamps.exitCode, 0) << lamps.output;
  ExpectCleanLog(lamps);
  EXPECT_EQ(e2e::AnalyticsOrder(lamps, {"lamp_open", "quiz_finished", "nmt_quiz_finished", "lamp_result",
                                         "lamp_reward_granted"}),
            (std::vector<std::string>{"lamp_open", "quiz_finished", "lamp_result", "lamp_reward_granted",
                                             "lamp_open", "nmt_quiz_finished", "lamp_result",
                                             "lamp_reward_granted"}));
  const auto results = lamps.Analytics("lamp_result");
  ASSERT_EQ(results.size(), 2u);
  for (const auto& [i, file, type] : {std::tuple{0, "level2_lamp", "Practice"}, std::tuple{1, "level2_nmt", "Key"}}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Field(results[i], "lamp_id"), std::to_string(i));
    EXPECT_EQ(Field(results[i], "quiz_file"), file);
    EXPECT_EQ(Field(results[i], "quiz_type"), type);
    EXPECT_EQ(Field(results[i], "score"), "200");
    EXPECT_EQ(Field(results[i], "passed"), "True");
  }
  const auto granted = lamps.Analytics("lamp_reward_granted");
  ASSERT_EQ(granted.size(), 2u);
  EXPECT_EQ(Field(granted[0], "reward_item"), "rope");
  EXPECT_EQ(Field(granted[1], "reward_item"), "planks");
  ASSERT_TRUE(lamps.Level("Level2")) << lamps.output;
  auto level = *lamps.Level("Level2");
  EXPECT_EQ(Strings(level["inventoryItemIds"]), (std::vector<std::string>{"rope", "planks"}));
  EXPECT_EQ(level["rewardedLampIds"], Json::parse("[0, 1]"));
  EXPECT_EQ(level["hasKeyScore"], true);
  EXPECT_EQ(level["keyScore"].get<double>(), 200.0);
  EXPECT_TRUE(WorldState(level).empty());
  const std::string afterLamps = *game.ReadData("save.json");

  // Restarted on that save: the planks onto the rope make the kit, and only the kit is kept.
  const auto bridge = Script("level2_bridge.input");
  auto combined = game.Run(Level2(50, bridge, false));
  ASSERT_EQ(combined.exitCode, 0) << combined.output;
  EXPECT_EQ(Strings((*combined.Level("Level2"))["inventoryItemIds"]), std::vector<std::string>{"bridge_kit"});

  // The kit on the broken bridge: the deck with its railing is there, the kit gone, the bridge
  // saved as built.
  game.WriteData("save.json", afterLamps);
  auto built = game.Run(Level2(360, bridge));
  ASSERT_EQ(built.exitCode, 0) << built.output;
  ExpectCleanLog(built);
  level = *built.Level("Level2");
  EXPECT_TRUE(level["inventoryItemIds"].empty());
  EXPECT_EQ(WorldState(level), (std::map<std::string, int>{{"bridge_1", 1}}));
  EXPECT_GT(Railing(built), 300) << "the mended bridge's railing";
  EXPECT_EQ(CrystalGreen(built), 0) << "the HUD's crystal is still grey";
  EXPECT_GT(Shirt(built, {0, 0, 1280, 720}), 200) << "the player waits on the near bank";

  // Across the bridge to the crystal: the level won, the crystal saved as the last one taken,
  // and its green in the HUD's slot.
  game.WriteData("save.json", afterLamps);
  auto won = game.Run(Level2(760, bridge));
  ASSERT_EQ(won.exitCode, 0) << won.output;
  ExpectCleanLog(won);
  level = *won.Level("Level2");
  EXPECT_EQ(level["crystalCollected"], true);
  EXPECT_EQ(level["crystalId"], 1);
  EXPECT_EQ((*won.save)["lastCompletedScene"], "Level2");
  EXPECT_EQ((*won.save)["lastCompletedCrystalId"], 1);
  EXPECT_EQ(WorldState(level), (std::map<std::string, int>{{"bridge_1", 1}}));
  EXPECT_GT(CrystalGreen(won), 500) << "crystal 1 in the HUD";

  // A restart on the won folder: the walk to the river finds the bridge built, and the record
  // is as it was.
  auto again = game.Run(Level2(300, {e2e::Key(5, "Right"), e2e::Key(233, "Right", false)}));
  ASSERT_EQ(again.exitCode, 0) << again.output;
  ExpectCleanLog(again);
  EXPECT_EQ(*again.Level("Level2"), level);
  EXPECT_GT(Railing(again), 300) << "the bridge as saved";
  EXPECT_TRUE(again.Analytics("lamp_open").empty());
}

}  // namespace
