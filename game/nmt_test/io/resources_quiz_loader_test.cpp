/*
 * Runs ResourcesQuizLoader on real files in a temporary assets folder. A case writes JSON under
 * that folder, loads it by name, then compares the fields of the definition or the text of the
 * error raised. The assets root and the text cache are shared by the whole process, which is why
 * the fixture swaps the root in and puts the old one back. A case that rewrites a file under the
 * same name has to clear the cache before it loads again.
 */
#include "game/nmt_test/io/resources_quiz_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"
#include "engine/platform/log.h"
#include "engine/platform/testing/temp_dir.h"
#include "game/nmt_test/core/nmt_errors.h"

namespace NmtTest::IO {
namespace {

namespace fs = std::filesystem;
using Core::GeneralError;
using Core::InvalidArgumentError;
using Core::QuestionDto;

// A resources folder of its own, with quiz files written by each case.
class ResourcesQuizLoaderTest : public ::testing::Test {
 protected:
  // The old root is saved in the initialiser list, before the body replaces it. Clearing the cache
  // keeps texts loaded under the old root from answering for files of the new one.
  ResourcesQuizLoaderTest() : _oldRoot(engine::Assets::Root()) {
    engine::Assets::SetRoot(_dir.Path() / "assets");
    engine::Assets::ClearCache();
    fs::create_directories(_dir.Path() / "assets" / "Quizzes");
  }
  // The body runs before the members are destroyed, so the root is switched back while _dir still
  // exists.
  ~ResourcesQuizLoaderTest() override {
    engine::Assets::SetRoot(_oldRoot);
    engine::Assets::ClearCache();
  }

