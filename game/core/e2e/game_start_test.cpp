// The real executable, started headless on the real scenes: what start-up leaves in the
// data folder and the log.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/checks.h"
#include "e2e/game_run.h"

namespace {

using engine::Json;
using Fields = e2e::Fields;

TEST(GameStart, AFirstStartLeavesTheEmptySaveAndRecordsBothScenes) {
  e2e::Game game;
  auto r = game.Run();
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.save && r.save->is_object()) << r.output;
  std::vector<std::string> keys;
  for (auto it = r.save->begin(); it != r.save->end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"levels", "lastCompletedScene", "lastCompletedCrystalId"}));
  EXPECT_EQ((*r.save)["levels"], Json::array());
  EXPECT_EQ((*r.save)["lastCompletedScene"], "");
  EXPECT_EQ((*r.save)["lastCompletedCrystalId"], -1);
  EXPECT_FALSE(game.ReadData("save.json.tmp"));

  EXPECT_EQ(r.Analytics("scene_open"),
            (std::vector<Fields>{{{"scene", "Boot"}, {"entry_point", "unknown"}},
                                 {{"scene", "HomeScene"}, {"entry_point", "unknown"}}}))
      << r.output;
  EXPECT_EQ(r.Analytics("scene_exit"),
            (std::vector<Fields>{{{"scene", "HomeScene"}, {"reason", "app_quit"}}}));
  EXPECT_TRUE(r.Lines("[SaveService]").empty()) << r.output;
  e2e::ExpectCleanLog(r);
}

TEST(GameStart, MalformedSavesAreEachKeptAsideAndAFreshOneWritten) {
  e2e::Game game;
  const std::string bad[] = {"{\"levels\": [{\"sceneName\": ", "second bad start"};
  const char* kept[] = {"save.json.corrupt", "save.json.corrupt.1"};
  for (int run = 0; run < 2; ++run) {
    game.WriteData("save.json", bad[run]);
    auto r = game.Run();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.Logged("[SaveService] Load failed: ")) << r.output;
    EXPECT_TRUE(r.Logged(std::string("as ") + kept[run])) << r.output;
    ASSERT_TRUE(r.save) << r.output;
    EXPECT_EQ((*r.save)["levels"], Json::array());
    EXPECT_EQ((*r.save)["lastCompletedCrystalId"], -1);
  }
  EXPECT_EQ(game.ReadData(kept[0]), bad[0]);
  EXPECT_EQ(game.ReadData(kept[1]), bad[1]);
}

// Start-up reads the save and writes it back; a kill at any moment of it must leave the
// saved level on disk, whole.
TEST(GameStart, KillingTheGameAtAnyMomentOfStartUpNeverLosesASavedLevel) {
  e2e::Game game;
  game.WriteData("save.json",
                 R"({"levels": [{"sceneName": "Level1", "crystalCollected": true, "crystalId": 2,
                     "practiceLampIds": ["a"], "practiceScores": [142.5]}],
                     "lastCompletedScene": "Level1", "lastCompletedCrystalId": 2})");
  // How long a whole run takes here, to spread the kills over it.
  const auto begin = std::chrono::steady_clock::now();
  auto whole = game.Run();
  ASSERT_EQ(whole.exitCode, 0) << whole.output;
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - begin)
                          .count();
  std::mt19937 random(2024);
  std::uniform_int_distribution<long long> moment(0, micros + micros / 5);
  int killedMidway = 0;
  for (int round = 0; round < 30; ++round) {
    e2e::Process p = game.Start();
    ASSERT_TRUE(p.Started());
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    p.Signal(SIGKILL);
    auto r = p.Wait();
    if (r.signal == SIGKILL) ++killedMidway;
    ASSERT_TRUE(r.save && r.save->is_object()) << "round " << round;
    auto level = r.Level("Level1");
    ASSERT_TRUE(level) << "round " << round;
    EXPECT_EQ((*r.save)["levels"].size(), 1u) << "round " << round;
    EXPECT_EQ((*level)["crystalId"], 2);
    EXPECT_EQ((*level)["practiceScores"], Json::parse("[142.5]"));
    // The home screen spends the hand-off once it has started its fly-in: pending or spent,
    // but never half of each.
    const auto handOff = std::make_pair((*r.save)["lastCompletedScene"],
                                        (*r.save)["lastCompletedCrystalId"]);
    EXPECT_TRUE(handOff == std::make_pair(Json("Level1"), Json(2)) ||
                handOff == std::make_pair(Json(""), Json(-1)))
        << "round " << round << ": " << handOff.first << " " << handOff.second;
  }
  EXPECT_GT(killedMidway, 0);  // the kills did land inside runs
}

}  // namespace
