/*
 * Fixes the grading rules and the conversion of raw scores to the 200-point scale. Small builders
 * make the saved answers, and tables of one-question cases state the raw score and maximum each
 * should give. Further tests grade whole lists to cover skipped entries, shared ids and sums too
 * large for an int. The converter tests check rounding and clamping, compare the full table with
 * one written out by hand, and walk through every raw score for several maximums.
 */
#include "game/nmt_test/core/grader.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/nmt_test/core/score_converter.h"
#include "game/nmt_test/core/testing/null_argument.h"
#include "game/nmt_test/core/testing/question_builders.h"

namespace NmtTest::Core {
namespace {

using testing::Matrix;
using testing::NullArgumentOf;
using testing::SingleChoice;

AnswerMap Answers(std::initializer_list<std::shared_ptr<const IUserAnswer>> answers) {
  AnswerMap map;
  // Each answer is filed under its own question id, so a later one with the same id replaces the
  // earlier.
  for (const auto& a : answers) map[a->QuestionId()] = a;
  return map;
}

// Returned as the common interface, so both kinds of answer fit in one list for Answers.
std::shared_ptr<const IUserAnswer> Chose(const std::string& id, const std::string& key) {
  return std::make_shared<SingleChoiceAnswer>(id, key);
}

std::shared_ptr<const IUserAnswer> Matched(const std::string& id,
                                           std::map<std::string, std::string> rows) {
  return std::make_shared<MatchingMatrixAnswer>(id, std::move(rows));
}

GradeResult GradeOf(const QuestionList& questions, const AnswerMap& answers) {
  return Grader().Grade(&questions, &answers);
}

// With both arguments missing the error names "questions", which fixes the order of the two
// checks.
TEST(GraderTest, MissingArgumentsNameTheirParameter) {
  QuestionList questions;
  AnswerMap answers;
  struct Case {
    const QuestionList* questions;
    const AnswerMap* answers;
    const char* param;
  } cases[] = {
      {nullptr, nullptr, "questions"},
      {nullptr, &answers, "questions"},
      {&questions, nullptr, "savedAnswers"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NullArgumentOf([&] { Grader().Grade(c.questions, c.answers); }), c.param);
}

// One question graded against the saved answers.
struct OneQuestionCase {
  const char* name;
  QuestionPtr question;
  AnswerMap answers;
  int raw;
  int max;
};

void ExpectGrades(std::initializer_list<OneQuestionCase> cases) {
  for (const OneQuestionCase& c : cases) {
    // The question is graded in a list of its own, so the totals are its points alone.
    GradeResult r = GradeOf({c.question}, c.answers);
    EXPECT_EQ(r.rawScore, c.raw) << c.name;
    EXPECT_EQ(r.maxScore, c.max) << c.name;
  }
}

TEST(GraderTest, SingleChoiceEarnsOnlyTheFirstCorrectKeyExactly) {
  // Both B and C are listed as correct, but only the first entry earns points: choosing C gives 0
  // of 3.
  auto twoCorrect = SingleChoice("q", "1of4", "B", 3);
  twoCorrect->correct = {"B", "C"};
  auto noId = SingleChoice("", "1of4", "A");
  // A weight of 0 is raised to 1, so the right answer earns 1 of 1.
  auto zeroPoints = SingleChoice("q", "1of4", "A", 0);
  auto noCorrect = SingleChoice("q", "1of4", "A");
  noCorrect->correct.clear();
  ExpectGrades({
      {"right", SingleChoice("q", "1of4", "A", 2), Answers({Chose("q", "A")}), 2, 2},
      {"wrong", SingleChoice("q", "1of4", "A", 2), Answers({Chose("q", "B")}), 0, 2},
      {"case differs", SingleChoice("q", "1of4", "A"), Answers({Chose("q", "a")}), 0, 1},
      {"unanswered", SingleChoice("q"), {}, 0, 1},
      {"empty chosen key", SingleChoice("q"), Answers({Chose("q", "")}), 0, 1},
      {"only the first correct entry", twoCorrect, Answers({Chose("q", "C")}), 0, 3},
      {"no id still counts in max", noId, {}, 0, 1},
      {"points below 1 weigh 1", zeroPoints, Answers({Chose("q", "A")}), 1, 1},
      {"no correct key", noCorrect, Answers({Chose("q", "A")}), 0, 1},
      {"matrix answer under its id", SingleChoice("q", "1of4", "A", 2),
       Answers({Matched("q", {{"1", "A"}})}), 0, 2},
  });
}

// In the first case rows 1 and 3 match, row 2 is wrong and row 4 has no answer: two rows at two
// points give 4, out of 4 x 2 = 8.
TEST(GraderTest, MatrixEarnsRowByRow) {
  // Row 2 expects an empty value, and an equally empty answer still does not earn it, so the best
  // possible result is 1 of 2.
  auto withEmptyRight = Matrix("m", {{"1", "A"}, {"2", ""}});
  auto noId = Matrix("", {{"1", "A"}});
  auto noRows = Matrix("m", {});
  auto noRightMap = Matrix("m", {{"1", "A"}, {"2", "B"}});
  // Only the expected values are removed. The two rows remain and keep the maximum at 2.
  noRightMap->correctMap.items.clear();
  ExpectGrades({
      {"two of four right, two points each", Matrix("m", {{"1", "A"}, {"2", "B"}, {"3", "C"}, {"4", "D"}}, 2),
       Answers({Matched("m", {{"1", "A"}, {"2", "C"}, {"3", "C"}})}), 4, 8},
      {"extra keys earn nothing", Matrix("m", {{"1", "A"}}),
       Answers({Matched("m", {{"1", "B"}, {"9", "A"}})}), 0, 1},
      {"a row with an empty right value can never be earned", withEmptyRight,
       Answers({Matched("m", {{"1", "A"}, {"2", ""}})}), 1, 2},
      {"no id counts nowhere", noId, Answers({Matched("", {{"1", "A"}})}), 0, 0},
      {"no rows counts nowhere", noRows, Answers({Matched("m", {{"1", "A"}})}), 0, 0},
      {"no right map", noRightMap, Answers({Matched("m", {{"1", "A"}})}), 0, 2},
      {"empty answer", Matrix("m", {{"1", "A"}}), Answers({Matched("m", {})}), 0, 1},
      {"single-choice answer under its id", Matrix("m", {{"1", "A"}}), Answers({Chose("m", "A")}), 0, 1},
      {"pointsPerRow below 1 weighs 1", Matrix("m", {{"1", "A"}, {"2", "B"}}, -4),
       Answers({Matched("m", {{"1", "A"}, {"2", "B"}})}), 2, 2},
  });
}

TEST(GraderTest, MixedTestSkipsHolesAndUnknownTypes) {
  // This question has a saved answer under its id, so it is the type alone that keeps it out of
  // both totals.
  auto other = SingleChoice("x");
  other->type = "Essay";
  QuestionList questions = {SingleChoice("s1", "1of4", "A"), nullptr, other,
                            SingleChoice("s2", "1of5_letters", "E", 2),
                            Matrix("m", {{"1", "A"}, {"2", "B"}, {"3", "C"}, {"4", "D"}})};
  AnswerMap answers = Answers({Chose("s1", "A"), Chose("s2", "D"), Chose("x", "A"),
                               Matched("m", {{"1", "A"}, {"2", "B"}, {"3", "A"}, {"4", "D"}})});
  GradeResult r = GradeOf(questions, answers);
  // "s1" earns 1, "s2" was answered D where E is right and earns 0 of 2, and the matrix has three
  // of its four rows right.
  EXPECT_EQ(r.rawScore, 1 + 0 + 3);
  EXPECT_EQ(r.maxScore, 1 + 2 + 4);
}

// An answer is not used up by the first question that reads it. A is right for the first and wrong
// for the second, which gives 1 of 2.
TEST(GraderTest, SharedIdGradesEachQuestionAgainstTheOneAnswer) {
  QuestionList questions = {SingleChoice("same", "1of4", "A"), SingleChoice("same", "1of4", "B")};
  GradeResult r = GradeOf(questions, Answers({Chose("same", "A")}));
  EXPECT_EQ(r.rawScore, 1);
  EXPECT_EQ(r.maxScore, 2);
}

TEST(GraderTest, TotalsBeyondTheIntRangeSaturate) {
  constexpr int kBig = std::numeric_limits<int>::max();
  QuestionList questions = {SingleChoice("a", "1of4", "A", kBig), SingleChoice("b", "1of4", "A", kBig),
                            Matrix("m", {{"1", "A"}, {"2", "B"}}, kBig)};
  // The raw sum is twice the int maximum. The possible sum is four times it, since the unanswered
  // matrix adds two rows at full weight.
  GradeResult r = GradeOf(questions, Answers({Chose("a", "A"), Chose("b", "A")}));
  EXPECT_EQ(r.rawScore, kBig);
  EXPECT_EQ(r.maxScore, kBig);
}

TEST(GraderTest, EmptyTestIsZeroOfZero) {
  GradeResult r = GradeOf({}, {});
  EXPECT_EQ(r.rawScore, 0);
  EXPECT_EQ(r.maxScore, 0);
  // An empty test leads to a maximum of 0, which must convert to 0 and not end in a division by
  // zero.
  EXPECT_EQ(NmtScoreConverter().To200(r.rawScore, r.maxScore), 0);
}

// The raw score is scaled to 0..45 and then looked up: 5 of 18 gives 5 x 45 / 18 = 12.5, rounded
// to 13, which the table maps to 131. The row with two int maximums checks the scaling where
// multiplying by 45 would not fit an int.
TEST(NmtScoreConverterTest, RawScoresToScaledAndTo200) {
  struct Case {
    int raw;
    int max;
    int scaled;
    int score200;
  } cases[] = {
      {5, 18, 13, 131},   // 12.5 rounds away from zero; to even it would give 128
      {12, 16, 34, 162},  // 33.75
      {1, 2, 23, 148},    // 22.5
      {18, 18, 45, 200},
      {0, 18, 0, 0},
      {20, 18, 45, 200},  // clamped to the maximum
      {-3, 18, 0, 0},
      {7, 0, 0, 0},
      {7, -5, 0, 0},
      {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 45, 200},
      {std::numeric_limits<int>::min(), 10, 0, 0},
  };
  NmtScoreConverter converter;
  for (const Case& c : cases) {
    EXPECT_EQ(NmtScoreConverter::ToScaled45(c.raw, c.max), c.scaled) << c.raw << "/" << c.max;
    EXPECT_EQ(converter.To200(c.raw, c.max), c.score200) << c.raw << "/" << c.max;
  }
}

TEST(NmtScoreConverterTest, TableMatchesTheConversionSheet) {
  // Transcribed column by column from the conversion sheet, independently of the code.
  const int sheet[4][12] = {
      {0, 23, 45, 68, 90, 100, 105, 110, 114, 118, 122, 125},
      {128, 131, 134, 136, 138, 140, 142, 143, 144, 145, 146, 148},
      {149, 150, 151, 152, 153, 154, 155, 156, 158, 160, 162, 165},
      {168, 171, 174, 176, 179, 182, 186, 190, 195, 200, -1, -1},
  };
  std::map<int, int> expected;
  // The place in the sheet gives the scaled score: column 1, row 1 is 1 x 12 + 1 = 13, with the
  // value 131. The two -1 entries would be 46 and 47 and are left out, so the keys run from 0 to
  // 45.
  for (int col = 0; col < 4; ++col)
    for (int i = 0; i < 12; ++i)
      if (sheet[col][i] >= 0) expected[col * 12 + i] = sheet[col][i];
  EXPECT_EQ(NmtScoreConverter::NmtTable(), expected);

  // The pass mark of 130 lies between 12 and 13.
  EXPECT_EQ(NmtScoreConverter::NmtTable().at(12), 128);
  EXPECT_EQ(NmtScoreConverter::NmtTable().at(13), 131);
}

TEST(NmtScoreConverterTest, EveryRawScoreMapsIntoTheTableAndNeverFalls) {
  NmtScoreConverter converter;
  for (int max : {1, 7, 18, 45, 100}) {
    // Starts below the lowest score, so the first comparison holds for a score of 0.
    int previous = -1;
    for (int raw = 0; raw <= max; ++raw) {
      int score = converter.To200(raw, max);
      // Equal neighbours are allowed: with a maximum of 100, raw scores 0 and 1 both scale to 0.
      EXPECT_GE(score, previous) << raw << "/" << max;
      previous = score;
    }
    EXPECT_EQ(previous, 200);
  }
}

}  // namespace
}  // namespace NmtTest::Core
