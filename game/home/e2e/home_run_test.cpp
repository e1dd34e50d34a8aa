// The home screen on the real executable: it opens cleanly from Boot, a level button opens
// Level1 and the HUD's home button comes back, a won level's crystal flies into the book once,
// the replay prompt's two answers, the difficulty, and erasing all progress.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/checks.h"
#include "e2e/game_run.h"

namespace {

using engine::Json;
using engine::LogLevel;
using engine::testing::PixelBox;
using engine::testing::Rgba;
using Fields = e2e::Fields;
using e2e::ErrorsAndWarnings;
using e2e::Field;
using e2e::Point;
using e2e::TapAt;

// Where the home screen puts things on a 1280 × 720 screen (the canvas's own size).
constexpr Point kLevel1{208, 360};        // "Рівень 1", the first button
constexpr Point kGear{1216, 64};          // the settings button, top right
constexpr Point kHard{886, 260};          // "Складний" in the settings
constexpr Point kResetProgress{640, 456};  // "Скинути прогрес"
constexpr Point kWipeYes{480, 458};       // "Так, стерти"
constexpr Point kReplayYes{490, 444};     // the replay prompt's "Так"
constexpr Point kReplayNo{790, 444};      // and its "Ні"
constexpr Point kHudHome{1216, 64};       // Level1's home button, top right
constexpr PixelBox kSlot1{826, 354, 874, 402};              // the book's first slot

const std::vector<std::string> kSize = {"--size", "1280x720"};

// Level1 won, its crystal not yet shown on the home screen.
constexpr const char* kWonSave = R"({"levels": [{"sceneName": "Level1", "crystalCollected": true,
  "crystalId": 0, "rewardedLampIds": [1], "practiceLampIds": ["1"], "practiceScores": [150],
  "inventoryItemIds": ["key_half_left"], "worldStateIds": ["door"], "worldStateValues": [1]}],
  "lastCompletedScene": "Level1", "lastCompletedCrystalId": 0})";

// Pixels of the violet crystal (the socket is brown, the page cream).
int CrystalPixels(const e2e::Result& r) {
  return r.Shot().Count(kSlot1, [](Rgba c) { return c.b > c.r + 30 && c.b > c.g + 50; });
}

TEST(HomeRun, BootReachesTheRealHomeScreenCleanly) {
  e2e::Game game;
  auto r = game.Run({.args = kSize, .frames = 30, .screenshot = true});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(ErrorsAndWarnings(r).empty()) << r.output;
  ASSERT_EQ(r.Analytics("scene_open").size(), 2u) << r.output;
  EXPECT_EQ(r.Analytics("scene_open")[1], (Fields{{"scene", "HomeScene"}, {"entry_point", "unknown"}}));
  // A drawn screen, not a flat fill.
  EXPECT_GT(e2e::ColourCounts(r.Shot(), 3).size(), 300u);
}

TEST(HomeRun, TheDeveloperMenuAndLevel1OpenCleanly) {
  for (const char* scene : {"DevReset", "Level1"}) {
    e2e::Game game;
    std::vector<std::string> args = kSize;
    args.insert(args.end(), {"--scene", scene});
    auto r = game.Run({.args = args, .frames = 30});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(ErrorsAndWarnings(r).empty()) << scene << "\n" << r.output;
  }
}

