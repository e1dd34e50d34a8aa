/*
 * Runs SaveService against a real data folder: a test puts bytes on disk, starts the service,
 * changes progress, then compares files, log and in-memory state. The first fixtures leave the
 * shared DurableWriter's thread stopped, so a save's file and log lines can be checked as soon as
 * the call returns. The background fixtures start that thread and must call Drain, or step frames,
 * before they look. Disk faults come from a FailureSeam, which acts only while it is in scope. The
 * DiskCase table runs in both modes through one shared method, so the two must end with the same
 * files.
 */
#include "game/core/save_service.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/durable_writer.h"
#include "engine/platform/preferences.h"
#include "engine/scene/runtime.h"
#include "engine/serial/json_record.h"
#include "game/core/testing/core_test.h"

namespace {

namespace fs = std::filesystem;
using core_testing::CoreTest;
using engine::LogLevel;

// Gives the keys in the order the object iterates them, so a comparison pins the order of the file
// as well as its content. The expected "levels", "lastCompletedScene", "lastCompletedCrystalId" is
// not alphabetical, so a JSON type that sorted its keys would fail here.
std::vector<std::string> Keys(const engine::Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Never fails by itself: a file that cannot be read gives JSON null, and text that does not parse
// gives the JSON string "unparsable". Neither is an object, so a test that asserts is_object()
// first stops with a clear message before it indexes into the result.
engine::Json ParseFile(const fs::path& path) {
  auto text = engine::files::ReadAll(path);
  if (!text) return engine::Json();
  auto json = engine::ParseJson(*text);
  return json ? *json : engine::Json("unparsable");
}

// Sets each field away from its default, so one that the codec dropped would come back different.
// The parallel lists have two entries each on purpose: reading cuts unequal pairs to the shorter
// one, and the round trip would then no longer match.
LevelState FilledLevel(const std::string& name) {
  LevelState level;
  level.sceneName = name;
  level.crystalCollected = true;
  level.crystalId = 3;
  level.rewardedLampIds = {0, 7};
  level.practiceLampIds = {"lamp_a", "Лампа"};
  // Neither 400/3 nor 0.1 has an exact binary form, so these scores show whether the decimal text
  // carries enough digits to give the same float back.
  level.practiceScores = {400.0f / 3.0f, 0.1f};
  level.hasKeyScore = true;
  level.keyScore = 142.5f;
  level.inventoryItemIds = {"key", "book"};
  level.collectedWorldObjectIds = {"chest"};
  level.worldStateIds = {"door", "bridge"};
  // The second value is the smallest int. It is spelled as a difference because 2147483648 does
  // not fit an int, so a plain negated literal would have a wider type, and narrowing inside the
  // braces is checked.
  level.worldStateValues = {1, -2147483647 - 1};
  return level;
}

// Compares field by field so that a failure names the field, and goes on after a mismatch to show
// the others. A field added to LevelState needs a line here and a non-default value in
// FilledLevel; without both, the round-trip tests pass without covering it.
void ExpectSameLevel(const LevelState& a, const LevelState& b) {
  EXPECT_EQ(a.sceneName, b.sceneName);
  EXPECT_EQ(a.crystalCollected, b.crystalCollected);
  EXPECT_EQ(a.crystalId, b.crystalId);
  EXPECT_EQ(a.rewardedLampIds, b.rewardedLampIds);
  EXPECT_EQ(a.practiceLampIds, b.practiceLampIds);
  EXPECT_EQ(a.practiceScores, b.practiceScores);  // floats must come back bit for bit
  EXPECT_EQ(a.hasKeyScore, b.hasKeyScore);
  EXPECT_EQ(a.keyScore, b.keyScore);
  EXPECT_EQ(a.inventoryItemIds, b.inventoryItemIds);
  EXPECT_EQ(a.collectedWorldObjectIds, b.collectedWorldObjectIds);
  EXPECT_EQ(a.worldStateIds, b.worldStateIds);
  EXPECT_EQ(a.worldStateValues, b.worldStateValues);
}

// ---------------------------------------------------------------- the file

class SaveFileTest : public CoreTest {};

// With neither "save.json" nor its temporary file present, Load keeps the default state and
// OnCreate's SaveNow writes it out. The file must therefore exist right after the start, before
// anything has changed the progress, and a normal first start must log no warning or error.
TEST_F(SaveFileTest, FirstStartWritesTheEmptyStateAtOnce) {
  ASSERT_FALSE(fs::exists(SaveFile()));
  SaveService* save = StartSaveService();
  ASSERT_NE(save, nullptr);
  engine::Json json = ParseFile(SaveFile());
  ASSERT_TRUE(json.is_object());
  EXPECT_EQ(Keys(json),
            (std::vector<std::string>{"levels", "lastCompletedScene", "lastCompletedCrystalId"}));
  EXPECT_EQ(json["levels"], engine::Json::array());
  EXPECT_EQ(json["lastCompletedScene"], "");
  EXPECT_EQ(json["lastCompletedCrystalId"], -1);
  EXPECT_EQ(log->Count(LogLevel::Warning) + log->Count(LogLevel::Error), 0);
  EXPECT_TRUE(save->GetEntity().SurvivesLoads());
  EXPECT_EQ(save->GetEntity().Name(), "SaveService");
}

TEST_F(SaveFileTest, EveryFieldIsWrittenInOrderAndReadBackUnchanged) {
  // The filled level is assigned through the pointer, into the record the state already owns.
  // "Level2" stays as created, so it shows how a record of pure defaults is written.
  SaveService* save = StartSaveService();
  *save->State()->GetOrCreateLevel("Level1") = FilledLevel("Level1");
  save->State()->GetOrCreateLevel("Level2");
  save->State()->lastCompletedScene = "Level1";
  save->State()->lastCompletedCrystalId = 3;
  save->SaveNow();

  auto text = ReadSave();
  ASSERT_TRUE(text);
  // Pretty-printed: one key per line.
  EXPECT_NE(text->find("\n            \"sceneName\": \"Level1\",\n"), std::string::npos) << *text;
  engine::Json json = *engine::ParseJson(*text);
  // The untouched second level still writes its twelve keys, with empty lists as [] and not left
  // out. A reader of the file can rely on the full set whatever the player has done.
  EXPECT_EQ(Keys(json["levels"][1]),
            (std::vector<std::string>{"sceneName", "crystalCollected", "crystalId",
                                      "rewardedLampIds", "practiceLampIds", "practiceScores",
                                      "hasKeyScore", "keyScore", "inventoryItemIds",
                                      "collectedWorldObjectIds", "worldStateIds",
                                      "worldStateValues"}));
  EXPECT_EQ(json["levels"][1]["worldStateValues"], engine::Json::array());

  // Load puts a new GameState in place of the old one, so the checks below see what came back from
  // disk and not the records filled above.
  save->Load();
  ASSERT_EQ(save->State()->levels.size(), 2u);
  ExpectSameLevel(*save->State()->levels[0], FilledLevel("Level1"));
  EXPECT_EQ(save->State()->lastCompletedScene, "Level1");
  EXPECT_EQ(save->State()->lastCompletedCrystalId, 3);
}

// The save is written straight from the state; the file must stay what the state's JSON tree
// dumps to, as every save so far was written and as older saves on players' phones are.
TEST_F(SaveFileTest, TheFileIsTheTextOfTheStatesTreeByteForByte) {
  SaveService* save = StartSaveService();
  GameState& state = *save->State();
  // Twelve levels, each with the two entries from FilledLevel plus six more per parallel list, so
  // eight ids beside eight values. The scores 200k/7 give long fractions and k - 3 runs from -3 to
  // 2, which puts negative numbers in the text too.
  for (int i = 0; i < 12; ++i) {
    const std::string name = "Level" + std::to_string(i + 1);
    LevelState level = FilledLevel(name);
    level.crystalId = i;
    for (int k = 0; k < 6; ++k) {
      level.practiceLampIds.push_back("lamp_" + std::to_string(k));
      level.practiceScores.push_back(200.0f * static_cast<float>(k) / 7.0f);
      level.worldStateIds.push_back("switch_" + std::to_string(k));
      level.worldStateValues.push_back(k - 3);
    }
    *state.GetOrCreateLevel(name) = level;
  }
  // Inserted at index 5, so "Level6" moves to index 6. With the null and the oddly named level
  // created next, the state holds 14 entries.
  state.levels.insert(state.levels.begin() + 5, nullptr);  // a null entry a file may hold
  // The name needs escapes for its quotes and line break, and one item holds a tab. "bad \xC3"
  // ends in the first byte of a two-byte UTF-8 sequence with no second byte, so it cannot be
  // written as it stands.
  state.GetOrCreateLevel("Рівень \"лапки\"\n")->inventoryItemIds = {"ключ\t1", "bad \xC3"};
  state.lastCompletedScene = "Level12";
  state.lastCompletedCrystalId = 11;
  save->SaveNow();

  // SaveNow makes its text straight from the records with ToJson. Here the same state takes the
  // other route, Codec::Write into a tree and then DumpJson, and the two texts must be equal. A
  // change to one route needs the same change in the other.
  engine::SerialContext ctx;
  engine::Json tree;
  engine::Codec<GameState>::Write(state, tree, ctx);
  const std::optional<std::string> text = ReadSave();
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, engine::DumpJson(tree));

  // Read back and written again: the same bytes, the same records.
  const std::shared_ptr<GameState> before = save->State();
  save->Load();
  ASSERT_EQ(save->State()->levels.size(), before->levels.size());
  for (std::size_t i = 0; i < before->levels.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(save->State()->levels[i] == nullptr, before->levels[i] == nullptr);
    // The last entry, index 13, is left out of the record comparison: its broken byte comes back
    // as the replacement character, so it cannot equal the record in memory. The line after the
    // loop checks that one value instead.
    if (i + 1 < before->levels.size() && before->levels[i])
      ExpectSameLevel(*save->State()->levels[i], *before->levels[i]);
  }
  EXPECT_EQ(save->State()->levels.back()->inventoryItemIds[1], "bad \xEF\xBF\xBD");
  // The replacement character is valid UTF-8, so the second save has nothing left to replace and
  // gives the same bytes as the first. Loading and saving again must not alter a file further.
  save->SaveNow();
  EXPECT_EQ(ReadSave(), text);
}

// Fixes the exact text, indentation included. The scores are printed as floats, with just the
// digits needed to read the same float back: 400/3 becomes 133.33333 and 0.1f becomes 0.1. Widened
// to double first, the latter would print as 0.10000000149011612.
TEST_F(SaveFileTest, TheFileReadsAsItAlwaysHas) {
  SaveService* save = StartSaveService();
  LevelState& level = *save->State()->GetOrCreateLevel("Level1");
  level.rewardedLampIds = {2};
  level.practiceLampIds = {"lamp"};
  level.practiceScores = {400.0f / 3.0f};
  level.keyScore = 0.1f;
  save->SaveNow();
  EXPECT_EQ(ReadSave(), R"({
    "levels": [
        {
            "sceneName": "Level1",
            "crystalCollected": false,
            "crystalId": -1,
            "rewardedLampIds": [
                2
            ],
            "practiceLampIds": [
                "lamp"
            ],
            "practiceScores": [
                133.33333
            ],
            "hasKeyScore": false,
            "keyScore": 0.1,
            "inventoryItemIds": [],
            "collectedWorldObjectIds": [],
            "worldStateIds": [],
            "worldStateValues": []
        }
    ],
    "lastCompletedScene": "",
    "lastCompletedCrystalId": -1
})");
}

