/*
 * Checks which questions are picked, in what order, and how the random draws are spent. Pool
 * builds quizzes whose ids name kind and position, so results can be compared as plain lists of
 * kinds or ids. Seeded tests fix the exact picks by repeating the shuffle on the same generator
 * and by a written-out list, and a run over many seeds checks that the shuffle is even. Other
 * tests cover unknown kinds, holes, short groups and shared records.
 */
#include "game/nmt_test/core/question_picker.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/platform/random.h"
#include "game/nmt_test/core/question_kinds.h"
#include "game/nmt_test/core/testing/null_argument.h"
#include "game/nmt_test/core/testing/question_builders.h"

namespace NmtTest::Core {
namespace {

using testing::Matrix;
using testing::NullArgumentOf;
using testing::SingleChoice;

// n questions of each kind, named by kind and position ("1of4-3").
QuizDefinition Pool(int of1of4, int letters, int shapes, int matrices) {
  QuizDefinition quiz;
  // The subtype also serves as the id prefix, so ids stay unique as long as each subtype is added
  // once.
  auto add = [&](int n, const char* subtype) {
    for (int i = 0; i < n; ++i) quiz.questions.push_back(SingleChoice(std::string(subtype) + "-" + std::to_string(i), subtype));
  };
  // Interleave the kinds in the file so that grouping, not file order, makes the batches.
  for (int i = 0; i < matrices; ++i) quiz.questions.push_back(Matrix("4x5-" + std::to_string(i), {{"1", "A"}}));
  add(shapes, "1of5_shapes");
  add(of1of4, "1of4");
  add(letters, "1of5_letters");
  return quiz;
}

std::vector<std::string> KindsOf(const QuestionList& list) {
  std::vector<std::string> kinds;
  // Follows each pointer without a check, so the list must hold no null entries.
  for (const auto& q : list) kinds.push_back(QuestionKindKey(*q));
  return kinds;
}

std::vector<std::string> IdsOf(const QuestionList& list) {
  std::vector<std::string> ids;
  for (const auto& q : list) ids.push_back(q->id);
  return ids;
}

std::vector<std::string> Repeat(std::string_view kind, int n) {
  return std::vector<std::string>(static_cast<std::size_t>(n), std::string(kind));
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// With both arguments missing the error names "quiz", which fixes the order of the two checks.
TEST(QuestionPickerTest, MissingArgumentsNameTheirParameter) {
  QuizDefinition quiz;
  QuizPlanConfig plan;
  struct Case {
    const QuizDefinition* quiz;
    const QuizPlanConfig* plan;
    const char* param;
  } cases[] = {{nullptr, nullptr, "quiz"}, {nullptr, &plan, "quiz"}, {&quiz, nullptr, "plan"}};
  for (const Case& c : cases)
    EXPECT_EQ(NullArgumentOf([&] { QuestionPicker().BuildQuizQuestions(c.quiz, c.plan); }), c.param);
}

TEST(QuestionPickerTest, BatchesFollowThePlanInTheFixedKindOrder) {
  struct Case {
    const char* name;
    QuizDefinition pool;
    QuizPlanConfig plan;
    std::vector<std::string> kinds;
  } cases[] = {
      {"hard plan over a full pool", Pool(10, 10, 10, 10), {4, 4, 2, 2},
       Concat({Repeat(kKind1of4, 4), Repeat(kKind1of5Letters, 4), Repeat(kKind1of5Shapes, 2),
               Repeat(kKindMatchMatrix4x5, 2)})},
      {"one matrix only: no back-fill", Pool(10, 10, 10, 1), {4, 4, 2, 2},
       Concat({Repeat(kKind1of4, 4), Repeat(kKind1of5Letters, 4), Repeat(kKind1of5Shapes, 2),
               Repeat(kKindMatchMatrix4x5, 1)})},
      {"negative and zero counts take nothing", Pool(3, 3, 3, 3), {-1, 0, 1, -7},
       Repeat(kKind1of5Shapes, 1)},
      {"counts beyond the group take it whole", Pool(2, 0, 0, 0), {5, 5, 5, 5},
       Repeat(kKind1of4, 2)},
      {"empty pool", QuizDefinition{}, {4, 4, 2, 2}, {}},
  };
  for (const Case& c : cases) {
    // The seed only keeps the run repeatable. The checks below look at kinds and duplicates, which
    // must hold for any seed.
    QuestionList picked = QuestionPicker().BuildQuizQuestions(&c.pool, &c.plan, 7);
    EXPECT_EQ(KindsOf(picked), c.kinds) << c.name;
    // Compares records by address, so equal sizes mean that no record was picked twice.
    std::set<QuestionDto*> unique;
    for (const auto& q : picked) unique.insert(q.get());
    EXPECT_EQ(unique.size(), picked.size()) << c.name << ": a question picked twice";
  }
}

TEST(QuestionPickerTest, UnknownKindsHolesAndMissingSubtypesAreNeverPicked) {
  QuizDefinition quiz;
  // An empty subtype gives the key "SingleChoice:", which matches none of the planned kinds. The
  // essay fails in the other half of the key, with "Essay:1of4".
  auto noSubtype = SingleChoice("n", "");
  auto unknown = SingleChoice("u", "1of7");
  auto essay = SingleChoice("e", "1of4");
  essay->type = "Essay";
  quiz.questions = {noSubtype, nullptr, unknown, essay, SingleChoice("ok", "1of4")};
  // Each count is larger than the whole pool, so any question that could be picked would show up
  // in the result.
  QuizPlanConfig plan{9, 9, 9, 9};
  EXPECT_EQ(IdsOf(QuestionPicker().BuildQuizQuestions(&quiz, &plan, 1)),
            std::vector<std::string>{"ok"});

  QuizDefinition allWithoutSubtype;
  allWithoutSubtype.questions = {SingleChoice("a", ""), SingleChoice("b", "")};
  EXPECT_TRUE(QuestionPicker().BuildQuizQuestions(&allWithoutSubtype, &plan).empty());
}

TEST(QuestionPickerTest, PicksShareTheQuizRecordsAndLeaveTheQuizAlone) {
  QuizDefinition quiz = Pool(3, 0, 0, 0);
  // Copies the pointers, not the records. The comparison after the pick therefore checks that the
  // quiz still holds the same records in the same order.
  const QuestionList before = quiz.questions;
  QuizPlanConfig plan{3, 0, 0, 0};
  QuestionList picked = QuestionPicker().BuildQuizQuestions(&quiz, &plan, 3);
  EXPECT_EQ(quiz.questions, before);
  for (const auto& q : picked)
    EXPECT_NE(std::find(before.begin(), before.end(), q), before.end());
}

TEST(QuestionPickerTest, SameSeedSamePicksOnEveryBuild) {
  QuizDefinition quiz = Pool(10, 10, 10, 10);
  QuizPlanConfig plan{4, 4, 2, 2};
  QuestionList first = QuestionPicker().BuildQuizQuestions(&quiz, &plan, 12345);
  QuestionList second = QuestionPicker().BuildQuizQuestions(&quiz, &plan, 12345);
  EXPECT_EQ(IdsOf(first), IdsOf(second));

  // The draws, replayed by hand on the engine's generator: the shuffle from the back, kind by
  // kind, with no draw for an empty batch. A change in how picks are drawn shows here.
  engine::Rng rng(12345);
  std::vector<std::string> expected;
  // The subtypes must stand in the picker's own order, because all four groups draw from the one
  // generator.
  for (auto [subtype, count] : {std::pair{"1of4", 4}, {"1of5_letters", 4}, {"1of5_shapes", 2}, {"4x5", 2}}) {
    std::vector<std::string> group;
    for (int i = 0; i < 10; ++i) group.push_back(std::string(subtype) + "-" + std::to_string(i));
    // Each group of ten is shuffled in full and takes nine draws, even where only two or four
    // questions are kept. Stopping early would shift every later group.
    for (int n = 10; n > 1;) {
      int k = rng.UniformInt(n);
      --n;
      std::swap(group[static_cast<std::size_t>(k)], group[static_cast<std::size_t>(n)]);
    }
    expected.insert(expected.end(), group.begin(), group.begin() + count);
  }
  EXPECT_EQ(IdsOf(first), expected);

  // Pinned, so that a change of compiler, library or platform cannot move the picks of a seed.
  EXPECT_EQ(IdsOf(first), (std::vector<std::string>{
                              "1of4-2", "1of4-6", "1of4-9", "1of4-5", "1of5_letters-5",
                              "1of5_letters-8", "1of5_letters-2", "1of5_letters-9",
                              "1of5_shapes-7", "1of5_shapes-3", "4x5-9", "4x5-6"}));
}

TEST(QuestionPickerTest, EmptyBatchesDrawNothing) {
  // With the letters batch empty, the shapes batch must draw exactly as if it came second.
  QuizDefinition withLetters = Pool(0, 5, 5, 0);
  QuizDefinition withoutLetters = Pool(0, 0, 5, 0);
  // Covers both ways a batch can be empty: letters are in the pool but have a count of 0, while
  // 1of4 and the matrices have a count but no questions.
  QuizPlanConfig skipLetters{4, 0, 3, 2};
  QuizPlanConfig onlyShapes{0, 0, 3, 0};
  EXPECT_EQ(IdsOf(QuestionPicker().BuildQuizQuestions(&withLetters, &skipLetters, 99)),
            IdsOf(QuestionPicker().BuildQuizQuestions(&withoutLetters, &onlyShapes, 99)));

  // A group of one question draws nothing either.
  QuizDefinition oneFirst = Pool(1, 0, 5, 0);
  QuizPlanConfig both{1, 0, 3, 0};
  QuestionList picked = QuestionPicker().BuildQuizQuestions(&oneFirst, &both, 99);
  // Removes the single 1of4 question, which comes first, so that only the shapes are left to
  // compare.
  picked.erase(picked.begin());
  EXPECT_EQ(IdsOf(picked), IdsOf(QuestionPicker().BuildQuizQuestions(&withoutLetters, &onlyShapes, 99)));
}

TEST(QuestionPickerTest, WithoutSeedPicksVary) {
  engine::Random::Seed(2024);
  QuizDefinition quiz = Pool(20, 0, 0, 0);
  QuizPlanConfig plan{20, 0, 0, 0};
  std::set<std::vector<std::string>> orders;
  // Twenty questions have 20! possible orders, so five equal results by chance are practically
  // impossible. One differing order is enough to pass.
  for (int i = 0; i < 5; ++i) orders.insert(IdsOf(QuestionPicker().BuildQuizQuestions(&quiz, &plan)));
  EXPECT_GT(orders.size(), 1u);
}

TEST(QuestionPickerTest, EveryQuestionIsEquallyLikelyAtEveryPosition) {
  QuizDefinition quiz = Pool(4, 0, 0, 0);
  QuizPlanConfig plan{4, 0, 0, 0};
  // Counts how often each id lands at each position: four ids at four positions make the 16 cells.
  std::map<std::pair<std::string, int>, int> seen;
  constexpr int kRuns = 4000;
  // The seeds are the fixed numbers 0 to 3999, so the counts come out the same on each run and the
  // test cannot fail by chance.
  for (int seed = 0; seed < kRuns; ++seed) {
    QuestionList picked = QuestionPicker().BuildQuizQuestions(&quiz, &plan, seed);
    for (int pos = 0; pos < 4; ++pos) ++seen[{picked[static_cast<std::size_t>(pos)]->id, pos}];
  }
  // Each of the 16 cells expects 1000; a biased shuffle (k drawn from the whole list, say)
  // moves cells far beyond this band, while a fair one stays inside it by a wide margin.
  ASSERT_EQ(seen.size(), 16u);
  // A fair count has a standard deviation of about 27 (the root of 4000 x 1/4 x 3/4), so a band of
  // 120 is more than four deviations wide on each side.
  for (const auto& [cell, count] : seen) EXPECT_NEAR(count, kRuns / 4, 120) << cell.first << "@" << cell.second;
}

}  // namespace
}  // namespace NmtTest::Core
