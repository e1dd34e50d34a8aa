// Level1 played on the real executable, from lamp "0" to the open door: the quiz passed, the
// reward seen flying and then in the save, the halves combined, the key dropped on the door,
// and a restart on the same data folder finding the world as saved.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "e2e/checks.h"
#include "e2e/game_run.h"

namespace {

using engine::Json;
using e2e::ExpectCleanLog;
using e2e::Field;
using e2e::Strings;
using e2e::WorldState;
using engine::testing::Rgba;

constexpr long long kMidFlight = 545;
constexpr long long kLanded = 590;
constexpr long long kCombined = 620;
constexpr long long kDoorOpen = 760;

const char* kSave =
    R"({"levels": [{"sceneName": "Level1", "rewardedLampIds": [1], "inventoryItemIds": ["key_half_b"]}]})";

std::vector<e2e::Step> Road() {
  return e2e::ReadScript(std::string(NMT_SOURCE_DIR) + "/game/items/e2e/level1_road.input");
}

e2e::Launch Until(long long frames, bool shot = true) {
  return {.args = {"--scene", "Level1", "--size", "1280x720"},
          .frames = frames,
          .input = Road(),
          .screenshot = shot,
          .seed = 7,
          .timeLimit = std::chrono::milliseconds(240'000)};
}

// Boxes on the screen: the two first slots of the open panel, the stone of lamp "0", the
// doorway, lamp "0"'s bulb.
constexpr engine::testing::PixelBox kSlot1{570, 568, 682, 680};
constexpr engine::testing::PixelBox kSlot2{702, 568, 814, 680};
constexpr engine::testing::PixelBox kAboveStone{730, 440, 840, 500};
constexpr engine::testing::PixelBox kOnTheWay{730, 505, 840, 560};
constexpr engine::testing::PixelBox kDoorway{1100, 360, 1190, 530};
constexpr engine::testing::PixelBox kLamp0Bulb{905, 410, 955, 465};

// Pixels of the item pictures' gold in a box of the screen.
int Gold(const e2e::Result& r, engine::testing::PixelBox box) {
  return r.Shot().Count(box, [](Rgba c) { return c.r > 220 && c.g > 170 && c.g < 215 && c.b < 90; });
}

// Pixels of the grey of lamp "0"'s stone.
int Stone(const e2e::Result& r) {
  return r.Shot().Count({750, 500, 830, 540}, e2e::Near{{140, 138, 147, 255}});
}

TEST(Level1Road, TheLampsQuizTheRewardTheKeyAndTheDoorThenARestartFindsItAllAsSaved) {
  e2e::Game game;
  game.WriteData("save.json", kSave);

  // Mid-flight: the icon is between the stone and the slot, and the save has no left half yet.
  auto flight = game.Run(Until(kMidFlight));
  ASSERT_EQ(flight.exitCode, 0) << flight.output;
  ASSERT_TRUE(flight.Level("Level1"));
  EXPECT_EQ(Strings((*flight.Level("Level1"))["inventoryItemIds"]), std::vector<std::string>{"key_half_b"});
  EXPECT_EQ(Gold(flight, kAboveStone), 0) << "the reward left its stone";
  EXPECT_EQ(Stone(flight), 0) << "and the stone went with it";
  EXPECT_EQ(Gold(flight, kSlot2), 0) << "it has not reached its slot";
  EXPECT_GT(Gold(flight, kOnTheWay), 100) << "it is on its way";
  EXPECT_TRUE(flight.Analytics("lamp_reward_granted").empty());

  // After the landing: the lines once each and in order, the half in the second slot and saved.
  game.WriteData("save.json", kSave);
  auto landed = game.Run(Until(kLanded));
  ASSERT_EQ(landed.exitCode, 0) << landed.output;
  ExpectCleanLog(landed);
  EXPECT_EQ(e2e::AnalyticsOrder(landed, {"lamp_open", "lamp_result", "lamp_reward_granted"}),
            (std::vector<std::string>{"lamp_open", "lamp_result", "lamp_reward_granted"}));
  const auto result = landed.Analytics("lamp_result");
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(Field(result[0], "score"), "200");
  EXPECT_EQ(Field(result[0], "passed"), "True");
  EXPECT_EQ(Field(result[0], "ended_by_time"), "False");
  EXPECT_EQ(Field(landed.Analytics("lamp_reward_granted").at(0), "reward_item"), "key_half_a");
  EXPECT_GT(Gold(landed, kSlot2), 30);
  EXPECT_GT(Gold(landed, kSlot1), 10);
  auto level = *landed.Level("Level1");
  EXPECT_EQ(Strings(level["inventoryItemIds"]), (std::vector<std::string>{"key_half_b", "key_half_a"}));
  EXPECT_EQ(level["rewardedLampIds"], Json::parse("[1, 0]"));

  // The halves combined: one key.
  game.WriteData("save.json", kSave);
  auto combined = game.Run(Until(kCombined, false));
  ASSERT_EQ(combined.exitCode, 0) << combined.output;
  EXPECT_EQ(Strings((*combined.Level("Level1"))["inventoryItemIds"]), std::vector<std::string>{"key"});

  // The key on the door, and the gate's animation over: the world as it changed.
  game.WriteData("save.json", kSave);
  auto open = game.Run(Until(kDoorOpen));
  ASSERT_EQ(open.exitCode, 0) << open.output;
  ExpectCleanLog(open);
  level = *open.Level("Level1");
  EXPECT_TRUE(level["inventoryItemIds"].empty());
  EXPECT_EQ(WorldState(level), (std::map<std::string, int>{
                                   {"door_1", 1}, {"door_1_cobweb", 0}, {"door_1_light", 1}, {"door_1_path", 1}}));
  const auto purple = [](Rgba c) { return c.r > 160 && c.r < 200 && c.g > 120 && c.g < 160 && c.b > 230; };
  EXPECT_GT(open.Shot().Count(kDoorway, purple), 200) << "lamp \"2\" stands in the doorway";

  // A restart on the same folder: everything as saved, and the record unchanged.
  auto again = game.Run({.args = {"--scene", "Level1", "--size", "1280x720"}, .frames = 90, .screenshot = true});
  ASSERT_EQ(again.exitCode, 0) << again.output;
  ExpectCleanLog(again);
  EXPECT_EQ(*again.Level("Level1"), level);
  EXPECT_GT(again.Shot().Count(kDoorway, purple), 200);
  EXPECT_EQ(again.Shot().Count(kLamp0Bulb, [](Rgba c) { return c.r > 240 && c.g > 190 && c.b < 110; }), 0)
      << "lamp \"0\" is gone";
  EXPECT_EQ(Gold(again, kAboveStone), 0) << "and its reward with it";
  EXPECT_EQ(Stone(again), 0);
  EXPECT_TRUE(again.Analytics("lamp_open").empty());
}

TEST(Level1Road, EveryBuildListSceneOpensCleanly) {
  const auto scenes = e2e::BuildList();
  ASSERT_FALSE(scenes.empty()) << "assets/Scenes/scenes.json lists no scene";
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene);
    e2e::Game game;
    auto r = game.Run({.args = {"--scene", scene}, .frames = 30});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectCleanLog(r);
  }
}

}  // namespace