// What a file on disk turns into at start-up.
struct LoadCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must be unique within the table.
  std::string name;
  std::string file;
  bool loadFails;          // "Load failed" logged and the file kept aside
  int warnings;            // warning lines besides those of a failed load
  // Run on the loaded state after the log and the kept file were checked. An ASSERT inside it
  // leaves only this function, not the test, so the checks after the call still run.
  std::function<void(const GameState&)> check;
};

// GoogleTest finds this by argument type and prints the case's name in a failure, where it would
// otherwise dump the struct's bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class SaveLoadTest : public CoreTest, public ::testing::WithParamInterface<LoadCase> {};

// Starting the service is the whole action: OnCreate calls Load and then SaveNow, so the
// expectations cover both what was read and what was written back over it.
TEST_P(SaveLoadTest, StartsFromTheFileOrAFreshState) {
  const LoadCase& c = GetParam();
  WriteSave(c.file);
  SaveService* save = StartSaveService();
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(log->Count(LogLevel::Error, "[SaveService] Load failed: "), c.loadFails ? 1 : 0);
  // A file read only in part is kept as it was too: the save written next drops what was lost.
  const bool keptAside = c.loadFails || c.warnings > 0;
  // The folder holds no earlier kept save, so the first name of the series is the one used, both
  // for a file moved aside and for a copy.
  const fs::path aside = dataDir / "save.json.corrupt";
  EXPECT_EQ(fs::exists(aside), keptAside);
  if (keptAside) {
    EXPECT_EQ(engine::files::ReadAll(aside), c.file);
    EXPECT_EQ(log->Count(LogLevel::Warning, "save.json.corrupt"), 1);
  }
  // Keeping a file aside logs one warning of its own, which the case's count leaves out. Four
  // unreadable values log 4 + 1 = 5 warnings, and 5 - 1 matches the 4 in the table. Malformed text
  // logs an error plus that one warning, and 1 - 1 gives 0.
  EXPECT_EQ(log->Count(LogLevel::Warning) - (keptAside ? 1 : 0), c.warnings)
      << ::testing::PrintToString(log->Messages());
  c.check(*save->State());
  // Whatever was read, a valid file of it is on disk now.
  engine::Json json = ParseFile(SaveFile());
  ASSERT_TRUE(json.is_object());
  EXPECT_EQ(json["levels"].size(), save->State()->levels.size());
}

// The state of a player with no progress: what GameState's defaults must give when nothing could
// be taken from the file.
void Fresh(const GameState& s) {
  EXPECT_TRUE(s.levels.empty());
  EXPECT_EQ(s.lastCompletedScene, "");
  EXPECT_EQ(s.lastCompletedCrystalId, -1);
}