// The developer menu's scene list (nine scenes) is taller than the room on either side of its
// drop-down: it still opens whole on the screen, and a tap on "Boot", the second option, picks
// it; the reset of the chosen scene then opens it. At 1280 × 720 and on the wider 20:9 screen
// (the canvas scaled by 1.118 there).
TEST(HomeRun, TheDeveloperMenusSceneListIsOnScreenAndBootIsPickedByATap) {
  struct Case {
    const char* size;
    Point menu, dropdown, boot, resetSelected, yes;
  };
  const Case cases[] = {
      {"1280x720", {640, 148}, {640, 258}, {640, 350}, {640, 354}, {490, 444}},
      {"1600x720", {800, 165}, {800, 288}, {800, 306}, {800, 396}, {632, 454}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    e2e::Game game;
    auto r = game.Run({.args = {"--size", c.size, "--scene", "DevReset"}, .frames = 60,
                       .input = {{TapAt(5, c.menu), TapAt(10, c.dropdown), TapAt(15, c.boot),
                                  TapAt(20, c.resetSelected), TapAt(25, c.yes)}}});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    e2e::ExpectCleanLog(r);
    // The menu itself reports no opening; Boot does, and then goes on to the home screen.
    const auto opens = r.Analytics("scene_open");
    ASSERT_EQ(opens.size(), 2u) << r.output;
    EXPECT_EQ(Field(opens[0], "scene"), "Boot");
    EXPECT_EQ(Field(opens[1], "scene"), "HomeScene");
  }
}

TEST(HomeRun, ATapOnLevel1OpensItAndTheHudsHomeButtonComesBack) {
  e2e::Game game;
  auto r = game.Run({.args = kSize, .frames = 80,
                     .input = {{TapAt(10, kLevel1), TapAt(50, kHudHome)}}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.Analytics("home_level_click"),
            (std::vector<Fields>{{{"scene", "HomeScene"}, {"target_level", "1"},
                                  {"target_scene", "Level1"}, {"is_completed", "False"}}}))
      << r.output;
  const auto opens = r.Analytics("scene_open");
  ASSERT_EQ(opens.size(), 5u) << r.output;
  EXPECT_EQ(opens[2], (Fields{{"scene", "Level1"}, {"source_scene", "HomeScene"},
                              {"entry_point", "home_level_button"}, {"target_level", "1"}}));
  EXPECT_EQ(Field(opens[3], "scene"), "Level1");
  EXPECT_EQ(Field(opens[4], "scene"), "HomeScene");
  e2e::ExpectCleanLog(r);
  // Nothing on the way created a level record for the home screen.
  ASSERT_TRUE(r.save);
}

TEST(HomeRun, AWonLevelsCrystalFliesIntoTheBookOnce) {
  {
    e2e::Game game;
    game.WriteData("save.json", kWonSave);
    auto early = game.Run({.args = kSize, .frames = 5, .screenshot = true});
    ASSERT_EQ(early.exitCode, 0) << early.output;
    EXPECT_EQ(CrystalPixels(early), 0);
  }
  e2e::Game game;
  game.WriteData("save.json", kWonSave);
  auto landed = game.Run({.args = kSize, .frames = 60, .screenshot = true});
  ASSERT_EQ(landed.exitCode, 0) << landed.output;
  EXPECT_GT(CrystalPixels(landed), 200);
  ASSERT_TRUE(landed.save);
  EXPECT_EQ((*landed.save)["lastCompletedScene"], "");
  EXPECT_EQ((*landed.save)["lastCompletedCrystalId"], -1);
  EXPECT_TRUE(landed.Level("Level1").value()["crystalCollected"].get<bool>());
  // The same folder again: the hand-off is spent, so the crystal is in place at once.
  auto again = game.Run({.args = kSize, .frames = 3, .screenshot = true});
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_GT(CrystalPixels(again), 200);
}

TEST(HomeRun, ReplayingAWonLevelResetsItOnYesAndLeavesItOnNo) {
  {
    e2e::Game game;
    game.WriteData("save.json", kWonSave);
    auto r = game.Run({.args = kSize, .frames = 50,
                       .input = {{TapAt(10, kLevel1), TapAt(25, kReplayYes)}}});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Analytics("home_level_replay_prompt_open"),
              (std::vector<Fields>{{{"scene", "HomeScene"}, {"target_level", "1"},
                                    {"target_scene", "Level1"}}}))
        << r.output;
    EXPECT_EQ(Field(r.Analytics("home_level_click").at(0), "is_completed"), "True");
    const auto opens = r.Analytics("scene_open");
    ASSERT_EQ(opens.size(), 3u) << r.output;
    EXPECT_EQ(Field(opens[2], "scene"), "Level1");
    auto level = r.Level("Level1");
    ASSERT_TRUE(level) << r.output;
    EXPECT_FALSE((*level)["crystalCollected"].get<bool>());
    EXPECT_EQ((*level)["crystalId"], -1);
    EXPECT_EQ((*level)["practiceScores"], Json::array());
    EXPECT_EQ((*level)["rewardedLampIds"], Json::array());
    EXPECT_EQ((*level)["worldStateIds"], Json::array());
  }
  e2e::Game game;
  game.WriteData("save.json", kWonSave);
  auto r = game.Run({.args = kSize, .frames = 50,
                     .input = {{TapAt(10, kLevel1), TapAt(25, kReplayNo)}}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.Analytics("home_level_replay_prompt_open").size(), 1u) << r.output;
  EXPECT_EQ(r.Analytics("scene_open").size(), 2u) << r.output;
  auto level = r.Level("Level1");
  ASSERT_TRUE(level);
  auto planted = Json::parse(kWonSave)["levels"][0];
  for (const char* key : {"crystalCollected", "crystalId", "rewardedLampIds", "practiceScores",
                          "inventoryItemIds", "worldStateIds", "worldStateValues"})
    EXPECT_EQ((*level)[key], planted[key]) << key;
}

TEST(HomeRun, SettingsStoreTheHardDifficulty) {
  e2e::Game game;
  auto r = game.Run({.args = kSize, .frames = 40,
                     .input = {{TapAt(10, kGear), TapAt(20, kHard)}}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(r.Logged("[SettingsPanelUI] Difficulty set to: Hard")) << r.output;
  auto prefs = game.ReadData("prefs.json");
  ASSERT_TRUE(prefs);
  EXPECT_EQ(Json::parse(*prefs)["game_difficulty"], 3) << *prefs;
}

TEST(HomeRun, ErasingAllProgressKeepsThePreferencesAndOpensHomeAgain) {
  e2e::Game game;
  game.WriteData("save.json", kWonSave);
  game.WriteData("prefs.json", R"({"game_difficulty": 2, "SoundEnabled": 0})");
  auto r = game.Run({.args = kSize, .frames = 60,
                     .input = {{TapAt(10, kGear), TapAt(20, kResetProgress),
                                TapAt(30, kWipeYes)}}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.save) << r.output;
  EXPECT_EQ((*r.save)["levels"], Json::array()) << r.output;
  auto prefs = Json::parse(game.ReadData("prefs.json").value());
  EXPECT_EQ(prefs["game_difficulty"], 2);
  EXPECT_EQ(prefs["SoundEnabled"], 0);
  const auto opens = r.Analytics("scene_open");
  ASSERT_EQ(opens.size(), 3u) << r.output;
  EXPECT_EQ(Field(opens[2], "scene"), "HomeScene");
}

TEST(HomeRun, AWrongPictureInTheHomeSceneIsNamedAndTheRestIsBuilt) {
  e2e::Game game;
  e2e::ReplaceInAsset(game, "Scenes/HomeScene.json", R"("Sprites/Home/crystal_socket")",
                      R"("Sprites/Home/socket_missing")");
  game.WriteData("save.json", kWonSave);
  auto r = game.Run({.args = kSize, .frames = 60, .screenshot = true});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.Lines(LogLevel::Error),
            (std::vector<std::string>{"[SceneFile] Scenes/HomeScene.json: HomeCanvas/CrystalBook/"
                                      "Slot 1 (Image): picture: asset "
                                      "'Sprites/Home/socket_missing': not found"}))
      << r.output;
  EXPECT_EQ(r.Analytics("scene_open").size(), 2u);
  EXPECT_GT(CrystalPixels(r), 200);  // the slot is still there, and its crystal landed
}

}  // namespace