  // Takes a path relative to the assets folder and creates missing parents, as
  // "Quizzes/sub/inner.json" needs. Binary mode writes the bytes unchanged, and the temporary
  // stream closes at the end of its statement, so the file is complete before a load. The cache is
  // left alone here.
  void Write(const std::string& relative, const std::string& text) {
    fs::path path = _dir.Path() / "assets" / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // The message of the error that Load raises, or "" when it raises none.
  template <class Error>
  std::string FailureOf(const std::string& name) {
    // Only Error and types derived from it are caught. Another exception type escapes and fails
    // the test, so the template argument checks the kind of error as well as its text.
    try {
      loader.Load(name);
    } catch (const Error& e) {
      return e.what();
    }
    return "";
  }

  engine::testing::TempDir _dir;
  fs::path _oldRoot;
  // With this base path, Load("full") reads Quizzes/full.json under the assets folder.
  ResourcesQuizLoader loader{"Quizzes"};
};

// The values written differ from the defaults (30 against 20, 0.25 against 0.5, 4 against 3), so a
// field that was skipped would show. "unknownKey" checks that an extra key does not fail the file.
TEST_F(ResourcesQuizLoaderTest, ReadsEveryFieldOfAQuizFile) {
  Write("Quizzes/full.json", R"({
    "meta": {"title": "Пробний НМТ", "timeBasePerQuestionSec": 30, "timePerWordSec": 0.25,
             "countWordMinLetters": 4},
    "questions": [
      {"id": "s1", "type": "SingleChoice", "subtype": "1of5_letters", "prompt": "Питання?",
       "explanation": "Бо так.", "options": [{"key": "А", "text": "так", "icon": "i"}],
       "correct": ["А", "Б"], "points": 2, "ruleSprite": "apostrophe", "unknownKey": [1, 2]},
      {"id": "m1", "type": "MatchingMatrix", "subtype": "4x5",
       "rows": [{"key": "1", "text": "рядок"}], "cols": [{"key": "А", "text": "стовпець"}],
       "correctMap": {"items": [{"key": "1", "value": "А"}]}, "uniqueCols": false,
       "pointsPerRow": 3}
    ]})");
  auto quiz = loader.Load("full");
  ASSERT_TRUE(quiz);
  EXPECT_EQ(quiz->meta.title, "Пробний НМТ");
  EXPECT_EQ(quiz->meta.timeBasePerQuestionSec, 30.0f);
  EXPECT_EQ(quiz->meta.timePerWordSec, 0.25f);
  EXPECT_EQ(quiz->meta.countWordMinLetters, 4);
  ASSERT_EQ(quiz->questions.size(), 2u);
  const auto& s = *quiz->questions[0];
  EXPECT_EQ(s.subtype, "1of5_letters");
  EXPECT_EQ(s.explanation, "Бо так.");
  ASSERT_EQ(s.options.size(), 1u);
  EXPECT_EQ(s.options[0].key, "А");
  EXPECT_EQ(s.options[0].icon, "i");
  EXPECT_EQ(s.correct, (std::vector<std::string>{"А", "Б"}));
  EXPECT_EQ(s.points, 2);
  EXPECT_EQ(s.ruleSprite, "apostrophe");
  // This question leaves uniqueCols out and gets the default, true; the matrix question sets it to
  // false.
  EXPECT_TRUE(s.uniqueCols);
  const auto& m = *quiz->questions[1];
  EXPECT_EQ(m.rows[0].text, "рядок");
  EXPECT_EQ(m.cols[0].key, "А");
  EXPECT_EQ(m.correctMap.ToDictionary(), (std::map<std::string, std::string>{{"1", "А"}}));
  EXPECT_FALSE(m.uniqueCols);
  EXPECT_EQ(m.pointsPerRow, 3);
  // Setting pointsPerRow to 3 leaves points at its own default.
  EXPECT_EQ(m.points, 1);
}

TEST_F(ResourcesQuizLoaderTest, MissingPartsTakeTheirDefaults) {
  // The count includes null entries: [null, {}] gives 2, because a hole in the question pool keeps
  // its place.
  struct Case {
    const char* text;
    std::size_t questions;
  } cases[] = {
      {"{}", 0},
      {R"({"questions": []})", 0},
      {R"({"meta": {}})", 0},
      {R"({"meta": {"title": null}, "questions": [null, {}]})", 2},
      {R"({"meta": null, "questions": null})", 0},  // null is none, as a missing key is
      {R"({"meta": {"timeBasePerQuestionSec": null, "countWordMinLetters": null}})", 0},
      {"\xEF\xBB\xBF{\"questions\": [{}]}", 1},  // a BOM
  };
  for (const Case& c : cases) {
    Write("Quizzes/defaults.json", c.text);
    // Each case reuses one file name; without this the text of the case before could be read
    // again.
    engine::Assets::ClearCache();
    auto quiz = loader.Load("defaults");
    ASSERT_TRUE(quiz) << c.text;
    EXPECT_FALSE(quiz->meta.title.has_value()) << c.text;
    EXPECT_EQ(quiz->meta.timeBasePerQuestionSec, 20.0f) << c.text;
    EXPECT_EQ(quiz->meta.timePerWordSec, 0.5f) << c.text;
    EXPECT_EQ(quiz->meta.countWordMinLetters, 3) << c.text;
    EXPECT_EQ(quiz->questions.size(), c.questions) << c.text;
  }
  // The file still holds the last case, a single question written as {}, so this question shows
  // nothing but defaults.
  auto quiz = loader.Load("defaults");
  const auto& q = *quiz->questions[0];
  EXPECT_EQ(q.points, 1);
  EXPECT_EQ(q.pointsPerRow, 1);
  EXPECT_TRUE(q.uniqueCols);
  EXPECT_TRUE(q.id.empty());
}

TEST_F(ResourcesQuizLoaderTest, NullValuesInAQuestionReadAsNone) {
  Write("Quizzes/nulls.json", R"({"questions": [{
    "id": "q", "type": "SingleChoice", "subtype": null, "prompt": null, "points": null,
    "options": [null, {"key": "A", "text": null}], "correct": [null, "A"],
    "rows": [null], "cols": null, "correctMap": {"items": [null, {"key": "1", "value": null}]}
  }]})");
  auto quiz = loader.Load("nulls");
  ASSERT_EQ(quiz->questions.size(), 1u);
  const QuestionDto& q = *quiz->questions[0];
  EXPECT_EQ(q.type, "SingleChoice");
  // The null is erased before reading, which leaves the field as if its key were missing.
  EXPECT_EQ(q.subtype, "");
  EXPECT_EQ(q.prompt, "");
  EXPECT_EQ(q.points, 1);
  ASSERT_EQ(q.options.size(), 2u);  // a null option is an empty one: it keeps its place
  EXPECT_EQ(q.options[0].key, "");
  EXPECT_EQ(q.options[1].key, "A");
  EXPECT_EQ(q.correct, (std::vector<std::string>{"", "A"}));
  EXPECT_EQ(q.rows.size(), 1u);  // a null row still counts as a row
  EXPECT_TRUE(q.cols.empty());
  // The null pair becomes an empty object with no key and adds nothing to the dictionary. The pair
  // with key "1" stays, its null value read as empty text.
  EXPECT_EQ(q.correctMap.ToDictionary(), (std::map<std::string, std::string>{{"1", ""}}));
}

TEST_F(ResourcesQuizLoaderTest, BlankNamesFailBeforeAnyLookup) {
  // The last name is a no-break space, which counts as blank too. InvalidArgumentError sets these
  // names apart from a file that is not found.
  for (const char* name : {"", "   ", "\t\n", "\u00A0"})
    EXPECT_EQ(FailureOf<InvalidArgumentError>(name), "Quiz file name is empty.") << "'" << name << "'";
}

