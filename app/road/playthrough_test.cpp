// The committed playthrough on the real executable: headless, seed fixed, a fresh data folder,
// app/road/playthrough.input, from Boot through Level1, Level2 and the replay prompt to the
// quit. The analytics lines are checked in full and in order against the list below, written
// from the events' definitions; the save at the checkpoints of the road and at its end; the
// screens on the way by their pixels, the crystals' colours read from the pictures the scenes
// name; and a restart on the road's folder. Runs cut with --frames replay the script from the
// start on a fresh folder, so each checkpoint sees the road as it stood on that frame; the
// screens are pictures the script asks for, so one run writes them all.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "e2e/checks.h"
#include "e2e/game_run.h"

namespace {

using engine::Json;
using engine::testing::PixelBox;
using engine::testing::Rgba;
using Fields = e2e::Fields;
using e2e::AnalyticsLines;
using e2e::Strings;
using e2e::WorldState;

// The script is valid for this seed only: it fixes which question each quiz asks and the
// order of its bank.
constexpr std::uint64_t kSeed = 1;

// Frames of the road (see the script's comments).
constexpr long long kHalfALanded = 240;    // lamp "0" paid, the left half in the bag
constexpr long long kFirstBubble = 520;    // Ostap's first bubble
constexpr long long kHalfBLanded = 1290;   // lamp "1" paid at the third try, both halves shown
constexpr long long kCombined = 1320;      // one key
constexpr long long kDoorOpen = 1470;      // the key on the door, lamp "2" in the doorway
constexpr long long kPencilLanded = 1660;  // lamp "2" paid
constexpr long long kNmtReview = 1912;     // the NMT test's mistakes
constexpr long long kAfterNmt = 1945;      // back on the map after the NMT test
constexpr long long kWon = 3055;           // the crystal taken, the popup open
constexpr long long kHomeFirst = 3064;     // HomeScene's first frames, before the fly-in
constexpr long long kLanded = 3120;        // the crystal landed in the book
constexpr long long kMykolaFirst = 3176;   // Mykola's first bubble (the second at kPlanksLanded)
constexpr long long kRopeLanded = 3360;    // Level2's lamp "0" paid the rope
constexpr long long kPlanksLanded = 3470;  // and its NMT lamp "1" the planks
constexpr long long kInRiver = 3815;       // fallen into the river, under the water
constexpr long long kRespawned = 3920;     // back on the near bank's edge
constexpr long long kKitMade = 3985;       // the planks onto the rope: the little bridge
constexpr long long kBridgeBuilt = 4020;   // the kit on the broken posts: the deck is there
constexpr long long kLevel2Done = 4460;    // Level2's crystal taken, the popup open
constexpr long long kHomeAgain = 4470;     // HomeScene's first frames, crystal 1 in flight
constexpr long long kBothInBook = 4540;    // crystal 1 landed beside crystal 0
constexpr long long kPromptOpen = 4550;    // «Рівень 1» on the completed level: the prompt
constexpr long long kPromptClosed = 4570;  // «Ні»: the prompt gone, nothing else changed
constexpr long long kLevel1Again = 4612;   // «Так»: Level1 open afresh (the script quits at 4620)

std::vector<e2e::Step> Road() {
  return e2e::ReadScript(std::string(NMT_SOURCE_DIR) + "/app/road/playthrough.input");
}

// A run of the road cut at `frames`; without a cut it plays the script to its quit.
e2e::Launch Until(std::optional<long long> frames, bool shot = false) {
  return {.args = {"--size", "1280x720"},
          .frames = frames,
          .input = Road(),
          .screenshot = shot,
          .seed = kSeed,
          .timeLimit = std::chrono::milliseconds(240'000)};
}

// Level1 from home at Zero: every lamp quiz asks one question, the NMT test one.
const std::string kNmtTitle = "Пробний НМТ: українська мова та геометрія";
const std::vector<std::string> kLevel1Events = {
    "scene_open | scene=Boot, entry_point=unknown",
    "scene_open | scene=HomeScene, entry_point=unknown",
    "home_level_click | scene=HomeScene, target_level=1, target_scene=Level1, is_completed=False",
    "scene_open | scene=Level1, source_scene=HomeScene, entry_point=home_level_button, target_level=1",
    "scene_open | scene=Level1, entry_point=unknown",
    // Lamp "0", right at once; the tap during the reward's flight logs nothing.
    "lamp_open | scene=Level1, lamp_id=0, quiz_file=level1_prefixes, quiz_type=Practice",
    "quiz_start | scene=Level1, quiz_file=level1_prefixes, lamp_id=0, planned_questions=1, use_timer=True",
    "quiz_answer | scene=Level1, quiz_file=level1_prefixes, lamp_id=0, question_number=1, is_correct=True, "
    "answered_count=1, wrong_count=0, score=200",
    "quiz_finished | scene=Level1, quiz_file=level1_prefixes, lamp_id=0, planned_questions=1, answered_count=1, "
    "correct_count=1, wrong_count=0, score=200, passed_130=True, ended_by_time=False, use_timer=True",
    "lamp_result | scene=Level1, lamp_id=0, quiz_file=level1_prefixes, quiz_type=Practice, score=200, "
    "passed=True, ended_by_time=False",
    "lamp_reward_granted | scene=Level1, lamp_id=0, quiz_file=level1_prefixes, quiz_type=Practice, "
    "reward_item=key_half_a",
    // Lamp "1", the key lamp: wrong, the mistakes opened, the result accepted below 130.
    "lamp_open | scene=Level1, lamp_id=1, quiz_file=lamp_stress, quiz_type=Key",
    "quiz_start | scene=Level1, quiz_file=lamp_stress, lamp_id=1, planned_questions=1, use_timer=True",
    "quiz_answer | scene=Level1, quiz_file=lamp_stress, lamp_id=1, question_number=1, is_correct=False, "
    "answered_count=1, wrong_count=1, score=0",
    "quiz_finished | scene=Level1, quiz_file=lamp_stress, lamp_id=1, planned_questions=1, answered_count=1, "
    "correct_count=0, wrong_count=1, score=0, passed_130=False, ended_by_time=False, use_timer=True",
    "quiz_review_mistakes_open | scene=Level1, quiz_file=lamp_stress, lamp_id=1, wrong_count=1",
    "lamp_result | scene=Level1, lamp_id=1, quiz_file=lamp_stress, quiz_type=Key, score=0, passed=False, "
    "ended_by_time=False",
    "lamp_reward_failed | scene=Level1, lamp_id=1, quiz_file=lamp_stress, quiz_type=Key, score=0, "
    "min_score=130, ended_by_time=False",
    // Reopened and closed with the cross before an answer.
    "lamp_open | scene=Level1, lamp_id=1, quiz_file=lamp_stress, quiz_type=Key",
    "quiz_start | scene=Level1, quiz_file=lamp_stress, lamp_id=1, planned_questions=1, use_timer=True",
    "quiz_aborted | scene=Level1, quiz_file=lamp_stress, lamp_id=1, answered_count=0, wrong_count=0, score=0",
    // Reopened and passed.
    "lamp_open | scene=Level1, lamp_id=1, quiz_file=lamp_stress, quiz_type=Key",
    "quiz_start | scene=Level1, quiz_file=lamp_stress, lamp_id=1, planned_questions=1, use_timer=True",
    "quiz_answer | scene=Level1, quiz_file=lamp_stress, lamp_id=1, question_number=1, is_correct=True, "
    "answered_count=1, wrong_count=0, score=200",
    "quiz_finished | scene=Level1, quiz_file=lamp_stress, lamp_id=1, planned_questions=1, answered_count=1, "
    "correct_count=1, wrong_count=0, score=200, passed_130=True, ended_by_time=False, use_timer=True",
    "lamp_result | scene=Level1, lamp_id=1, quiz_file=lamp_stress, quiz_type=Key, score=200, passed=True, "
    "ended_by_time=False",
    "lamp_reward_granted | scene=Level1, lamp_id=1, quiz_file=lamp_stress, quiz_type=Key, reward_item=key_half_b",
    // The combine and the door log nothing; lamp "2" in the doorway, right at once.
    "lamp_open | scene=Level1, lamp_id=2, quiz_file=lamp_spelling, quiz_type=Practice",
    "quiz_start | scene=Level1, quiz_file=lamp_spelling, lamp_id=2, planned_questions=1, use_timer=True",
    "quiz_answer | scene=Level1, quiz_file=lamp_spelling, lamp_id=2, question_number=1, is_correct=True, "
    "answered_count=1, wrong_count=0, score=200",
    "quiz_finished | scene=Level1, quiz_file=lamp_spelling, lamp_id=2, planned_questions=1, answered_count=1, "
    "correct_count=1, wrong_count=0, score=200, passed_130=True, ended_by_time=False, use_timer=True",
    "lamp_result | scene=Level1, lamp_id=2, quiz_file=lamp_spelling, quiz_type=Practice, score=200, "
    "passed=True, ended_by_time=False",
    "lamp_reward_granted | scene=Level1, lamp_id=2, quiz_file=lamp_spelling, quiz_type=Practice, "
    "reward_item=pencil",
    // The NMT lamp "3": one question of 20 s and its words' time, answered wrong, finished; the
    // review logs nothing; «До мапи» accepts the result.
    "lamp_open | scene=Level1, lamp_id=3, quiz_file=nmt_demo, quiz_type=Practice",
    "nmt_quiz_start | scene=Level1, quiz_file=nmt_demo, quiz_title=" + kNmtTitle +
        ", picked_questions=1, total_seconds=24",
    "nmt_quiz_close | scene=Level1, quiz_title=" + kNmtTitle + ", commit=True",
    "nmt_quiz_finished | scene=Level1, quiz_title=" + kNmtTitle +
        ", questions_count=1, raw_score=0, max_score=1, score_200=0, ended_by_time=False",
    "lamp_result | scene=Level1, lamp_id=3, quiz_file=nmt_demo, quiz_type=Practice, score=0, passed=False, "
    "ended_by_time=False",
    "lamp_reward_failed | scene=Level1, lamp_id=3, quiz_file=nmt_demo, quiz_type=Practice, score=0, "
    "min_score=130, ended_by_time=False",
    // The crystal and «На мапу» log nothing of their own; HomeScene's tracker its scene_open.
    "scene_open | scene=HomeScene, entry_point=unknown",
};

// Level2 from home: its two lamps; the fall, the combine, the drop on the bridge, the crystal
// and «На мапу» log nothing of their own.
const std::vector<std::string> kLevel2Events = {
    "home_level_click | scene=HomeScene, target_level=2, target_scene=Level2, is_completed=False",
    "scene_open | scene=Level2, source_scene=HomeScene, entry_point=home_level_button, target_level=2",
    "scene_open | scene=Level2, entry_point=unknown",
    "lamp_open | scene=Level2, lamp_id=0, quiz_file=level2_lamp, quiz_type=Practice",
    "quiz_start | scene=Level2, quiz_file=level2_lamp, lamp_id=0, planned_questions=1, use_timer=True",
    "quiz_answer | scene=Level2, quiz_file=level2_lamp, lamp_id=0, question_number=1, is_correct=True, "
    "answered_count=1, wrong_count=0, score=200",
    "quiz_finished | scene=Level2, quiz_file=level2_lamp, lamp_id=0, planned_questions=1, answered_count=1, "
    "correct_count=1, wrong_count=0, score=200, passed_130=True, ended_by_time=False, use_timer=True",
    "lamp_result | scene=Level2, lamp_id=0, quiz_file=level2_lamp, quiz_type=Practice, score=200, "
    "passed=True, ended_by_time=False",
    "lamp_reward_granted | scene=Level2, lamp_id=0, quiz_file=level2_lamp, quiz_type=Practice, reward_item=rope",
    // The NMT lamp "1", the key lamp: one question of 60 s and its words' time, right.
    "lamp_open | scene=Level2, lamp_id=1, quiz_file=level2_nmt, quiz_type=Key",
    "nmt_quiz_start | scene=Level2, quiz_file=level2_nmt, quiz_title=Пробний НМТ: математика, "
    "picked_questions=1, total_seconds=61",
    "nmt_quiz_close | scene=Level2, quiz_title=Пробний НМТ: математика, commit=True",
    "nmt_quiz_finished | scene=Level2, quiz_title=Пробний НМТ: математика, questions_count=1, raw_score=1, "
    "max_score=1, score_200=200, ended_by_time=False",
    "lamp_result | scene=Level2, lamp_id=1, quiz_file=level2_nmt, quiz_type=Key, score=200, passed=True, "
    "ended_by_time=False",
    "lamp_reward_granted | scene=Level2, lamp_id=1, quiz_file=level2_nmt, quiz_type=Key, reward_item=planks",
    "scene_open | scene=HomeScene, entry_point=unknown",
};

// Home with both levels won: «Рівень 1» twice, each time the prompt; «Ні» and «Так» log nothing,
// Level1's tracker its scene_open, and the quit its scene_exit.
const std::vector<std::string> kReplayEvents = {
    "home_level_click | scene=HomeScene, target_level=1, target_scene=Level1, is_completed=True",
    "home_level_replay_prompt_open | scene=HomeScene, target_level=1, target_scene=Level1",
    "home_level_click | scene=HomeScene, target_level=1, target_scene=Level1, is_completed=True",
    "home_level_replay_prompt_open | scene=HomeScene, target_level=1, target_scene=Level1",
    "scene_open | scene=Level1, entry_point=unknown",
    "scene_exit | scene=Level1, reason=app_quit",
};

// The save's records at the road's end: Level1 put back to its defaults by «Так», Level2 won.
const Json kLevel1Reset = Json::parse(R"({
  "sceneName": "Level1", "crystalCollected": false, "crystalId": -1, "rewardedLampIds": [],
  "practiceLampIds": [], "practiceScores": [], "hasKeyScore": false, "keyScore": 0,
  "inventoryItemIds": [], "collectedWorldObjectIds": [], "worldStateIds": [], "worldStateValues": []})");
const Json kLevel2Won = Json::parse(R"({
  "sceneName": "Level2", "crystalCollected": true, "crystalId": 1, "rewardedLampIds": [0, 1],
  "practiceLampIds": ["0"], "practiceScores": [200], "hasKeyScore": true, "keyScore": 200,
  "inventoryItemIds": [], "collectedWorldObjectIds": [], "worldStateIds": ["bridge_1"],
  "worldStateValues": [1]})");

TEST(Playthrough, TheWholeRoadLogsEveryEventInOrderWithACleanLogAndEndsWithLevel1ResetAndLevel2Won) {
  e2e::Game game;
  const auto r = game.Run(Until(std::nullopt));
  e2e::ExpectCleanExit(r);
  EXPECT_TRUE(r.Logged("[SettingsPanelUI] Difficulty set to: Zero")) << r.output;
  auto expected = kLevel1Events;
  expected.insert(expected.end(), kLevel2Events.begin(), kLevel2Events.end());
  expected.insert(expected.end(), kReplayEvents.begin(), kReplayEvents.end());
  EXPECT_EQ(AnalyticsLines(r), expected);

  ASSERT_TRUE(r.save) << r.output;
  ASSERT_TRUE(r.Level("Level1"));
  ASSERT_TRUE(r.Level("Level2"));
  EXPECT_EQ(*r.Level("Level1"), kLevel1Reset);
  EXPECT_EQ(*r.Level("Level2"), kLevel2Won);
  EXPECT_EQ((*r.save)["lastCompletedScene"], "");
  EXPECT_EQ((*r.save)["lastCompletedCrystalId"], -1);
  ASSERT_TRUE(game.ReadData("prefs.json"));
  EXPECT_EQ(Json::parse(*game.ReadData("prefs.json"))["game_difficulty"], 0);
}

TEST(Playthrough, Level1SavesAtEachCheckpoint) {
  struct Checkpoint {
    const char* what;
    long long frame;
    std::vector<std::string> inventory;
    Json rewarded;
    Json practiceIds, practiceScores;
    bool hasKeyScore;
    std::map<std::string, int> world;
  };
  const std::map<std::string, int> kDoor = {
      {"door_1", 1}, {"door_1_cobweb", 0}, {"door_1_light", 1}, {"door_1_path", 1}};
  const std::vector<Checkpoint> cases = {
      {"lamp 0's half landed", kHalfALanded, {"key_half_a"}, Json::parse("[0]"), Json::parse(R"(["0"])"),
       Json::parse("[200]"), false, {}},
      {"lamp 1 paid at the third try", kHalfBLanded, {"key_half_a", "key_half_b"}, Json::parse("[0, 1]"),
       Json::parse(R"(["0"])"), Json::parse("[200]"), true, {}},
      {"the halves combined", kCombined, {"key"}, Json::parse("[0, 1]"), Json::parse(R"(["0"])"),
       Json::parse("[200]"), true, {}},
      {"the key on the door", kDoorOpen, {}, Json::parse("[0, 1]"), Json::parse(R"(["0"])"),
       Json::parse("[200]"), true, kDoor},
      {"lamp 2 paid", kPencilLanded, {"pencil"}, Json::parse("[0, 1, 2]"), Json::parse(R"(["0", "2"])"),
       Json::parse("[200, 200]"), true, kDoor},
      // The failed NMT test changes nothing but lamp "3"'s practice score.
      {"after the NMT test", kAfterNmt, {"pencil"}, Json::parse("[0, 1, 2]"), Json::parse(R"(["0", "2", "3"])"),
       Json::parse("[200, 200, 0]"), true, kDoor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Game game;
    const auto r = game.Run(Until(c.frame));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto level = r.Level("Level1");
    ASSERT_TRUE(level) << r.output;
    EXPECT_EQ(Strings((*level)["inventoryItemIds"]), c.inventory);
    EXPECT_EQ((*level)["rewardedLampIds"], c.rewarded);
    EXPECT_EQ((*level)["practiceLampIds"], c.practiceIds);
    EXPECT_EQ((*level)["practiceScores"], c.practiceScores);
    EXPECT_EQ((*level)["hasKeyScore"].get<bool>(), c.hasKeyScore);
    if (c.hasKeyScore) {
      EXPECT_EQ((*level)["keyScore"], 200);
    }
    EXPECT_EQ(WorldState(*level), c.world);
    EXPECT_FALSE((*level)["crystalCollected"].get<bool>());
    EXPECT_EQ((*r.save)["lastCompletedScene"], "");
    EXPECT_EQ((*r.save)["lastCompletedCrystalId"], -1);
  }
}

TEST(Playthrough, Level1sCrystalIsHandedToTheHomeScreenOnce) {
  e2e::Game won;
  const auto popup = won.Run(Until(kWon));
  ASSERT_EQ(popup.exitCode, 0) << popup.output;
  auto level = popup.Level("Level1");
  ASSERT_TRUE(level) << popup.output;
  EXPECT_TRUE((*level)["crystalCollected"].get<bool>());
  EXPECT_EQ((*level)["crystalId"], 0);
  EXPECT_EQ((*popup.save)["lastCompletedScene"], "Level1");
  EXPECT_EQ((*popup.save)["lastCompletedCrystalId"], 0);
  // Everything else as the road left it.
  EXPECT_EQ(Strings((*level)["inventoryItemIds"]), std::vector<std::string>{"pencil"});
  EXPECT_EQ((*level)["rewardedLampIds"], Json::parse("[0, 1, 2]"));
  EXPECT_EQ((*level)["practiceScores"], Json::parse("[200, 200, 0]"));

  // HomeScene's first frame spends the hand-off; the level keeps its win.
  e2e::Game home;
  const auto first = home.Run(Until(kHomeFirst));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ((*first.save)["lastCompletedScene"], "");
  EXPECT_EQ((*first.save)["lastCompletedCrystalId"], -1);
  level = first.Level("Level1");
  ASSERT_TRUE(level);
  EXPECT_TRUE((*level)["crystalCollected"].get<bool>());
  EXPECT_EQ((*level)["crystalId"], 0);
}

TEST(Playthrough, Level2SavesAtEachCheckpointAndLeavesLevel1sRecordAlone) {
  // Level1's record as the win left it, from HomeScene's first frames.
  e2e::Game home;
  const auto first = home.Run(Until(kHomeFirst));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_TRUE(first.Level("Level1")) << first.output;
  const Json level1 = *first.Level("Level1");

  struct Checkpoint {
    const char* what;
    long long frame;
    std::vector<std::string> inventory;
    Json rewarded;
    std::map<std::string, int> world;
    bool crystal;
    std::string pendingScene;  // the hand-off to the home screen
    int pendingCrystal;
  };
  const std::map<std::string, int> kBridge = {{"bridge_1", 1}};
  const std::vector<Checkpoint> cases = {
      {"the rope landed", kRopeLanded, {"rope"}, Json::parse("[0]"), {}, false, "", -1},
      {"the planks landed", kPlanksLanded, {"rope", "planks"}, Json::parse("[0, 1]"), {}, false, "", -1},
      // The fall and the respawn save nothing.
      {"back from the river", kRespawned, {"rope", "planks"}, Json::parse("[0, 1]"), {}, false, "", -1},
      // The planks dragged onto the rope: only the result is kept.
      {"the kit made", kKitMade, {"bridge_kit"}, Json::parse("[0, 1]"), {}, false, "", -1},
      {"the bridge built", kBridgeBuilt, {}, Json::parse("[0, 1]"), kBridge, false, "", -1},
      {"the crystal taken", kLevel2Done, {}, Json::parse("[0, 1]"), kBridge, true, "Level2", 1},
      // HomeScene's first frame spends the hand-off, and the level keeps its win.
      {"home again", kHomeAgain, {}, Json::parse("[0, 1]"), kBridge, true, "", -1},
      // «Ні» on the replay prompt: nothing changes.
      {"the prompt said no", kPromptClosed, {}, Json::parse("[0, 1]"), kBridge, true, "", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::Game game;
    const auto r = game.Run(Until(c.frame));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto level = r.Level("Level2");
    ASSERT_TRUE(level) << r.output;
    EXPECT_EQ(Strings((*level)["inventoryItemIds"]), c.inventory);
    EXPECT_EQ((*level)["rewardedLampIds"], c.rewarded);
    EXPECT_EQ((*level)["practiceLampIds"], Json::parse(R"(["0"])"));
    EXPECT_EQ((*level)["practiceScores"], Json::parse("[200]"));
    EXPECT_EQ((*level)["hasKeyScore"].get<bool>(), c.rewarded.size() == 2);
    if (c.rewarded.size() == 2) {
      EXPECT_EQ((*level)["keyScore"], 200);
    }
    EXPECT_EQ(WorldState(*level), c.world);
    EXPECT_EQ((*level)["crystalCollected"].get<bool>(), c.crystal);
    EXPECT_EQ((*level)["crystalId"], c.crystal ? 1 : -1);
    EXPECT_EQ((*r.save)["lastCompletedScene"], c.pendingScene);
    EXPECT_EQ((*r.save)["lastCompletedCrystalId"], c.pendingCrystal);
    EXPECT_EQ(*r.Level("Level1"), level1);
  }
}

// The road played to its quit once, writing the pictures of these frames on the way (a headless
// run draws only those).
struct Screens {
  e2e::Result run;
  std::map<long long, engine::testing::PngImage> at;
};
Screens RoadScreens(e2e::Game& game, const std::vector<long long>& frames, std::optional<long long> until = {}) {
  auto launch = Until(until);
  for (long long f : frames) launch.input->push_back(e2e::Screenshot(f, "frame" + std::to_string(f) + ".png"));
  Screens out{game.Run(launch), {}};
  for (long long f : frames) out.at[f] = out.run.ShotOf("frame" + std::to_string(f) + ".png");
  return out;
}

// Each crystal's colour, read from the pictures the scenes show it with: the book's slots on the
// home screen, and each level's HUD.
double SceneHue(std::string_view scene, std::string_view id, std::string_view key = {}) {
  const auto picture = e2e::ScenePicture(scene, id, key);
  const auto hue = picture ? e2e::Hue(*picture) : std::nullopt;
  EXPECT_TRUE(hue) << scene << ": " << id << " " << key << " has no colour";
  return hue.value_or(-1000);
}
// The colour of an item's icon, read from the picture its asset names.
double IconHue(const std::string& item) {
  const std::string assets = std::string(NMT_SOURCE_DIR) + "/assets/";
  const auto json = Json::parse(std::ifstream(assets + "Items/" + item + ".json"), nullptr, false, true);
  EXPECT_TRUE(json.is_object() && json.contains("icon")) << item;
  const auto icon = engine::testing::PngImage::Load(assets + json.value("icon", std::string()) + ".png");
  const auto hue = icon ? e2e::Hue(*icon) : std::nullopt;
  EXPECT_TRUE(hue) << item << "'s icon has no colour";
  return hue.value_or(-1000);
}
constexpr std::string_view kHudCrystal = "CrystalSlot/CrystalColour/Image.picture";
constexpr PixelBox kHudCrystalBox{50, 40, 102, 100};
constexpr PixelBox kBookSlot1{826, 354, 874, 402}, kBookSlot2{1078, 354, 1126, 402};

int Brightness(Rgba c) { return c.r + c.g + c.b; }

TEST(Playthrough, Level1ScreensOnTheWay) {
  Screens road;
  e2e::Game game;
  road = RoadScreens(game, {kFirstBubble, kHalfBLanded, kDoorOpen, kNmtReview, kWon, kHomeFirst, kLanded},
                     kLanded + 1);
  e2e::ExpectCleanExit(road.run);
  const auto& bubble = road.at[kFirstBubble];
  const auto& halves = road.at[kHalfBLanded];
  const auto& door = road.at[kDoorOpen];
  const auto& review = road.at[kNmtReview];
  const auto& popup = road.at[kWon];
  const auto& homeFirst = road.at[kHomeFirst];
  const auto& landed = road.at[kLanded];
  const auto gold = [](Rgba c) { return c.r > 220 && c.g > 170 && c.g < 215 && c.b < 90; };

  // Ostap's first bubble: a white box above him.
  const auto white = [](Rgba c) { return c.r > 245 && c.g > 245 && c.b > 245; };
  EXPECT_GT(bubble.Count({680, 240, 980, 360}, white), 20'000);

  // Both halves in the open bag's first two slots, the third slot empty.
  EXPECT_GT(halves.Count({570, 568, 682, 680}, gold), 300) << "the left half in the first slot";
  EXPECT_GT(halves.Count({702, 568, 814, 680}, gold), 100) << "the right half in the second";
  EXPECT_EQ(halves.Count({834, 568, 946, 680}, gold), 0);

  // The door open: its wood and padlock gone, lamp "2"'s violet bulb in the doorway.
  const auto violet = [](Rgba c) { return c.r > 160 && c.r < 200 && c.g > 120 && c.g < 160 && c.b > 230; };
  EXPECT_GT(door.Count({150, 400, 240, 480}, violet), 500);
  EXPECT_EQ(door.Count({140, 420, 200, 490}, gold), 0) << "no padlock";

  // The NMT review: the question's card with the right answer in green and the pupil's in red.
  const auto green = [](Rgba c) { return c.g > 100 && c.g > c.r + 40 && c.g > c.b + 20; };
  const auto red = [](Rgba c) { return c.r > 140 && c.r > c.g + 60 && c.r > c.b + 60; };
  EXPECT_GT(review.Count({100, 160, 400, 192}, green), 100);
  EXPECT_GT(review.Count({100, 195, 320, 225}, red), 100);

  // The won level's popup: its light panel in the dimmed world, the HUD's crystal in its colour.
  const auto panel = popup.Average({340, 400, 370, 415});
  EXPECT_GT(panel.r, 200);
  EXPECT_GT(panel.g, 200);
  EXPECT_LT(Brightness(popup.Average({1100, 600, 1280, 720})), 3 * 120);
  EXPECT_GT(popup.Count(kHudCrystalBox, e2e::OfHue{SceneHue("Level1", "hud", kHudCrystal)}), 500);

  // The book's first slot: empty on HomeScene's first frames, crystal 0's colour once it
  // landed; the second slot stays empty.
  const e2e::OfHue crystal0{SceneHue("HomeScene", "placed1")};
  EXPECT_EQ(homeFirst.Count(kBookSlot1, crystal0), 0);
  EXPECT_GT(landed.Count(kBookSlot1, crystal0), 200);
  EXPECT_EQ(landed.Count(kBookSlot2, e2e::OfHue{SceneHue("HomeScene", "placed2")}), 0);
}

TEST(Playthrough, Level2AndHomeScreensOnTheWay) {
  e2e::Game game;
  auto road = RoadScreens(game, {kMykolaFirst, kPlanksLanded, kInRiver, kRespawned, kKitMade, kBridgeBuilt, kLevel2Done, kHomeAgain,
                                 kBothInBook, kPromptOpen, kPromptClosed, kLevel1Again});
  e2e::ExpectCleanExit(road.run);

  // Mykola's bubbles: a white box above him, its first text, then its second.
  constexpr PixelBox kBubble{340, 240, 670, 360};
  const auto white = [](Rgba c) { return c.r > 245 && c.g > 245 && c.b > 245; };
  EXPECT_GT(road.at[kMykolaFirst].Count(kBubble, white), 20'000);
  EXPECT_GT(road.at[kPlanksLanded].Count(kBubble, white), 20'000);
  EXPECT_NE(e2e::ColourCounts(road.at[kMykolaFirst], 1, 8, kBubble),
            e2e::ColourCounts(road.at[kPlanksLanded], 1, 8, kBubble))
      << "another text";

  // The rewards' icons in the open bag: the rope and the planks, then the little bridge alone in
  // the first slot, then nothing once it lies on the posts. A slot with an item stands out from
  // an empty one, and holds pixels of its icon's colour.
  const PixelBox slots[] = {{580, 578, 672, 670}, {712, 578, 804, 670}, {844, 578, 936, 670}};
  const auto empty = road.at[kBridgeBuilt].Average(slots[2]);
  const auto standsOut = [&](Rgba c) {
    return std::abs(c.r - empty.r) + std::abs(c.g - empty.g) + std::abs(c.b - empty.b) > 60;
  };
  struct Bag {
    const char* what;
    long long frame;
    std::vector<std::string> items;  // slot by slot
  };
  for (const Bag& bag : {Bag{"the rope and the planks", kPlanksLanded, {"rope", "planks"}},
                         Bag{"the little bridge", kKitMade, {"bridge_kit"}}, Bag{"nothing", kBridgeBuilt, {}}}) {
    SCOPED_TRACE(bag.what);
    const auto& shot = road.at[bag.frame];
    for (std::size_t slot = 0; slot < 3; ++slot) {
      SCOPED_TRACE(testing::Message() << "slot " << slot + 1);
      if (slot < bag.items.size()) {
        EXPECT_GT(shot.Count(slots[slot], standsOut), 4000);
        EXPECT_GT(shot.Count(slots[slot], e2e::OfHue{IconHue(bag.items[slot])}), 1000);
      } else {
        EXPECT_LT(shot.Count(slots[slot], standsOut), 50);
      }
    }
  }

  // The fall: the water hides the player, who then stands on the near bank's edge, never over
  // the river or beyond it.
  const e2e::Near shirt{{217, 67, 59, 255}};
  EXPECT_EQ(road.at[kInRiver].Count({0, 0, 1280, 720}, shirt), 0) << "under the water";
  EXPECT_GT(road.at[kRespawned].Count({450, 430, 540, 540}, shirt), 200) << "on the near bank";
  EXPECT_EQ(road.at[kRespawned].Count({560, 0, 1280, 720}, shirt), 0);

  // The bridge: broken posts while the kit is in the bag, the deck with its rope railing once it
  // was dropped there; the HUD's crystal still grey.
  const e2e::Near railing{{217, 180, 122, 255}};
  constexpr PixelBox kRailing{560, 470, 1100, 530};
  EXPECT_EQ(road.at[kKitMade].Count(kRailing, railing), 0) << "the bridge still broken";
  EXPECT_GT(road.at[kBridgeBuilt].Count(kRailing, railing), 300) << "the deck and its railing";
  const e2e::OfHue hud1{SceneHue("Level2", "hud", kHudCrystal)};
  EXPECT_EQ(road.at[kBridgeBuilt].Count(kHudCrystalBox, hud1), 0);

  // The won level's popup over the dimmed river bank, the HUD's crystal in crystal 1's colour.
  const auto& popup = road.at[kLevel2Done];
  const auto panel = popup.Average({340, 400, 370, 415});
  EXPECT_GT(panel.r, 200);
  EXPECT_GT(panel.g, 200);
  EXPECT_LT(Brightness(popup.Average({1100, 600, 1280, 720})), 3 * 120);
  EXPECT_GT(popup.Count(kHudCrystalBox, hud1), 500);

  // The book: crystal 0 in its slot from the first frames, crystal 1 in flight, then beside it.
  // The two crystals have colours of their own, each in its own slot.
  const double hue0 = SceneHue("HomeScene", "placed1"), hue1 = SceneHue("HomeScene", "placed2");
  const double apart = std::min(std::fabs(hue0 - hue1), 360 - std::fabs(hue0 - hue1));
  ASSERT_GT(apart, 40) << "crystals 0 and 1 at hues " << hue0 << " and " << hue1;
  const e2e::OfHue crystal0{hue0}, crystal1{hue1};
  EXPECT_GT(road.at[kHomeAgain].Count(kBookSlot1, crystal0), 200);
  EXPECT_EQ(road.at[kHomeAgain].Count(kBookSlot2, crystal1), 0) << "not landed yet";
  const auto& both = road.at[kBothInBook];
  EXPECT_GT(both.Count(kBookSlot1, crystal0), 200);
  EXPECT_GT(both.Count(kBookSlot2, crystal1), 200);
  EXPECT_EQ(both.Count(kBookSlot1, crystal1), 0);
  EXPECT_EQ(both.Count(kBookSlot2, crystal0), 0);

  // The replay prompt: its light panel over the dimmed home screen; after «Ні» the screen as it
  // was, both crystals in the book.
  constexpr PixelBox kCorner{1100, 600, 1280, 720};
  const auto& prompt = road.at[kPromptOpen];
  EXPECT_GT(prompt.Average({330, 495, 360, 520}).r, 200) << "the panel";
  EXPECT_LT(Brightness(prompt.Average(kCorner)), Brightness(both.Average(kCorner)) * 6 / 10);
  const auto& closed = road.at[kPromptClosed];
  EXPECT_NEAR(Brightness(closed.Average(kCorner)), Brightness(both.Average(kCorner)), 6);
  EXPECT_GT(closed.Count(kBookSlot1, crystal0), 200);
  EXPECT_GT(closed.Count(kBookSlot2, crystal1), 200);

  // «Так»: Level1 afresh: its HUD's crystal grey again (the sky's blue about it aside), the
  // padlock on the door and lamp "0"'s yellow bulb on its post.
  const auto& level1 = road.at[kLevel1Again];
  EXPECT_LT(level1.Count(kHudCrystalBox, e2e::OfHue{SceneHue("Level1", "hud", kHudCrystal)}), 50);
  const auto gold = [](Rgba c) { return c.r > 220 && c.g > 170 && c.g < 215 && c.b < 90; };
  EXPECT_GT(level1.Count({1120, 430, 1170, 485}, gold), 300) << "the padlock";
  EXPECT_GT(level1.Count({905, 420, 955, 465}, gold), 300) << "lamp 0's bulb";
}

TEST(Playthrough, RestartedOnTheRoadsFolderTheBookShowsLevel2sCrystalAtOnceAndTheSettingsReadZero) {
  // The settings' difficulty line on the road's first visit, before and after «Нульовий».
  e2e::Game first;
  auto settings = RoadScreens(first, {15, 25}, 26);
  e2e::ExpectCleanExit(settings.run);
  static constexpr PixelBox kDifficultyLine{300, 150, 980, 200};
  const auto line = [](const engine::testing::PngImage& shot) {
    return e2e::ColourCounts(shot, 1, 8, kDifficultyLine);
  };
  ASSERT_NE(line(settings.at[15]), line(settings.at[25])) << "«Складність: Низький», then «Нульовий»";

  // The whole road, then the game again from Boot on the same folder: the gear on HomeScene.
  e2e::Game game;
  e2e::ExpectCleanExit(game.Run(Until(std::nullopt)));
  auto again = game.Run({.args = {"--size", "1280x720"},
                         .frames = 25,
                         .input = std::vector<e2e::Step>{e2e::Screenshot(6, "book.png"), e2e::Tap(10, 1216, 64),
                                                         e2e::Screenshot(20, "settings.png")},
                         .seed = kSeed});
  e2e::ExpectCleanExit(again);
  EXPECT_EQ(AnalyticsLines(again), (std::vector<std::string>{"scene_open | scene=Boot, entry_point=unknown",
                                                             "scene_open | scene=HomeScene, entry_point=unknown",
                                                             "scene_exit | scene=HomeScene, reason=app_quit"}));
  // Level2's crystal in its slot on HomeScene's first frames, where a flight would still be
  // on its way; Level1's slot empty since «Так».
  const auto book = again.ShotOf("book.png");
  EXPECT_GT(book.Count(kBookSlot2, e2e::OfHue{SceneHue("HomeScene", "placed2")}), 200);
  EXPECT_EQ(book.Count(kBookSlot1, e2e::OfHue{SceneHue("HomeScene", "placed1")}), 0);
  // The difficulty line reads as it did right after «Нульовий»; the save keeps its records.
  EXPECT_EQ(line(again.ShotOf("settings.png")), line(settings.at[25]));
  EXPECT_EQ(*again.Level("Level1"), kLevel1Reset);
  EXPECT_EQ(*again.Level("Level2"), kLevel2Won);
}

}  // namespace
