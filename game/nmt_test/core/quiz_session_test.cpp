/*
 * Drives a QuizSession through its public calls: creation, navigation, saving and status. Builders
 * supply the questions, and SessionOf wraps them in the shared list the constructor takes. Each
 * test makes its own session, so no answers or position carry over.
 */
#include "game/nmt_test/core/quiz_session.h"

#include <gtest/gtest.h>

#include "game/nmt_test/core/nmt_errors.h"
#include "game/nmt_test/core/testing/null_argument.h"
#include "game/nmt_test/core/testing/question_builders.h"

namespace NmtTest::Core {
namespace {

using testing::Matrix;
using testing::NullArgumentOf;
using testing::SingleChoice;

QuizSession SessionOf(QuestionList questions) {
  return QuizSession(std::make_shared<const QuestionList>(std::move(questions)));
}

// The reference points into the answer the session holds, so read it before that id is saved
// again. The id must already have an answer, and one of another kind makes the cast throw
// std::bad_cast, which fails the test.
const std::string& ChosenKey(const QuizSession& s, const std::string& id) {
  return dynamic_cast<const SingleChoiceAnswer&>(*s.GetSavedAnswer(id)).chosenKey;
}

TEST(QuizSessionTest, CreationNeedsAList) {
  EXPECT_EQ(NullArgumentOf([] { QuizSession session(nullptr); }), "questions");
}

TEST(QuizSessionTest, EmptyListHasNothingToShowOrReach) {
  QuizSession s = SessionOf({});
  EXPECT_EQ(s.CurrentQuestion(), nullptr);
  EXPECT_FALSE(s.CanGoNext());
  EXPECT_FALSE(s.CanGoBack());
  EXPECT_FALSE(s.GoTo(0));
  // With a total of 0 the bound in CanGoNext is -1, so 0 < -1 stops GoNext, and GoBack stops at 0.
  s.GoNext();
  s.GoBack();
  EXPECT_EQ(s.CurrentIndex(), 0);
  EXPECT_TRUE(s.GetSavedMap().empty());
}

TEST(QuizSessionTest, NavigationStaysInsideTheList) {
  QuizSession s = SessionOf({SingleChoice("a"), SingleChoice("b"), SingleChoice("c")});
  enum Op { Next, Back, Jump };
  struct Step {
    const char* what;
    Op op;
    int target;
    bool allowed;  // CanGoNext / CanGoBack before the move, or GoTo's result
    int index;
  } steps[] = {
      {"back on the first", Back, 0, false, 0},  {"next", Next, 0, true, 1},
      {"jump to the last", Jump, 2, true, 2},    {"next on the last", Next, 0, false, 2},
      {"jump past the end", Jump, 3, false, 2},  {"jump before the start", Jump, -1, false, 2},
      {"back", Back, 0, true, 1},                {"jump to the first", Jump, 0, true, 0},
  };
  // The steps share one session, so each expected index builds on the row before: 0, 1, 2, 2, 2,
  // 2, 1, 0. Reordering rows changes the results.
  for (const Step& step : steps) {
    bool allowed = false;
    switch (step.op) {
      case Next:
        // Asked before the move, since afterwards it would describe the new position.
        allowed = s.CanGoNext();
        s.GoNext();
        break;
      case Back:
        allowed = s.CanGoBack();
        s.GoBack();
        break;
      case Jump:
        allowed = s.GoTo(step.target);
        break;
    }
    EXPECT_EQ(allowed, step.allowed) << step.what;
    EXPECT_EQ(s.CurrentIndex(), step.index) << step.what;
    // Compares shared pointers, so it must be the very same record, not an equal one.
    EXPECT_EQ(s.CurrentQuestion(), s.Questions()[static_cast<std::size_t>(step.index)]) << step.what;
  }
}

TEST(QuizSessionTest, SavingAgainReplacesTheAnswerWhateverItsKind) {
  QuizSession s = SessionOf({SingleChoice("q")});
  s.SaveAnswer(std::make_shared<SingleChoiceAnswer>("q", "A"));
  s.SaveAnswer(std::make_shared<SingleChoiceAnswer>("q", "C"));
  EXPECT_EQ(ChosenKey(s, "q"), "C");
  EXPECT_EQ(s.GetAllSavedAnswers().size(), 1u);

  s.SaveAnswerMatchingMatrix("q", {{"1", "A"}});
  EXPECT_NE(dynamic_cast<const MatchingMatrixAnswer*>(s.GetSavedAnswer("q").get()), nullptr);
}

TEST(QuizSessionTest, BadAnswersRaiseTheirErrors) {
  // The question's own id is empty too, so the status check below shows that empty ids never match
  // each other.
  QuizSession s = SessionOf({SingleChoice("")});
  EXPECT_EQ(NullArgumentOf([&] { s.SaveAnswer(nullptr); }), "answer");
  try {
    s.SaveAnswer(std::make_shared<SingleChoiceAnswer>("", "A"));
    ADD_FAILURE();
  } catch (const InvalidArgumentError& e) {
    EXPECT_STREQ(e.what(), "Answer has empty QuestionId.");
  }
  // A matrix answer without an id is dropped silently, so that question never reads saved.
  s.SaveAnswerMatchingMatrix("", {{"1", "A"}});
  EXPECT_TRUE(s.GetAllSavedAnswers().empty());
  EXPECT_EQ(s.GetStatus(0), QuestionStatus::NotAnswered);
  EXPECT_FALSE(s.HasSavedAnswer(""));
  EXPECT_EQ(s.GetSavedAnswer(""), nullptr);
}

TEST(QuizSessionTest, MatrixAnswerIsACopyOfTheCallersMap) {
  QuizSession s = SessionOf({Matrix("m", {{"1", "A"}})});
  std::map<std::string, std::string> map = {{"1", "A"}, {"2", "B"}};
  s.SaveAnswerMatchingMatrix("m", map);
  // Changed after saving: the size of 2 below shows that the caller's edit did not reach the saved
  // answer.
  map["3"] = "C";
  auto& saved = dynamic_cast<const MatchingMatrixAnswer&>(*s.GetSavedAnswer("m"));
  EXPECT_EQ(saved.map.size(), 2u);
  EXPECT_EQ(saved.questionId, "m");

  s.SaveAnswerMatchingMatrix("m", {});  // an empty map is an answer too
  EXPECT_TRUE(s.HasSavedAnswer("m"));
}

TEST(QuizSessionTest, StatusFollowsIdsExactly) {
  // Two questions share an id, so one saved answer marks both 0 and 2, while "Same" differs in
  // case and stays unanswered.
  QuizSession s = SessionOf({SingleChoice("same"), SingleChoice("Same"), SingleChoice("same")});
  s.SaveAnswer(std::make_shared<SingleChoiceAnswer>("same", "B"));
  EXPECT_EQ(s.GetSavedMap(), (std::map<int, bool>{{0, true}, {1, false}, {2, true}}));
  struct Case {
    int index;
    QuestionStatus status;
  } cases[] = {{-1, QuestionStatus::NotAnswered}, {0, QuestionStatus::Saved},
               {1, QuestionStatus::NotAnswered},  {2, QuestionStatus::Saved},
               {3, QuestionStatus::NotAnswered}};
  // Indexes -1 and 3 lie just outside the three questions and must read as unanswered rather than
  // fail.
  for (const Case& c : cases) EXPECT_EQ(s.GetStatus(c.index), c.status) << c.index;
}

}  // namespace
}  // namespace NmtTest::Core