// An empty file and a JSON null start fresh in silence, because Load takes both as holding
// nothing. Text that does not parse, or that has something other than an object at the top, is a
// failed load. The remaining cases load, and their warning counts tell how many problems the codec
// met on the way.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveLoadTest,
    ::testing::Values(
        LoadCase{"EmptyFile", "", false, 0, Fresh},
        LoadCase{"MalformedJson", "{\"levels\": [", true, 0, Fresh},
        LoadCase{"NotAnObject", "[1, 2]", true, 0, Fresh},
        LoadCase{"JsonNull", "null", false, 0, Fresh},
        LoadCase{"MissingKeysKeepDefaults",
                 R"({"levels": [{"sceneName": "L1", "crystalCollected": true}]})", false, 0,
                 [](const GameState& s) {
                   auto l = s.GetLevel("L1");
                   ASSERT_TRUE(l);
                   EXPECT_TRUE(l->crystalCollected);
                   EXPECT_EQ(l->crystalId, -1);
                   EXPECT_EQ(l->keyScore, 0.0f);
                   EXPECT_TRUE(l->rewardedLampIds.empty());
                   EXPECT_TRUE(l->worldStateValues.empty());
                   EXPECT_EQ(s.lastCompletedCrystalId, -1);
                 }},
        LoadCase{"UnknownKeysAndBomAndOtherWhitespace",
                 "\xEF\xBB\xBF{\"extra\":{\"a\":[1]},\t\"levels\":[{\"sceneName\":\"L1\","
                 "\"crystalId\":4,\"future\":true}],\r\n\"lastCompletedScene\":\"L1\"}",
                 false, 0,
                 [](const GameState& s) {
                   // The byte order mark, the tabs and line breaks and the two unknown keys,
                   // "extra" and "future", cost no warning, so this file is not kept aside either.
                   // The unknown keys are simply gone from the save written next.
                   ASSERT_TRUE(s.GetLevel("L1"));
                   EXPECT_EQ(s.GetLevel("L1")->crystalId, 4);
                   EXPECT_EQ(s.lastCompletedScene, "L1");
                 }},
        LoadCase{"WrongTypedValuesKeepDefaultsOnly",
                 R"({"levels": [{"sceneName": "L1", "crystalId": "three", "keyScore": 90,
                     "practiceLampIds": null, "rewardedLampIds": [1, "x", 3]}],
                     "lastCompletedCrystalId": 1.5})",
                 false, 4,
                 [](const GameState& s) {
                   // The four warnings are the text in "crystalId", the null list, the "x" among
                   // the lamp ids and the fraction 1.5 for an integer. The whole number 90 is
                   // accepted for the float keyScore without one.
                   auto l = s.GetLevel("L1");
                   ASSERT_TRUE(l);
                   EXPECT_EQ(l->crystalId, -1);
                   EXPECT_EQ(l->keyScore, 90.0f);
                   EXPECT_TRUE(l->practiceLampIds.empty());
                   EXPECT_EQ(l->rewardedLampIds, (std::vector<int>{1, 3}));  // not lamp 0
                   EXPECT_EQ(s.lastCompletedCrystalId, -1);
                 }},
        LoadCase{"UnequalParallelListsAreCutToTheShorter",
                 R"({"levels": [{"sceneName": "L1",
                     "practiceLampIds": ["a", "b", "c"], "practiceScores": [10, 20],
                     "worldStateIds": ["door"], "worldStateValues": [1, 0, 1]}]})",
                 false, 2,
                 [](const GameState& s) {
                   // One warning for each pair of lists, however many entries are cut: three ids
                   // against two scores lose "c", and one id against three values loses the last
                   // two.
                   auto l = s.GetLevel("L1");
                   ASSERT_TRUE(l);
                   EXPECT_EQ(l->practiceLampIds, (std::vector<std::string>{"a", "b"}));
                   EXPECT_EQ(l->practiceScores, (std::vector<float>{10, 20}));
                   EXPECT_EQ(l->worldStateIds, (std::vector<std::string>{"door"}));
                   EXPECT_EQ(l->worldStateValues, (std::vector<int>{1}));
                 }},
        LoadCase{"UnreadablePairEntriesAreLeftOutWithTheirPartners",
                 R"({"levels": [{"sceneName": "L1",
                     "practiceLampIds": ["a", 7, "c", "d"], "practiceScores": [10, 20, "x", 40],
                     "inventoryItemIds": ["key", 5, "book"],
                     "worldStateIds": ["door", "gate"], "worldStateValues": [true, 1]}]})",
                 false, 4,
                 [](const GameState& s) {
                   // A bad entry takes its partner at the same index with it, or later ids would
                   // slide onto the wrong values. Index 1 goes because of the id 7 and takes score
                   // 20; index 2 goes because of the score "x" and takes "c". That leaves a with
                   // 10 and d with 40. The value true costs "door" in the same way.
                   auto l = s.GetLevel("L1");
                   ASSERT_TRUE(l);
                   EXPECT_EQ(l->practiceLampIds, (std::vector<std::string>{"a", "d"}));
                   EXPECT_EQ(l->practiceScores, (std::vector<float>{10, 40}));
                   EXPECT_EQ(l->worldStateIds, (std::vector<std::string>{"gate"}));
                   EXPECT_EQ(l->worldStateValues, (std::vector<int>{1}));
                   // Slots keep their places; an empty id fills none.
                   EXPECT_EQ(l->inventoryItemIds, (std::vector<std::string>{"key", "", "book"}));
                 }},
        LoadCase{"NullLevelEntriesAreSkipped",
                 R"({"levels": [null, {"sceneName": "L1"}]})", false, 0,
                 [](const GameState& s) {
                   // The null entry keeps its place at index 0 and the named level stays at index
                   // 1. GetLevel has to step over the null to find it.
                   ASSERT_EQ(s.levels.size(), 2u);
                   ASSERT_TRUE(s.GetLevel("L1"));
                   EXPECT_EQ(s.GetLevel("L1"), s.levels[1]);
                 }}),
    [](const auto& info) { return info.param.name; });

// What the data folder holds after a start and one more save. Every byte of a file that could
// not be read whole is still on disk: kept under a name of its own, never over an earlier
// kept file, or, when even keeping it fails, left where it is and not written over.
struct DiskCase {
  std::string name;
  std::map<std::string, std::string> before;        // the data folder at start
  // Applies to the start's load and save and to the save after it, and ends before the folder is
  // read back.
  std::vector<engine::files::Operation> failing;    // fail on every file, through the save
  // Compared as a whole map, so a leftover "save.json.tmp" or an unexpected extra copy fails the
  // case as surely as a missing file does.
  std::map<std::string, std::string> after;         // the whole folder; kSaved: a fresh save
  std::string named;  // a warning or error line names this; empty: no warning or error at all
};

void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.name; }

// Stands in the table for the text of this run's save, which ExpectNothingLost recognises by its
// content, so the cases need not spell out the JSON.
constexpr const char* kSaved = "<the save written by this run>";
// Well-formed JSON with one value of the wrong type: it loads with a warning, and takes the path
// that keeps a copy. The level "L1" itself survives, and the test's lamp is added to that same
// record.
constexpr const char* kPartial = R"({"levels": [{"sceneName": "L1", "crystalId": "three"}]})";
// Cut in the middle of a key, as an interrupted write could leave it, so it does not parse at all.
constexpr const char* kTorn = R"({"levels": [{"sceneNa)";

class SaveDiskTest : public CoreTest, public ::testing::WithParamInterface<DiskCase> {
 protected:
  // The body lives in the fixture and not in the TEST_P, so the suite that runs the writer's
  // thread can call the very same checks.
  void ExpectNothingLost();
};

TEST_P(SaveDiskTest, NothingThatWasNotReadIsLost) { ExpectNothingLost(); }

// Plants the files, starts the service with the chosen operations failing, and asks for one more
// save by marking a lamp. SaveNow thus runs twice, so a file that could not be kept aside must
// survive two attempts to write.
void SaveDiskTest::ExpectNothingLost() {
  const DiskCase& c = GetParam();
  for (const auto& [file, text] : c.before)
    ASSERT_TRUE(engine::files::WriteAll(dataDir / file, text));
  {
    // Installed before the service starts, so its first load is affected too. The enclosing block
    // removes it again before the folder is read, since a case that fails reads would otherwise
    // make ReadAll below fail as well.
    engine::files::FailureSeam seam([&c](engine::files::Operation op, const fs::path&) {
      return std::find(c.failing.begin(), c.failing.end(), op) != c.failing.end();
    });
    SaveService* save = StartSaveService();
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->MarkLampRewarded("L1", 1));
    EXPECT_TRUE(save->IsLampRewarded("L1", 1));  // in memory whatever the disk took
    engine::files::DurableWriter::Shared().Drain();  // the seam sees the writes through
  }
  std::map<std::string, std::string> after;
  for (const auto& entry : fs::directory_iterator(dataDir)) {
    const std::string file = entry.path().filename().string();
    // An entry that cannot be read, such as a folder, shows up in the comparison under this text
    // and does not vanish from it.
    std::string text = engine::files::ReadAll(entry.path()).value_or("<unreadable>");
    if (file == "save.json") {
      engine::Json json = ParseFile(entry.path());
      // Only a file with exactly one level that holds lamp 1 counts as this run's save. A kPartial
      // file that was left alone also has one level, but no lamp list, so it keeps its own text
      // and is told apart.
      if (json.is_object() && json["levels"].size() == 1 &&
          json["levels"][0]["rewardedLampIds"] == engine::Json::parse("[1]"))
        text = kSaved;
    }
    after[file] = text;
  }
  EXPECT_EQ(after, c.after);
  if (c.named.empty())
    EXPECT_EQ(log->Count(LogLevel::Warning) + log->Count(LogLevel::Error), 0);
  else
    EXPECT_GE(log->Count(c.named), 1) << ::testing::PrintToString(log->Messages());
}

using Op = engine::files::Operation;

