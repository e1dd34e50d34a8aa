// The NMT quiz files that come with the game: each must read, give the hardest plan a full
// test, and be answerable and reviewable as written.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/assets.h"
#include "game/nmt_test/core/grader.h"
#include "game/nmt_test/core/question_kinds.h"
#include "game/nmt_test/core/question_picker.h"
#include "game/nmt_test/core/quiz_session.h"
#include "game/nmt_test/core/score_converter.h"
#include "game/nmt_test/io/resources_quiz_loader.h"

namespace NmtTest::IO {
namespace {

using namespace NmtTest::Core;

// Names as the loader takes them, without ".json". Both tests below go through this list, so a
// quiz added here gets all the checks.
const char* const kShippedQuizzes[] = {"nmt_demo"};

bool HasKey(const std::vector<KeyTextDto>& list, const std::string& key) {
  for (const auto& k : list)
    if (k.key == key) return true;
  return false;
}

TEST(ShippedQuizzesTest, EveryQuestionIsWellFormed) {
  engine::Assets::SetRoot(NMT_SOURCE_DIR "/assets");
  for (const char* name : kShippedQuizzes) {
    auto quiz = ResourcesQuizLoader("Quizzes").Load(name);
    EXPECT_TRUE(quiz->meta.title && !quiz->meta.title->empty()) << name;
    std::set<std::string> ids;
    for (const QuestionPtr& q : quiz->questions) {
      // A null entry in the file stays a hole in the question list, so the pointer is checked
      // before anything reads through it.
      ASSERT_TRUE(q) << name;
      SCOPED_TRACE(std::string(name) + "/" + q->id);
      EXPECT_FALSE(q->id.empty());
      // insert reports false in second when the id is already in the set. Answers are saved by
      // question id, so two questions must not share one.
      EXPECT_TRUE(ids.insert(q->id).second) << "duplicate id";
      EXPECT_FALSE(q->prompt.empty());
      EXPECT_FALSE(q->explanation.empty());
      const std::string kind = QuestionKindKey(*q);
      if (q->type == kSingleChoiceType) {
        EXPECT_TRUE(kind == kKind1of4 || kind == kKind1of5Letters || kind == kKind1of5Shapes) << kind;
        // The two "1of5" kinds need five options, "1of4" needs four.
        EXPECT_EQ(q->options.size(), kind == kKind1of4 ? 4u : 5u);
        ASSERT_EQ(q->correct.size(), 1u);
        // The set drops repeats: five options with one key used twice give four keys, and the size
        // check below fails.
        std::set<std::string> keys;
        for (const auto& o : q->options) {
          EXPECT_FALSE(o.text.empty());
          keys.insert(o.key);
        }
        EXPECT_EQ(keys.size(), q->options.size()) << "option keys repeat";
        EXPECT_TRUE(keys.count(q->correct[0])) << "the right key names no option";
      } else {
        // Any type other than single choice must be the 4x5 matrix; a mistyped type name ends up
        // here and fails.
        EXPECT_EQ(kind, kKindMatchMatrix4x5);
        EXPECT_EQ(q->rows.size(), 4u);
        EXPECT_EQ(q->cols.size(), 5u);
        auto right = q->correctMap.ToDictionary();
        // Equal sizes, together with each row key being found below, mean that the map has no
        // entry for a row that does not exist.
        EXPECT_EQ(right.size(), q->rows.size());
        for (const auto& row : q->rows) {
          // Must come before right[row.key], which would insert an empty column for a missing row.
          ASSERT_TRUE(right.count(row.key)) << "row " << row.key << " has no right column";
          EXPECT_TRUE(HasKey(q->cols, right[row.key])) << "row " << row.key;
        }
      }
    }
  }
}

TEST(ShippedQuizzesTest, HardPlanGetsAFullTestThatCanBeAcedAndFailed) {
  engine::Assets::SetRoot(NMT_SOURCE_DIR "/assets");
  for (const char* name : kShippedQuizzes) {
    SCOPED_TRACE(name);
    auto quiz = ResourcesQuizLoader("Quizzes").Load(name);
    // The counts add up to 4 + 4 + 2 + 2 = 12, the size expected below; a quiz file too short in
    // one kind fails there.
    QuizPlanConfig hard{4, 4, 2, 2};
    auto picked = std::make_shared<const QuestionList>(QuestionPicker().BuildQuizQuestions(quiz.get(), &hard));
    ASSERT_EQ(picked->size(), 12u);

    QuizSession aced(picked);
    // Answers each picked question with its own right key or full row-to-column map, so the raw
    // score must reach the maximum.
    for (const QuestionPtr& q : *picked) {
      if (q->type == kSingleChoiceType)
        aced.SaveAnswer(std::make_shared<SingleChoiceAnswer>(q->id, q->correct[0]));
      else
        aced.SaveAnswerMatchingMatrix(q->id, q->correctMap.ToDictionary());
    }
    GradeResult best = Grader().Grade(&aced.Questions(), &aced.GetAllSavedAnswers());
    EXPECT_EQ(best.rawScore, best.maxScore);
    EXPECT_EQ(NmtScoreConverter().To200(best.rawScore, best.maxScore), 200);

    // No answer is saved in this session. The raw score must be 0 while the maximum stays the
    // same, since unanswered questions still count towards it.
    QuizSession blank(picked);
    GradeResult worst = Grader().Grade(&blank.Questions(), &blank.GetAllSavedAnswers());
    EXPECT_EQ(worst.rawScore, 0);
    EXPECT_EQ(worst.maxScore, best.maxScore);
  }
}

}  // namespace
}  // namespace NmtTest::IO
