// A quiz file, from the loader through a whole test: the questions picked by the plan, an
// answer saved for each (the right one where the file names it), graded and scaled. A file
// the loader refuses raises an NmtError and nothing else.
#include <map>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "fuzz/support.h"
#include "game/nmt_test/core/grader.h"
#include "game/nmt_test/core/nmt_errors.h"
#include "game/nmt_test/core/question_kinds.h"
#include "game/nmt_test/core/question_picker.h"
#include "game/nmt_test/core/quiz_session.h"
#include "game/nmt_test/core/score_converter.h"
#include "game/nmt_test/core/time_budget.h"
#include "game/nmt_test/io/resources_quiz_loader.h"

namespace {

using namespace NmtTest::Core;

std::shared_ptr<const IUserAnswer> RightAnswer(const QuestionDto& q) {
  if (q.type == kMatchingMatrixType)
    return std::make_shared<MatchingMatrixAnswer>(q.id, q.correctMap.ToDictionary());
  std::string key = q.correct.empty() ? (q.options.empty() ? "" : q.options.front().key)
                                      : q.correct.front();
  return std::make_shared<SingleChoiceAnswer>(q.id, std::move(key));
}

void RunTest(const QuizDefinition& quiz) {
  const QuizPlanConfig plan;
  auto questions =
      std::make_shared<const QuestionList>(QuestionPicker().BuildQuizQuestions(&quiz, &plan, 7));
  TimeBudgetCalculator().Calculate(&quiz.meta, questions.get()).ToString();
  QuizSession session(questions);
  for (const QuestionPtr& q : *questions) {
    if (!q || q->id.empty()) continue;
    session.SaveAnswer(RightAnswer(*q));
    session.GoNext();
  }
  session.GetSavedMap();
  const GradeResult grade = Grader().Grade(questions.get(), &session.GetAllSavedAnswers());
  if (grade.rawScore < 0 || grade.rawScore > grade.maxScore)
    fuzz::Fail("raw score outside 0..max", std::to_string(grade.rawScore) + " of " +
                                               std::to_string(grade.maxScore));
  const int score = NmtScoreConverter().To200(grade.rawScore, grade.maxScore);
  if (score < 0 || score > 200) fuzz::Fail("a score outside the 200-point scale");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetWorld();
  const auto root = fuzz::Scratch() / "assets";
  fuzz::WriteFile(root / "Quizzes" / "fuzz.json", fuzz::Text(data, size));
  engine::Assets::SetRoot(root);
  std::shared_ptr<QuizDefinition> quiz;
  try {
    quiz = NmtTest::IO::ResourcesQuizLoader("Quizzes").Load("fuzz");
  } catch (const NmtError&) {
    return 0;  // refused as a whole, as promised
  }
  if (!quiz) fuzz::Fail("the loader returned no quiz and raised nothing");
  RunTest(*quiz);
  return 0;
}