// Both suites take their cases from this one list, so a case added here runs with and without the
// writer's thread. A torn temporary file is not kept, since it is ignored like no file at all,
// while one read in part is copied to "save.json.corrupt" before the save replaces it. In the
// cases that cannot keep the file, no "save.json" of this run may appear.
const std::vector<DiskCase>& DiskCases() {
  static const std::vector<DiskCase> cases = {
        DiskCase{"Missing", {}, {}, {{"save.json", kSaved}}, ""},
        DiskCase{"Empty", {{"save.json", ""}}, {}, {{"save.json", kSaved}}, ""},
        DiskCase{"TornTempAlone", {{"save.json.tmp", kTorn}}, {}, {{"save.json", kSaved}}, ""},
        DiskCase{"WrongTypes",
                 {{"save.json", kPartial}},
                 {},
                 {{"save.json", kSaved}, {"save.json.corrupt", kPartial}},
                 "as save.json.corrupt"},
        DiskCase{"WholeGarbage",
                 {{"save.json", "\x01garbage"}},
                 {},
                 {{"save.json", kSaved}, {"save.json.corrupt", "\x01garbage"}},
                 "as save.json.corrupt"},
        DiskCase{"UnreadableFile",
                 {{"save.json", "{}"}},
                 {Op::Read},
                 {{"save.json", kSaved}, {"save.json.corrupt", "{}"}},
                 "as save.json.corrupt"},
        DiskCase{"GarbageBesideAnEarlierKeptSave",
                 {{"save.json", "new bad"}, {"save.json.corrupt", "old bad"}},
                 {},
                 {{"save.json", kSaved},
                  {"save.json.corrupt", "old bad"},
                  {"save.json.corrupt.1", "new bad"}},
                 "as save.json.corrupt.1"},
        DiskCase{"WrongTypesBesideTwoEarlierKeptSaves",
                 {{"save.json", kPartial},
                  {"save.json.corrupt", "first"},
                  {"save.json.corrupt.1", "second"}},
                 {},
                 {{"save.json", kSaved},
                  {"save.json.corrupt", "first"},
                  {"save.json.corrupt.1", "second"},
                  {"save.json.corrupt.2", kPartial}},
                 "as save.json.corrupt.2"},
        DiskCase{"LoneTempReadInPart",
                 {{"save.json.tmp", kPartial}},
                 {},
                 {{"save.json", kSaved}, {"save.json.corrupt", kPartial}},
                 "as save.json.corrupt"},
        DiskCase{"GarbageThatCannotBeKept",
                 {{"save.json", "garbage"}},
                 {Op::Move, Op::KeepAside},
                 {{"save.json", "garbage"}},
                 "save.json is not written over"},
        DiskCase{"UnreadableFileThatCannotBeKept",
                 {{"save.json", "{}"}},
                 {Op::Read, Op::Move, Op::KeepAside},
                 {{"save.json", "{}"}},
                 "save.json is not written over"},
        DiskCase{"WrongTypesThatCannotBeKept",
                 {{"save.json", kPartial}},
                 {Op::KeepAside},
                 {{"save.json", kPartial}},
                 "save.json is not written over"},
        DiskCase{"LoneTempReadInPartThatCannotBeKept",
                 {{"save.json.tmp", kPartial}},
                 {Op::KeepAside},
                 {{"save.json.tmp", kPartial}},
                 "save.json.tmp is not written over"}};
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, SaveDiskTest, ::testing::ValuesIn(DiskCases()),
                         [](const auto& info) { return info.param.name; });

// The bar: two unreadable saves in a row are both still on disk afterwards.
TEST_F(SaveFileTest, TwoUnreadableSavesInARowAreBothKept) {
  // The start moves the first bad file to "save.json.corrupt" and writes a fresh save. kPartial
  // then replaces that save and is read in part, so its copy must take the next free name and
  // leave the first one alone.
  WriteSave("first bad");
  SaveService* save = StartSaveService();
  save->MarkLampRewarded("L1", 1);
  WriteSave(kPartial);
  save->Load();  // the next start
  // Load does not save by itself, so the two calls together repeat what OnCreate does at a start.
  // The level "L1" in the file comes from kPartial, read before its copy was made.
  save->SaveNow();
  EXPECT_EQ(engine::files::ReadAll(dataDir / "save.json.corrupt"), "first bad");
  EXPECT_EQ(engine::files::ReadAll(dataDir / "save.json.corrupt.1"), kPartial);
  EXPECT_EQ(ParseFile(SaveFile())["levels"][0]["sceneName"], "L1");
}

// A save that could not be kept aside is kept by the first save that can, which then writes.
TEST_F(SaveFileTest, AnUnkeptSaveIsKeptAsideByTheFirstSaveThatCan) {
  WriteSave("garbage");
  SaveService* save = nullptr;
  {
    // The file cannot be moved aside while this is in scope, so the service remembers it as unkept
    // and each SaveNow tries again before it gives up.
    engine::files::FailureSeam seam([](Op op, const fs::path&) { return op == Op::KeepAside; });
    save = StartSaveService();
    EXPECT_EQ(log->Count(LogLevel::Error, "Could not keep the unreadable save aside, so save.json"
                                          " is not written over in this run"),
              1);
    save->MarkLampRewarded("L1", 1);
    // Two refused saves: the one OnCreate makes right after the load, and the one for the lamp
    // just marked.
    EXPECT_EQ(log->Count(LogLevel::Error, "[SaveService] Save failed: save.json"), 2);
    // Wiping all progress leaves it too: it was never part of the progress shown.
    save->WipeAll();
    EXPECT_EQ(ReadSave(), "garbage");
  }
  // The seam is gone, so this save first moves the garbage aside and then writes. The file holds
  // lamp 2 alone because WipeAll had already replaced the state that held lamp 1.
  save->MarkLampRewarded("L1", 2);
  EXPECT_EQ(engine::files::ReadAll(dataDir / "save.json.corrupt"), "garbage");
  EXPECT_EQ(ParseFile(SaveFile())["levels"][0]["rewardedLampIds"], engine::Json::parse("[2]"));
}

// Load falls back to the temporary file only when "save.json" is missing, and warns that it did.
// The save after it writes its text to that same temporary name and renames it into place, which
// is why the leftover is gone at the end.
TEST_F(SaveFileTest, ACompleteLeftoverTempFileStandsInForAMissingSave) {
  ASSERT_TRUE(engine::files::WriteAll(dataDir / "save.json.tmp",
                                      R"({"levels": [{"sceneName": "L1", "crystalId": 2}]})"));
  SaveService* save = StartSaveService();
  ASSERT_TRUE(save->State()->GetLevel("L1"));
  EXPECT_EQ(log->Count(LogLevel::Warning, "save.json.tmp"), 1);
  EXPECT_EQ(ParseFile(SaveFile())["levels"][0]["crystalId"], 2);
  EXPECT_FALSE(fs::exists(dataDir / "save.json.tmp"));
}

