/*
 * Checks completion and score keeping together, since both work on the same level records and the
 * same save file. The fixture gathers both managers' events in one list, and the tests compare
 * that list, the record in memory and the JSON read back from disk. A planted marker tells whether
 * a save was written: it is expected to be gone after a write and intact where a call must leave
 * the file alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/serial/json_record.h"
#include "game/core/level_progress_manager.h"
#include "game/core/level_score_manager.h"
#include "game/core/save_service.h"
#include "game/core/testing/core_test.h"

namespace {

using core_testing::CoreTest;
using engine::LogLevel;
using Type = LevelScoreManager::LampQuizType;

class ProgressTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Both subscriptions append to one list with different prefixes, so a test can check the order
    // between the two managers' events as well as their number.
    LevelProgressManager::OnChanged.Subscribe(
        [this](const std::string& s) { events.push_back("changed " + s); });
    LevelScoreManager::OnScoreChanged.Subscribe(
        [this](const std::string& s) { events.push_back("score " + s); });
  }
  // Reads the level from the saved text, not from memory, so it shows only what has reached the
  // file. A missing or unparsable save gives a null JSON value, which makes the comparison in the
  // test fail rather than crash.
  engine::Json SavedLevel(std::size_t index) const {
    auto text = ReadSave();
    auto json = text ? engine::ParseJson(*text) : std::nullopt;
    return json ? (*json)["levels"][index] : engine::Json();
  }
  std::vector<std::string> events;
};

struct Report {
  std::string lamp;
  Type type;
  float score;
};
struct HudCase {
  std::string name;
  std::vector<Report> reports;
  bool has;
  float value;
};

// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// in place of the raw bytes of the struct.
void PrintTo(const HudCase& c, std::ostream* os) { *os << c.name; }

class HudValueTest : public ProgressTest, public ::testing::WithParamInterface<HudCase> {};

TEST_P(HudValueTest, AKeyScoreWinsElseTheMeanOfEachPracticeLampsLastScore) {
  StartSaveService();
  for (const Report& r : GetParam().reports) LevelScoreManager::ReportScore("L1", r.lamp, r.type, r.score);
  // Starts at a value no case expects, so the NoScoreYet case proves that the output is set to 0
  // even when the call returns false.
  float value = -1.0f;
  EXPECT_EQ(LevelScoreManager::TryGetHudValue("L1", value), GetParam().has);
  EXPECT_EQ(value, GetParam().value);
  EXPECT_EQ(LevelScoreManager::GetFinalForHome("L1"), GetParam().value);
  // One event for each report, including those that only replace an earlier score.
  EXPECT_EQ(events.size(), GetParam().reports.size());
}

// In the replaced-score case lamp a goes from 120 to 100 while b stays at 150, so the mean is (100
// + 150) / 2 = 125; counting all three reports would give a different value. The float case
// repeats the manager's own additions and division, so exact equality holds.
INSTANTIATE_TEST_SUITE_P(
    Scores, HudValueTest,
    ::testing::Values(
        HudCase{"NoScoreYet", {}, false, 0.0f},
        HudCase{"TwoPracticeLamps", {{"a", Type::Practice, 120}, {"b", Type::Practice, 150}}, true, 135},
        HudCase{"APracticeLampKeepsItsLastScore",
                {{"a", Type::Practice, 120}, {"b", Type::Practice, 150}, {"a", Type::Practice, 100}},
                true, 125},
        HudCase{"AKeyScoreHidesPractice", {{"a", Type::Practice, 180}, {"k", Type::Key, 90}}, true, 90},
        HudCase{"TheLastKeyScoreWinsEvenWhenLower", {{"k", Type::Key, 150}, {"k", Type::Key, 40}}, true, 40},
        HudCase{"TheMeanIsSummedInFloat",
                {{"a", Type::Practice, 100}, {"b", Type::Practice, 100}, {"c", Type::Practice, 101}},
                true, (100.0f + 100.0f + 101.0f) / 3.0f}),
    [](const auto& info) { return info.param.name; });

TEST_F(ProgressTest, ScoresAreSavedBeforeTheEventAndEveryReportWritesAndRaises) {
  StartSaveService();
  // The listener reads the file while the event is being raised, so finding the score there proves
  // that the save came first.
  std::vector<engine::Json> seenByListener;
  LevelScoreManager::OnScoreChanged.Subscribe(
      [&](const std::string&) { seenByListener.push_back(SavedLevel(0)); });
  // The second report repeats the first and changes no value, yet it must still write the file and
  // raise the event.
  for (int i = 0; i < 2; ++i) {
    PlantMarker();
    LevelScoreManager::ReportScore("L1", "lamp", Type::Practice, 130.0f);
    EXPECT_FALSE(MarkerIntact());
  }
  ASSERT_EQ(seenByListener.size(), 2u);
  EXPECT_EQ(seenByListener[0]["practiceScores"], engine::Json::parse("[130.0]"));
  EXPECT_EQ(events, (std::vector<std::string>{"score L1", "score L1"}));
  EXPECT_EQ(SavedLevel(0)["practiceLampIds"], engine::Json::parse(R"(["lamp"])"));
}

TEST_F(ProgressTest, AScoreThatIsNotAFiniteNumberIsRefused) {
  StartSaveService();
  LevelScoreManager::ReportScore("L1", "a", Type::Practice, 150.0f);
  events.clear();
  PlantMarker();
  // Three values, each reported as a practice and as a key score, account for the six warnings
  // expected below.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    LevelScoreManager::ReportScore("L1", "a", Type::Practice, bad);
    LevelScoreManager::ReportScore("L1", "k", Type::Key, bad);
  }
  EXPECT_TRUE(MarkerIntact());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(log->Count(LogLevel::Warning, "[LevelScoreManager]"), 6);
  // The earlier practice score still counts and no key score was set, since that would have taken
  // its place.
  EXPECT_EQ(LevelScoreManager::GetFinalForHome("L1"), 150.0f);
}

TEST_F(ProgressTest, TheWonCrystalIsHandedToTheHomeScreenOnce) {
  StartSaveService();
  LevelProgressManager::SetCrystalCollected("L1", 5);
  LevelProgressManager::SetCrystalCollected("L2", 3);  // replaces the one not yet shown
  EXPECT_EQ(events, (std::vector<std::string>{"changed L1", "changed L2"}));
  EXPECT_TRUE(LevelProgressManager::IsCrystalCollected("L1"));
  // L2 was created second, so its record has index 1 in the saved list.
  EXPECT_EQ(SavedLevel(1)["crystalId"], 3);

  std::string scene;
  int crystal = 0;
  PlantMarker();
  ASSERT_TRUE(LevelProgressManager::TryConsumeLastCompleted(scene, crystal));
  EXPECT_EQ(scene, "L2");
  EXPECT_EQ(crystal, 3);
  EXPECT_FALSE(MarkerIntact());  // the clearing is saved
  PlantMarker();
  // The first call left the stored pair as an empty name and -1, which is what the outputs now
  // receive. Nothing is cleared a second time, so the file is not written either.
  EXPECT_FALSE(LevelProgressManager::TryConsumeLastCompleted(scene, crystal));
  EXPECT_EQ(scene, "");
  EXPECT_EQ(crystal, -1);
  EXPECT_TRUE(MarkerIntact());
  EXPECT_EQ(events.size(), 2u);  // consuming raises nothing
}

TEST_F(ProgressTest, ACrystalWithANegativeIdCompletesTheLevelButIsNeverHandedOver) {
  StartSaveService();
  LevelProgressManager::SetCrystalCollected("L1", -4);
  EXPECT_TRUE(LevelProgressManager::IsCrystalCollected("L1"));
  std::string scene;
  int crystal = 0;
  EXPECT_FALSE(LevelProgressManager::TryConsumeLastCompleted(scene, crystal));
  EXPECT_EQ(scene, "L1");  // the stored pair, left in place
  EXPECT_EQ(crystal, -4);
  // The refusal cleared nothing, and asking again still does not hand the crystal over.
  EXPECT_FALSE(LevelProgressManager::TryConsumeLastCompleted(scene, crystal));
}

TEST_F(ProgressTest, WithoutASaveServiceNothingIsRecordedAndNothingRaised) {
  LevelProgressManager::SetCrystalCollected("L1", 1);
  LevelScoreManager::ReportScore("L1", "a", Type::Key, 100.0f);
  // Only the two writing calls log an error, one from each manager, because they go through the
  // creating look-up. The resets and the readers further down return quietly.
  EXPECT_EQ(log->Count(LogLevel::Error,
                       "[LevelProgressManager] SaveService.Instance is null. Check initialization "
                       "order."),
            1);
  EXPECT_EQ(log->Count(LogLevel::Error,
                       "[LevelScoreManager] SaveService.Instance is null. Check AutoCreate/Awake "
                       "order."),
            1);
  LevelProgressManager::ResetLevel("L1");
  LevelScoreManager::ResetLevel("L1");
  EXPECT_TRUE(events.empty());
  // The outputs start with other values, so the checks show that they are overwritten even when
  // there is no service.
  std::string scene = "x";
  int crystal = 9;
  EXPECT_FALSE(LevelProgressManager::TryConsumeLastCompleted(scene, crystal));
  EXPECT_EQ(scene, "");
  EXPECT_EQ(crystal, -1);
  EXPECT_FALSE(LevelProgressManager::IsCrystalCollected("L1"));
  float value = 5.0f;
  EXPECT_FALSE(LevelScoreManager::TryGetHudValue("L1", value));
  EXPECT_EQ(value, 0.0f);
}

TEST_F(ProgressTest, AnEmptySceneNameDoesNothing) {
  SaveService* save = StartSaveService();
  PlantMarker();
  LevelProgressManager::SetCrystalCollected("", 1);
  LevelScoreManager::ReportScore("", "a", Type::Key, 100.0f);
  LevelProgressManager::ResetLevel("");
  LevelScoreManager::ResetLevel("");
  EXPECT_FALSE(LevelProgressManager::IsCrystalCollected(""));
  EXPECT_TRUE(MarkerIntact());
  EXPECT_TRUE(events.empty());
  // GetOrCreateLevel would file an empty name under "UnknownScene"; the managers return before
  // reaching it, so no such record appears.
  EXPECT_TRUE(save->State()->levels.empty());
  EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(ProgressTest, TheTwoResetsClearTheirOwnPartsOnly) {
  SaveService* save = StartSaveService();
  LevelProgressManager::SetCrystalCollected("L1", 2);
  LevelScoreManager::ReportScore("L1", "a", Type::Practice, 120.0f);
  LevelScoreManager::ReportScore("L1", "k", Type::Key, 90.0f);
  save->MarkLampRewarded("L1", 4);
  save->SetWorldState("L1", "door", 1);
  // Held across both resets: they clear the shared record in place, so this pointer sees the
  // changes without another look-up.
  auto level = save->State()->GetLevel("L1");
  level->inventoryItemIds = {"key"};
  // Drops the events of the preparation, so the final comparison sees only those of the resets.
  events.clear();

  PlantMarker();
  LevelProgressManager::ResetLevel("NoSuchLevel");
  LevelScoreManager::ResetLevel("NoSuchLevel");
  EXPECT_TRUE(MarkerIntact());
  EXPECT_TRUE(events.empty());

  LevelProgressManager::ResetLevel("L1");
  EXPECT_FALSE(level->crystalCollected);
  EXPECT_EQ(level->crystalId, -1);
  EXPECT_TRUE(level->inventoryItemIds.empty());
  EXPECT_TRUE(level->worldStateIds.empty());
  EXPECT_TRUE(level->worldStateValues.empty());
  EXPECT_EQ(level->rewardedLampIds, (std::vector<int>{4}));
  // The key score of 90 is still there and hides the practice score of 120, so the progress reset
  // has left the scores alone.
  EXPECT_EQ(LevelScoreManager::GetFinalForHome("L1"), 90.0f);
  EXPECT_EQ(save->State()->lastCompletedScene, "L1");  // the hand-off stays
  EXPECT_EQ(SavedLevel(0)["crystalCollected"], false);

  LevelScoreManager::ResetLevel("L1");
  EXPECT_TRUE(level->practiceLampIds.empty());
  EXPECT_TRUE(level->practiceScores.empty());
  EXPECT_FALSE(level->hasKeyScore);
  EXPECT_EQ(level->keyScore, 0.0f);
  // Rewarded lamps belong to neither reset and outlive both.
  EXPECT_EQ(level->rewardedLampIds, (std::vector<int>{4}));
  EXPECT_EQ(SavedLevel(0)["hasKeyScore"], false);
  EXPECT_EQ(events, (std::vector<std::string>{"changed L1", "score L1"}));
}

}  // namespace