TEST_F(ResourcesQuizLoaderTest, NamesResolveInsideTheResourcesOnly) {
  Write("Quizzes/104.2.json", "{}");
  Write("Quizzes/sub/inner.json", "{}");
  // This file exists, so "../outside" below has to fail because the path is refused, not because
  // nothing is there.
  Write("outside.json", "{}");
  Write("Quizzes/ spaced .json", "{}");
  // The dot does not start an extension: the file read is 104.2.json.
  EXPECT_TRUE(loader.Load("104.2"));
  EXPECT_TRUE(loader.Load("sub/inner"));
  EXPECT_TRUE(loader.Load(" spaced "));  // the name is not trimmed

  // The explicit length of 11 in the last case keeps the NUL and the "x" after it; a plain literal
  // would end after the 9 characters of "sub/inner".
  struct Case {
    std::string name;
    std::string path;
  } cases[] = {
      {"104.3", "Quizzes/104.3"},
      {"spaced", "Quizzes/spaced"},
      {"../outside", "Quizzes/../outside"},
      {"sub/../../outside", "Quizzes/sub/../../outside"},
      {"..", "Quizzes/.."},
      {"sub\\inner", "Quizzes/sub\\inner"},
      {std::string("sub/inner\0x", 11), "Quizzes/sub/inner\\0x"},  // shown, not cut off
  };
  for (const Case& c : cases)
    EXPECT_EQ(FailureOf<GeneralError>(c.name), "Quiz file not found in Resources: " + c.path + ".json")
        << c.name;

  ResourcesQuizLoader absolute{""};  // an empty base makes "/name": absolute, so refused
  try {
    absolute.Load((_dir.Path() / "assets" / "outside").string());
    ADD_FAILURE();
  } catch (const GeneralError& e) {
    // The temporary folder's path varies, so only the fixed start of the message is compared.
    EXPECT_NE(std::string(e.what()).find("Quiz file not found in Resources: /"), std::string::npos);
  }
}

// Covers text that is not JSON, a top level that is not an object, and single values of the wrong
// type at each depth. For the integer field, 3.5 has a fraction and 99999999999 is past the 32-bit
// limit of 2147483647; neither is rounded or clamped.
TEST_F(ResourcesQuizLoaderTest, UnreadableFilesFailWithTheParseErrorNamingTheFile) {
  const char* texts[] = {
      "not json at all",
      "",
      "[]",
      "null",
      "42",
      R"({"questions": [)",
      R"({"meta": {"title": 5}})",
      R"({"meta": {"timeBasePerQuestionSec": "twenty"}})",
      R"({"meta": {"countWordMinLetters": 3.5}})",
      R"({"meta": {"countWordMinLetters": 99999999999}})",
      R"({"meta": []})",
      R"({"questions": {}})",
      R"({"questions": [5]})",
      R"({"questions": [{"id": 7}]})",
      R"({"questions": [{"points": "three"}]})",
      R"({"questions": [{"options": [{"key": 1, "text": "a"}]}]})",
      R"({"questions": [{"options": [5]}]})",
      R"({"questions": [{"correct": [1]}]})",
      R"({"questions": [{"correctMap": {"items": [{"key": "1", "value": 2}]}}]})",
      R"({"questions": [{"uniqueCols": "yes"}]})",
  };
  // Declared before the loop so that it captures what is logged during all the loads.
  engine::LogCapture log;
  for (const char* text : texts) {
    Write("Quizzes/bad.json", text);
    engine::Assets::ClearCache();
    EXPECT_EQ(FailureOf<GeneralError>("bad"), "Failed to parse quiz json: Quizzes/bad.json") << text;
  }
  EXPECT_TRUE(log.Records().empty()) << "the loader reports through its errors only";
}

TEST_F(ResourcesQuizLoaderTest, EveryLoadGivesANewDefinition) {
  Write("Quizzes/q.json", R"({"questions": [{"id": "a"}]})");
  auto first = loader.Load("q");
  // Changes only the first definition. The cache is not cleared before the second load, so even a
  // cached text must be parsed into new question objects.
  first->questions[0]->id = "changed";
  auto second = loader.Load("q");
  EXPECT_NE(first, second);
  EXPECT_EQ(second->questions[0]->id, "a");
}

// A blank name raises InvalidArgumentError and a missing file GeneralError; a caller can handle
// both by catching NmtError.
TEST_F(ResourcesQuizLoaderTest, AllErrorsShareOneBase) {
  EXPECT_THROW(loader.Load(" "), Core::NmtError);
  EXPECT_THROW(loader.Load("missing"), Core::NmtError);
}

}  // namespace
}  // namespace NmtTest::IO