TEST_F(SaveFileTest, ATornTempFileIsIgnoredAndAPresentSaveWins) {
  // Without a save beside it, the torn text counts as a first start without a word in the log. The
  // save that follows reuses the name, so nothing of it remains.
  ASSERT_TRUE(engine::files::WriteAll(dataDir / "save.json.tmp", R"({"levels": [{"sceneNa)"));
  SaveService* save = StartSaveService();
  EXPECT_TRUE(save->State()->levels.empty());
  EXPECT_TRUE(log->Records().empty());

  ASSERT_TRUE(engine::files::WriteAll(dataDir / "save.json.tmp",
                                      R"({"levels": [{"sceneName": "FromTemp"}]})"));
  // Now both files are complete, and "save.json" must be the one read: the temporary file is not
  // consulted while the real save exists.
  WriteSave(R"({"levels": [{"sceneName": "FromSave"}]})");
  save->Load();
  EXPECT_TRUE(save->State()->GetLevel("FromSave"));
  EXPECT_FALSE(save->State()->GetLevel("FromTemp"));
}

TEST_F(SaveFileTest, AFailedWriteIsReportedAndLeavesTheOldFileAndTheStateAlone) {
  SaveService* save = StartSaveService();
  save->MarkLampRewarded("L1", 1);
  const auto before = ReadSave();
  // A folder where the temporary file must go makes every write fail.
  fs::create_directory(dataDir / "save.json.tmp");
  // The result tells whether the lamp was new, not whether the disk took the save. It stays true
  // here and the lamp counts as rewarded in memory.
  EXPECT_TRUE(save->MarkLampRewarded("L1", 2));
  EXPECT_EQ(log->Count(LogLevel::Error, "[SaveService] Save failed: "), 1);
  EXPECT_EQ(ReadSave(), before);
  EXPECT_TRUE(save->IsLampRewarded("L1", 2));

  fs::remove(dataDir / "save.json.tmp");
  save->SaveNow();
  // A save writes the whole state, so the first one that goes through also brings lamp 2, whose
  // own write had failed.
  EXPECT_EQ(ParseFile(SaveFile())["levels"][0]["rewardedLampIds"], engine::Json::parse("[1, 2]"));
}

// A save process killed at random moments, over and over: the file on disk is always one
// whole save that still holds the first level.
TEST_F(SaveFileTest, KillingTheProcessDuringSavesNeverLosesASavedLevel) {
  SaveService* save = StartSaveService();
  save->MarkLampRewarded("Level1", 4);
  // A fixed seed gives the same series of delays, up to 20 ms, in each run of the test, though
  // where a kill lands still depends on the machine.
  std::mt19937 random(7);
  for (int round = 0; round < 25; ++round) {
    // The child gets its own copy of the state, so its filler levels never reach the parent and
    // each round begins from "Level1" alone. A fork copies only the calling thread, so this test
    // relies on the writer's thread not running.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must never leave this block, or it would go on as a second test run. Its loop has
    // no end; only the SIGKILL stops it.
    if (child == 0) {
      // Ever larger saves, so the kill can land inside a write as well as between them.
      for (int i = 0;; ++i) {
        auto level = save->State()->GetOrCreateLevel("Filler" + std::to_string(i % 40));
        level->inventoryItemIds.assign(static_cast<std::size_t>(i % 50), "item");
        save->SaveNow();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Read only after waitpid has seen the child end, so no write can still be under way.
    // Whichever save was the last to be renamed into place, it must parse as a whole and have
    // "Level1" first.
    engine::Json json = ParseFile(SaveFile());
    ASSERT_TRUE(json.is_object()) << "round " << round;
    ASSERT_FALSE(json["levels"].empty());
    EXPECT_EQ(json["levels"][0]["sceneName"], "Level1");
    EXPECT_EQ(json["levels"][0]["rewardedLampIds"], engine::Json::parse("[4]"));
  }
}

// ---------------------------------------------------------------- records

class SaveRecordsTest : public CoreTest {};

// Creating with an empty name gives the shared record "UnknownScene", the same one on later calls,
// whereas looking up an empty name finds nothing. The store's own methods reject an empty scene
// before they get here.
TEST_F(SaveRecordsTest, EmptyNamesAreUnknownSceneOnlyWhenCreating) {
  GameState state;
  auto unknown = state.GetOrCreateLevel("");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->sceneName, "UnknownScene");
  EXPECT_EQ(state.GetOrCreateLevel(""), unknown);
  EXPECT_EQ(state.GetOrCreateLevel("UnknownScene"), unknown);
  EXPECT_EQ(state.GetLevel(""), nullptr);
  EXPECT_EQ(state.GetLevel("unknownscene"), nullptr);  // names compare exactly
  EXPECT_EQ(state.levels.size(), 1u);
}

TEST_F(SaveRecordsTest, AHeldRecordStaysValidAcrossAppendsAndAWipe) {
  SaveService* save = StartSaveService();
  // The state holds its levels through shared pointers, so the hundred appends below may move the
  // list but not the records. A caller can keep one and go on changing it.
  auto held = save->State()->GetOrCreateLevel("Level1");
  for (int i = 0; i < 100; ++i) save->State()->GetOrCreateLevel("L" + std::to_string(i));
  held->inventoryItemIds.push_back("key");
  // Changing a held record writes nothing by itself; the caller has to ask for the save.
  save->MarkDirtyAndSave();
  EXPECT_EQ(ParseFile(SaveFile())["levels"][0]["inventoryItemIds"][0], "key");

  save->WipeAll();
  held->inventoryItemIds.push_back("book");  // outside the store now, but still alive
  EXPECT_EQ(save->State()->GetLevel("Level1"), nullptr);
  EXPECT_EQ(held->inventoryItemIds.size(), 2u);
}

// The queries answer neutrally for empty or unknown names and never write.
TEST_F(SaveRecordsTest, QueriesGiveNeutralAnswersAndNeverWrite) {
  SaveService* save = StartSaveService();
  save->MarkLampRewarded("L1", 2);
  save->SetWorldState("L1", "door", 5);
  save->MarkWorldObjectCollected("L1", "chest");
  // Any write of the save from here on would replace the marker, so finding it intact at the end
  // proves that the queries wrote nothing.
  PlantMarker();
  // The id serves twice, as a world state id and as a collected object id. The rows with "door"
  // and "chest" thus also show that the two lists do not answer for each other. The default -9 is
  // a value no entry holds, so it cannot be mistaken for a stored one.
  struct Case {
    std::string scene, id;
    int lamp;
    bool rewarded;
    int state;
    bool collected;
  };
  const Case cases[] = {
      {"L1", "door", 2, true, 5, false},   {"L1", "chest", 3, false, -9, true},
      {"", "door", 2, false, -9, false},   {"L1", "", -1, false, -9, false},
      {"L2", "door", 2, false, -9, false}, {"l1", "door", 2, false, -9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene + "/" + c.id);
    EXPECT_EQ(save->IsLampRewarded(c.scene, c.lamp), c.rewarded);
    EXPECT_EQ(save->GetWorldState(c.scene, c.id, -9), c.state);
    EXPECT_EQ(save->IsWorldObjectCollected(c.scene, c.id), c.collected);
  }
  EXPECT_TRUE(MarkerIntact());
  // Asking about "L2" and "l1" must not have created them: the queries look up with GetLevel, not
  // GetOrCreateLevel.
  EXPECT_EQ(save->State()->levels.size(), 1u);
}

TEST_F(SaveRecordsTest, MarkLampRewardedWritesOnlyANewValidId) {
  SaveService* save = StartSaveService();
  struct Step {
    std::string scene;
    int lamp;
    bool result, writes;
  };
  // Lamp 0 is a valid id, and marking it again gives false without a write. A negative id and an
  // empty scene are turned down before a level is created, which the single level at the end
  // confirms.
  const Step steps[] = {
      {"L1", 0, true, true}, {"L1", 0, false, false}, {"L1", -1, false, false},
      {"", 3, false, false}, {"L1", 5, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.scene + "#" + std::to_string(s.lamp));
    PlantMarker();
    EXPECT_EQ(save->MarkLampRewarded(s.scene, s.lamp), s.result);
    EXPECT_EQ(!MarkerIntact(), s.writes);
  }
  EXPECT_EQ(save->State()->GetLevel("L1")->rewardedLampIds, (std::vector<int>{0, 5}));
  EXPECT_EQ(save->State()->levels.size(), 1u);
}

TEST_F(SaveRecordsTest, WorldStateKeepsOneEntryPerIdAndEveryCallWrites) {
  SaveService* save = StartSaveService();
  // The second round finds "door" already at index 0 and overwrites its value, so the lists stay
  // at one entry each while both calls write the file.
  for (int value : {1, 7}) {
    PlantMarker();
    save->SetWorldState("L1", "door", value);
    EXPECT_FALSE(MarkerIntact());
  }
  PlantMarker();
  save->SetWorldState("", "door", 3);
  save->SetWorldState("L1", "", 3);
  EXPECT_TRUE(MarkerIntact());
  auto level = save->State()->GetLevel("L1");
  EXPECT_EQ(level->worldStateIds, (std::vector<std::string>{"door"}));
  EXPECT_EQ(level->worldStateValues, (std::vector<int>{7}));

  // A values list shorter than the ids (changed in place by a caller) stores nothing.
  level->worldStateIds.push_back("gate");
  // "gate" is found at index 1 but there is only one value, so SetWorldState neither writes out of
  // range nor appends, which would pair the value with the wrong id. GetWorldState checks the same
  // bound and gives the default back.
  save->SetWorldState("L1", "gate", 4);
  EXPECT_EQ(level->worldStateValues, (std::vector<int>{7}));
  EXPECT_EQ(save->GetWorldState("L1", "gate", -1), -1);

  // The second call finds "chest" already listed and adds nothing, yet it saves again.
  // MarkLampRewarded differs here: it returns without saving when the id is known.
  for (int i = 0; i < 2; ++i) {
    PlantMarker();
    save->MarkWorldObjectCollected("L1", "chest");
    EXPECT_FALSE(MarkerIntact());
  }
  EXPECT_EQ(level->collectedWorldObjectIds, (std::vector<std::string>{"chest"}));
}

TEST_F(SaveRecordsTest, ResetLevelClearsTheLevelAndOnlyItsOwnHandOff) {
  SaveService* save = StartSaveService();
  *save->State()->GetOrCreateLevel("L1") = FilledLevel("L1");
  *save->State()->GetOrCreateLevel("L2") = FilledLevel("L2");
  // The last completed scene belongs to "L2", so resetting "L1" must leave it alone, and resetting
  // "L2" must clear the name and the crystal id together.
  save->State()->lastCompletedScene = "L2";
  save->State()->lastCompletedCrystalId = 3;
  save->SaveNow();

  PlantMarker();
  // An unknown level and an empty name both return before SaveNow, so neither creates a record nor
  // touches the file.
  save->ResetLevel("NoSuchLevel");
  save->ResetLevel("");
  EXPECT_TRUE(MarkerIntact());

  save->ResetLevel("L1");
  EXPECT_FALSE(MarkerIntact());
  EXPECT_EQ(save->State()->lastCompletedScene, "L2");
  // A default record with only its name set is what a reset must leave, so a field added to
  // LevelState and ExpectSameLevel but not cleared by ResetLevel shows up here.
  LevelState cleared;
  cleared.sceneName = "L1";
  ExpectSameLevel(*save->State()->GetLevel("L1"), cleared);
  EXPECT_EQ(save->State()->levels[0]->sceneName, "L1");  // stays, in its place

  save->ResetLevel("L2");
  EXPECT_EQ(save->State()->lastCompletedScene, "");
  EXPECT_EQ(save->State()->lastCompletedCrystalId, -1);
  EXPECT_EQ(ParseFile(SaveFile())["levels"][1]["rewardedLampIds"], engine::Json::array());
}

TEST_F(SaveRecordsTest, WipeAllLeavesAnEmptySaveAndKeepsThePreferences) {
  SaveService* save = StartSaveService();
  save->MarkLampRewarded("L1", 1);
  engine::Preferences::SetInt("game_difficulty", 3);
  engine::Preferences::SetInt("SoundEnabled", 0);
  // Holding the old state keeps its memory in use, so the new one cannot land at the same address
  // and the comparison below really shows a replacement. Code that kept State() from before a wipe
  // is likewise left with the old object.
  auto before = save->State();
  save->WipeAll();
  EXPECT_NE(save->State(), before);
  EXPECT_TRUE(save->State()->levels.empty());
  engine::Json json = ParseFile(SaveFile());
  EXPECT_EQ(json["levels"], engine::Json::array());
  EXPECT_EQ(json["lastCompletedCrystalId"], -1);
  // The wipe flushed the preferences: they are on disk, untouched.
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetInt("game_difficulty", -1), 3);
  EXPECT_EQ(engine::Preferences::GetInt("SoundEnabled", -1), 0);
  EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(SaveRecordsTest, AWipeThatCannotDeleteTheFileGoesOnAndReportsIt) {
  SaveService* save = StartSaveService();
  save->MarkLampRewarded("L1", 1);
  // A folder with something in it cannot be deleted (nor replaced by the save).
  fs::remove(SaveFile());
  // Turns "save.json" into a folder with a folder inside. The delete fails first, then the rename
  // of the new save over it, which gives one error of each kind. The state in memory is empty all
  // the same.
  fs::create_directories(SaveFile() / "inside");
  save->WipeAll();
  EXPECT_EQ(log->Count(LogLevel::Error, "[SaveService] WipeAll failed: "), 1);
  EXPECT_EQ(log->Count(LogLevel::Error, "[SaveService] Save failed: "), 1);
  EXPECT_TRUE(save->State()->levels.empty());
}

// ---------------------------------------------------------------- the service's life

class SaveServiceLifeTest : public CoreTest {};

// Lets a test deliver callbacks by hand to a copy the runtime would never call.
class ReachableSaveService : public SaveService {
 public:
  using SaveService::OnApplicationPause;
  using SaveService::OnQuit;
};

TEST_F(SaveServiceLifeTest, ASecondServiceDestroysItsOwnObjectAndNeverWrites) {
  SaveService* first = StartSaveService();
  first->MarkLampRewarded("L1", 1);
  SaveService::AutoCreate();  // the hook again: nothing
  engine::Entity* other = Make("Other");
  // OnCreate runs during this call, finds another live instance and destroys its own entity, so
  // "Other" is already dead when the call returns. It never reaches Load or SaveNow.
  other->AddComponent<SaveService>();
  EXPECT_EQ(SaveService::Instance(), first);
  EXPECT_FALSE(other->IsAlive());
  Step(1);
  EXPECT_EQ(runtime().FindAll<SaveService>().size(), 1u);

  // A copy that was never made the service (its object inactive, so it was not even
  // created) holds an empty state: pause and quit must not write it.
  engine::Entity* sleeper = Make("Sleeper");
  // Has to come before the component is added: on an active object OnCreate would run and destroy
  // it, and there would be no idle copy left to test.
  sleeper->SetActive(false);
  auto* copy = sleeper->AddComponent<ReachableSaveService>();
  PlantMarker();
  copy->OnApplicationPause(true);
  copy->OnQuit();
  EXPECT_TRUE(MarkerIntact());
  runtime().SendApplicationPause(true);
  EXPECT_TRUE(ParseFile(SaveFile())["levels"][0]["rewardedLampIds"] == engine::Json::parse("[1]"));
}

TEST_F(SaveServiceLifeTest, PauseWritesOnceAndResumeNot) {
  SaveService* save = StartSaveService();
  save->State()->GetOrCreateLevel("L1");  // changed without a save
  PlantMarker();
  runtime().SendApplicationPause(true);
  ASSERT_FALSE(MarkerIntact());
  EXPECT_EQ(ParseFile(SaveFile())["levels"][0]["sceneName"], "L1");
  PlantMarker();
  runtime().SendApplicationPause(false);
  EXPECT_TRUE(MarkerIntact());
  // The state has not changed since the pause, yet the quit writes: the planted marker altered the
  // file, so its version no longer matches the one noted after the last save.
  runtime().SendQuit();
  EXPECT_FALSE(MarkerIntact());
}

// The file as the disk knows it: its inode and the time of its last change.
struct OnDisk {
  bool present = false;
  ino_t inode = 0;
  long long modified = 0;
  std::string bytes;
  // Compares the four fields, so a write is noticed even when the bytes stay the same: a renamed
  // file brings another inode, and a file written in place another time.
  bool operator==(const OnDisk&) const = default;
};

void PrintTo(const OnDisk& d, std::ostream* os) {
  *os << (d.present ? "inode " + std::to_string(d.inode) + " at " + std::to_string(d.modified)
                    : std::string("absent"));
}

OnDisk Look(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  // Seconds and nanoseconds are joined in one count, so 2 s and 5 ns become 2000000005 and two
  // writes within the same second can still differ.
  return {true, st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
          engine::files::ReadAll(path).value_or("")};
}

// A pause or a quit writes only when the file lacks the state: what happened since the last
// save decides, from a first start and from a start over a save of an earlier run.
TEST_F(SaveServiceLifeTest, PauseAndQuitLeaveAFileThatHoldsTheStateAlone) {
  struct Case {
    const char* name;
    // Runs between the start and the pause or quit, and is what decides whether the file still
    // holds the state.
    std::function<void(SaveService&, const fs::path&)> meanwhile;
    bool writes;
  };
  const Case cases[] = {
      {"nothing", [](SaveService&, const fs::path&) {}, false},
      {"an operation saved", [](SaveService& s, const fs::path&) { s.MarkLampRewarded("L", 2); },
       false},
      {"the state changed without a save",
       [](SaveService& s, const fs::path&) { s.State()->GetOrCreateLevel("L2"); }, true},
      {"the file was deleted", [](SaveService&, const fs::path& f) { fs::remove(f); }, true},
      {"the file was written over in place",
       [](SaveService&, const fs::path& f) { engine::files::WriteAll(f, "{}"); }, true},
      {"another file was moved over it",
       [](SaveService&, const fs::path& f) {
         // The same bytes under another file: the text comparison in SaveUnlessWritten passes, and
         // only the version check can tell that the file is not the one the service wrote.
         const auto same = engine::files::ReadAll(f).value_or("");
         engine::files::WriteAll(f.string() + ".other", same);
         fs::rename(f.string() + ".other", f);
       },
       true},
  };
  // Two kinds of start, six cases and two ways to end make 24 runs. Each one begins without the
  // previous service and with an emptied folder, so no state or noted version carries over.
  for (bool firstStart : {true, false}) {
    for (const Case& c : cases) {
      for (bool quit : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (firstStart ? ", first start" : ", second start") +
                     (quit ? ", quit" : ", pause"));
        engine::Runtime::Reset();
        for (const auto& entry : fs::directory_iterator(dataDir)) fs::remove_all(entry.path());
        if (!firstStart) WriteSave(R"({"levels": [{"sceneName": "L"}]})");
        SaveService* save = StartSaveService();
        ASSERT_NE(save, nullptr);
        c.meanwhile(*save, SaveFile());
        // Taken after the case has made its change, so a difference found later can only come from
        // the pause or the quit.
        const OnDisk before = Look(SaveFile());
        if (quit)
          runtime().SendQuit();
        else
          runtime().SendApplicationPause(true);
        const OnDisk after = Look(SaveFile());
        if (c.writes) {
          EXPECT_NE(after, before);
          ASSERT_TRUE(after.present);
          EXPECT_EQ(after.bytes, engine::ToJson(*save->State()));
        } else {
          EXPECT_EQ(after, before);
        }
        EXPECT_EQ(log->Count(LogLevel::Error), 0);
      }
    }
  }
}

// Only pause and quit look at what the file holds: an operation writes even the same bytes.
TEST_F(SaveServiceLifeTest, EverySaveOfAnOperationWritesTheFile) {
  SaveService* save = StartSaveService();
  save->SetWorldState("L", "door", 1);
  const OnDisk first = Look(SaveFile());
  save->SetWorldState("L", "door", 1);
  const OnDisk second = Look(SaveFile());
  EXPECT_EQ(second.bytes, first.bytes);
  // The new text is a separate file while the old one still exists, so the two cannot share an
  // inode. The same number would mean that the file was written in place or not at all.
  EXPECT_NE(second.inode, first.inode) << "a new file renamed into place";
}

TEST_F(SaveServiceLifeTest, TheServiceOutlivesSceneLoadsAndStartsBeforeSceneComponents) {
  // A scene component that reads the store when created sees the file's content, whatever
  // its place in the scene, because the service's creation comes first.
  WriteSave(R"({"levels": [{"sceneName": "L1", "rewardedLampIds": [6]}]})");
  // Notes in its own OnCreate whether the store could already answer. It checks Instance() first,
  // since that is null until the service has been created.
  struct Reader : engine::Component {
    bool seen = false;
    void OnCreate() override {
      seen = SaveService::Instance() && SaveService::Instance()->IsLampRewarded("L1", 6);
    }
  };
  // Within a batch, creation waits for EndBatch and follows ExecutionOrder. The service returns
  // -1000 and so comes first, although the reader was added before it.
  runtime().BeginBatch();
  engine::Handle<Reader> reader = Make("Reader")->AddComponent<Reader>();
  Make("Service")->AddComponent<SaveService>();
  runtime().EndBatch();
  EXPECT_TRUE(reader->seen);

  // An empty builder lets any scene name load without content. The previous builder is put back
  // right after the load, as the setting is shared by later tests.
  auto old = engine::Runtime::SetSceneBuilder(
      [](std::string_view, std::string*) -> std::function<void()> { return [] {}; });
  runtime().LoadSceneNow("Next");
  engine::Runtime::SetSceneBuilder(std::move(old));
  ASSERT_NE(SaveService::Instance(), nullptr);
  // The load destroys the reader, and its handle turns empty; a plain pointer would dangle here.
  // The service stays because OnCreate asked the runtime to keep its entity across loads.
  EXPECT_FALSE(reader);
}

TEST_F(SaveServiceLifeTest, TheStartUpHookMakesTheServiceBeforeTheFirstScene) {
  runtime().RunStartupHooks();
  ASSERT_NE(SaveService::Instance(), nullptr);
  // The file shows that the hook did more than make the object: Load and the first save have run
  // as well.
  EXPECT_TRUE(fs::exists(SaveFile()));
}

// ---------------------------------------------------------------- writes behind the frames

// The service as the application runs it: the shared writer's thread does the disk work.
class SaveInBackgroundTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Writer().Start();
  }
  // Undoes SetUp in reverse, so the thread has stopped before the base fixture takes its setup
  // down.
  void TearDown() override {
    Writer().Stop();
    CoreTest::TearDown();
  }
  static engine::files::DurableWriter& Writer() { return engine::files::DurableWriter::Shared(); }

  // The data folder as a first start leaves it, with the service's own first save on disk.
  SaveService* FreshStart() {
    // Lets one test run many cases. The order matters: the old service goes before its folder is
    // emptied, the preferences are read again from that empty folder, and the new service's first
    // save is drained so that it cannot be counted as part of the case. The log is cleared last.
    engine::Runtime::Reset();
    for (const auto& entry : fs::directory_iterator(dataDir)) fs::remove_all(entry.path());
    engine::Preferences::Reload();
    SaveService* save = StartSaveService();
    Writer().Drain();
    log->Clear();
    return save;
  }
};

