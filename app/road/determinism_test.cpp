// The same seed, script and fresh folder give the same run: two runs through Level1's first
// lamp quiz (its bank words shuffled by the seed), the reward, the combine and the door write
// byte-identical logs, saves and preferences.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/checks.h"
#include "e2e/game_run.h"

namespace {

// The script of the level's road (game/items/e2e), valid for seed 7 on a save in which lamp
// "1" has paid its half of the key.
constexpr std::uint64_t kSeed = 7;
const char* kSave =
    R"({"levels": [{"sceneName": "Level1", "rewardedLampIds": [1], "inventoryItemIds": ["key_half_b"]}]})";

std::vector<e2e::Step> Road() {
  return e2e::ReadScript(std::string(NMT_SOURCE_DIR) + "/game/items/e2e/level1_road.input");
}

struct Outcome {
  std::string log, save, prefs;
};

// One run on the game's data folder emptied and seeded afresh: the same path each time.
Outcome RunOnce(e2e::Game& game, std::uint64_t seed = kSeed) {
  std::filesystem::remove_all(game.DataDir());
  std::filesystem::create_directories(game.DataDir());
  game.WriteData("save.json", kSave);
  auto r = game.Run({.args = {"--scene", "Level1", "--size", "1280x720"},
                     .frames = 800,
                     .input = Road(),
                     .seed = seed,
                     .timeLimit = std::chrono::milliseconds(240'000)});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return {r.output, game.ReadData("save.json").value_or("<none>"),
          game.ReadData("prefs.json").value_or("<none>")};
}

TEST(Determinism, TheSameSeedScriptAndFolderGiveTheSameLogAndSave) {
  e2e::Game game;
  const Outcome first = RunOnce(game);
  const Outcome second = RunOnce(game);
  // The road went where the script says: the quiz answered, its reward paid, the door open.
  EXPECT_NE(first.log.find("[Analytics] lamp_reward_granted | scene=Level1, lamp_id=0"),
            std::string::npos)
      << first.log;
  EXPECT_NE(first.save.find("\"door_1\""), std::string::npos) << first.save;
  EXPECT_EQ(first.log, second.log);
  EXPECT_EQ(first.save, second.save);
  EXPECT_EQ(first.prefs, second.prefs);
  // The seed is what fixed it: another one orders the bank's words otherwise, and the script's
  // drags carry other words.
  EXPECT_NE(RunOnce(game, kSeed + 1).log, first.log);
}

}  // namespace