// Holds the writer inside a write of "save.json" until opened, and notes in order what was
// done to that file: "replace" once a write went through, "delete".
class HeldSaveWrites {
 public:
  HeldSaveWrites()
      : _seam([this](Op op, const fs::path& path) {
          // The callback returns false on each path, so it makes no operation fail; it only delays
          // and records those on "save.json".
          if (path.filename() != "save.json") return false;
          if (op == Op::Replace) {
            std::unique_lock lock(_mutex);
            // Blocks the thread that does the write until the test opens it. The wait gives up the
            // mutex, so OpenSoon and Journal can still take it meanwhile.
            _changed.wait(lock, [this] { return _open; });
            _journal.push_back("replace");
          } else if (op == Op::Delete) {
            std::lock_guard lock(_mutex);
            _journal.push_back("delete");
          }
          return false;
        }) {}
  ~HeldSaveWrites() {
    // A std::thread that is destroyed while joinable ends the program, and the opener also uses
    // the members below, so it has to finish first.
    if (_opener.joinable()) _opener.join();
  }
  // Opens a little later from another thread, while the test's thread waits for the writer.
  void OpenSoon() {
    _opener = std::thread([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      {
        // The flag is set under the mutex, so the writer cannot check it, miss the notification
        // and then sleep for good.
        std::lock_guard lock(_mutex);
        _open = true;
      }
      _changed.notify_all();
    });
  }
  std::vector<std::string> Journal() {
    std::lock_guard lock(_mutex);
    return _journal;
  }

 private:
  std::mutex _mutex;
  std::condition_variable _changed;
  bool _open = false;
  std::vector<std::string> _journal;
  std::thread _opener;
  // Declared last, so it is built after the mutex, the condition variable and the journal that its
  // callback uses, and is removed before they are destroyed.
  engine::files::FailureSeam _seam;
};

// Whatever reads the save back, moves it or may be the last thing the app does first waits
// until the save asked just before is on disk.
TEST_F(SaveInBackgroundTest, EveryReadOfTheFileAndEveryEndWaitsForTheSavesAsked) {
  const auto holdsTheLamp = [](const fs::path& file) {
    return ParseFile(file)["levels"][0]["rewardedLampIds"] == engine::Json::parse("[1]");
  };
  struct Case {
    const char* name;
    std::function<void(SaveService&, HeldSaveWrites&)> act;
  };
  const fs::path otherDir = dataDir / "elsewhere";
  const Case cases[] = {
      {"a load", [](SaveService& s, HeldSaveWrites&) {
         // Load throws the state in memory away. Had it not waited, it would read the empty save
         // of the first start and lamp 1 would be lost.
         s.Load();
         EXPECT_TRUE(s.IsLampRewarded("L1", 1)) << "the save asked is the one read back";
       }},
      {"a pause", [&](SaveService&, HeldSaveWrites&) {
         runtime().SendApplicationPause(true);
         EXPECT_TRUE(holdsTheLamp(SaveFile()));
       }},
      {"a quit", [&](SaveService&, HeldSaveWrites&) {
         runtime().SendQuit();
         EXPECT_TRUE(holdsTheLamp(SaveFile()));
       }},
      {"a pause that saves a change made without a save", [&](SaveService& s, HeldSaveWrites&) {
         s.State()->GetOrCreateLevel("L2");
         runtime().SendApplicationPause(true);
         EXPECT_EQ(ParseFile(SaveFile())["levels"][1]["sceneName"], "L2");
       }},
      {"a quit that saves a change made without a save", [&](SaveService& s, HeldSaveWrites&) {
         s.State()->GetOrCreateLevel("L2");
         runtime().SendQuit();
         EXPECT_EQ(ParseFile(SaveFile())["levels"][1]["sceneName"], "L2");
       }},
      {"a wipe", [&](SaveService& s, HeldSaveWrites& held) {
         s.WipeAll();
         Writer().Drain();
         // First the lamp's save that was held, then the delete, then the fresh save. With the
         // first two swapped, the old progress would be back on disk after the wipe. The extra
         // Drain is needed because WipeAll only hands its last save to the writer.
         EXPECT_EQ(held.Journal(), (std::vector<std::string>{"replace", "delete", "replace"}));
         EXPECT_EQ(ParseFile(SaveFile())["levels"], engine::Json::array());
       }},
      {"settings read again", [](SaveService&, HeldSaveWrites&) {
         engine::Preferences::SetInt("game_difficulty", 3);
         EXPECT_TRUE(engine::Preferences::Flush());  // queued behind the save
         engine::Preferences::Reload();
         EXPECT_EQ(engine::Preferences::GetInt("game_difficulty", -1), 3);
       }},
      {"another data folder", [&](SaveService&, HeldSaveWrites&) {
         engine::files::SetPersistentDir(otherDir);
         EXPECT_TRUE(holdsTheLamp(dataDir / "save.json"));
         // Puts the folder back, as the next case starts again in dataDir.
         engine::files::SetPersistentDir(dataDir);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveService* save = FreshStart();
    // Made only after FreshStart has drained its first save. Built earlier, it would hold that
    // save too, and the Drain would wait for an opening that nobody asked for.
    HeldSaveWrites held;
    ASSERT_TRUE(save->MarkLampRewarded("L1", 1));
    EXPECT_FALSE(holdsTheLamp(SaveFile())) << "the write is held";
    // Called before the action because the action blocks this thread: the opening has to come from
    // another one. An action that did not wait would run within the 30 ms and find the old file.
    held.OpenSoon();
    c.act(*save, held);
    Writer().Drain();
    EXPECT_EQ(log->Count(LogLevel::Error), 0);
  }
}

// A pause skips its write only when the file holds the last save, and knows that only from
// the writer's report.
TEST_F(SaveInBackgroundTest, APauseSkipsOnlyAWriteThatReachedTheDisk) {
  struct Case {
    const char* name;
    bool failFirst;   // the save's own write fails on the disk
    bool frameFirst;  // a frame passes (the report is delivered) before the pause
    int writes;       // writes of save.json the save and the pause ask for
  };
  // A write that went through makes the pause skip, even when its report comes only with the
  // pause's own Drain: one write. After a failed write no version is noted, so the pause saves
  // again: two. The order of report and pause must not change the count.
  const Case cases[] = {
      {"on disk, reported at a frame", false, true, 1},
      {"still on its way", false, false, 1},
      {"failed, reported at a frame", true, true, 2},
      {"failed, not yet reported", true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveService* save = FreshStart();
    std::atomic<int> writes = 0;
    std::atomic<bool> failing = c.failFirst;
    {
      engine::files::FailureSeam seam([&](Op op, const fs::path& path) {
        if (op != Op::Replace || path.filename() != "save.json") return false;
        ++writes;
        // Gives the chosen answer once and false from then on, so the save's own write fails and
        // the one made by the pause goes through. The counter above it includes the failed
        // attempt.
        return failing.exchange(false);
      });
      save->MarkLampRewarded("L1", 1);
      if (c.frameFirst) {
        // The report comes at the first frame after the write is done.
        for (int i = 0; i < 500 && !Writer().Idle(); ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          // A frame calls OnFrame, which delivers the finished reports. The loop stops once the
          // writer is idle, with 500 rounds as a limit so that a stuck writer fails the test and
          // does not hang it.
          Step(1);
        }
        EXPECT_TRUE(Writer().Idle());
      }
      runtime().SendApplicationPause(true);
      Writer().Drain();
    }
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ(log->Count(LogLevel::Error, "[SaveService] Save failed: "), c.failFirst ? 1 : 0);
    EXPECT_EQ(ParseFile(SaveFile())["levels"][0]["rewardedLampIds"], engine::Json::parse("[1]"));
  }
}

// The error of a write done on the writer's thread reaches the log word for word, from the
// main thread, once: at the next frame, or at the next save when that comes first.
TEST_F(SaveInBackgroundTest, AFailedWriteIsLoggedFromTheMainThread) {
  for (bool byFrame : {true, false}) {
    SCOPED_TRACE(byFrame ? "at a frame" : "at the next save");
    SaveService* save = FreshStart();
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<int> offMain = 0;
    // Sees each record on the thread that logs it, so a line logged directly from the writer's
    // thread would be counted. The counter is atomic because such a line would arrive beside the
    // main thread.
    const int sink = engine::Log::AddSink([&](const engine::LogRecord&) {
      if (std::this_thread::get_id() != main) ++offMain;
    });
    {
      std::atomic<bool> failing = true;
      engine::files::FailureSeam seam([&](Op op, const fs::path& path) {
        // The exchange runs only when both conditions before it hold, so other operations cannot
        // use up the single failure.
        return op == Op::Replace && path.filename() == "save.json" && failing.exchange(false);
      });
      save->MarkLampRewarded("L1", 1);
      for (int i = 0; i < 500 && log->Count(LogLevel::Error) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (byFrame)
          Step(1);
        else
          save->MarkLampRewarded("L1", 2 + i);
      }
      Writer().Drain();
    }
    // Removed before the counter it refers to goes out of scope at the end of this round.
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(offMain, 0);
    // The whole log is compared, so the failure must appear exactly once, and the later saves that
    // went through must have logged nothing.
    EXPECT_EQ(log->Messages(), (std::vector<std::string>{
                                   "[SaveService] Save failed: Cannot use " + SaveFile().string() +
                                   ": injected failure"}));
    EXPECT_TRUE(save->IsLampRewarded("L1", 1)) << "kept in memory";
  }
}

// The decided save faults hold with the writes behind the frames: every case of the table.
class SaveDiskInBackgroundTest : public SaveDiskTest {
 protected:
  void SetUp() override {
    SaveDiskTest::SetUp();
    engine::files::DurableWriter::Shared().Start();
  }
  void TearDown() override {
    engine::files::DurableWriter::Shared().Stop();
    SaveDiskTest::TearDown();
  }
};

// Runs the same body with the writer's thread started by SetUp. The Drain inside it is what lets
// the folder be compared, since a save may return here before its disk work is done.
TEST_P(SaveDiskInBackgroundTest, NothingThatWasNotReadIsLost) { ExpectNothingLost(); }

INSTANTIATE_TEST_SUITE_P(Files, SaveDiskInBackgroundTest, ::testing::ValuesIn(DiskCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
