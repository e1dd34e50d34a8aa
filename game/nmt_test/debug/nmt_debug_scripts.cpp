/*
 * Tries the loader, picker, session, grader and time budget directly, with no screen in between.
 * Apart from the controller script, an OnFirstFrame here is one straight run: load the file,
 * narrow it to the plan's questions where they are needed, hand them to the service under trial
 * and log the outcome. The quiz, the pick and the session are locals, so nothing carries over to
 * another script. Loading comes first because the pick and the budget both read from the quiz. The
 * controller script instead acts on a controller in the scene and comes back later through a call
 * made by name.
 */
#include "game/nmt_test/debug/nmt_debug_scripts.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/platform/culture.h"
#include "engine/platform/log.h"
#include "engine/platform/text_order.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "game/nmt_test/core/grader.h"
#include "game/nmt_test/core/question_kinds.h"
#include "game/nmt_test/core/question_picker.h"
#include "game/nmt_test/core/quiz_session.h"
#include "game/nmt_test/core/score_converter.h"
#include "game/nmt_test/core/time_budget.h"
#include "game/nmt_test/core/user_answers.h"
#include "game/nmt_test/io/resources_quiz_loader.h"

// The class names registered here are what a template gives as a component's "type", so renaming a
// class also means changing the files that mention it.
NMT_REGISTER_COMPONENT(NmtTestControllerDebug);
NMT_REGISTER_COMPONENT(QuizLoaderDebug);
NMT_REGISTER_COMPONENT(QuizPickerDebug);
NMT_REGISTER_COMPONENT(QuizSessionDebug);
NMT_REGISTER_COMPONENT(QuizGradeDebug);
NMT_REGISTER_COMPONENT(QuizTimeDebug);

using namespace NmtTest;

namespace {

// A missing file leaves here as an exception, so the callers dereference the result without
// testing it.
std::shared_ptr<Core::QuizDefinition> Load(const std::string& quizFileName) {
  return IO::ResourcesQuizLoader("Quizzes").Load(quizFileName);
}

// The plan's counts are upper limits. On a file with three 1of4 questions, one 1of5_letters, no
// shapes and one matrix, a plan of {2, 1, 1, 1} gives 2 + 1 + 0 + 1 = 4 questions.
Core::QuestionList Pick(const Core::QuizDefinition& quiz, const Core::QuizPlanConfig& plan,
                        std::optional<int> seed = std::nullopt) {
  return Core::QuestionPicker().BuildQuizQuestions(&quiz, &plan, seed);
}

// A whole number as the player's culture writes it.
std::string Int(int value) {
  std::string text = std::to_string(value);
  // to_string puts an ASCII '-' first, and that one character is swapped for the culture's sign,
  // which may take several bytes.
  if (value < 0) text.replace(0, 1, engine::Culture::Current().minusSign);
  return text;
}

const std::string& IdOf(const Core::QuestionPtr& q) {
  // Static because the function returns a reference: a local string would be gone before the
  // caller reads it. It serves for a null question, such as the current one of an empty session.
  static const std::string none;
  return q ? q->id : none;
}

// Any status other than Saved reads as NotAnswered, so a new value in the enum would show under
// that name until it gets a branch here.
std::string_view StatusName(Core::QuestionStatus status) {
  return status == Core::QuestionStatus::Saved ? "Saved" : "NotAnswered";
}

// "key = count" lines of the questions' kinds, in the culture's text order.
std::string CountsByKind(const Core::QuestionList& questions) {
  std::map<std::string, int> counts;
  for (const Core::QuestionPtr& q : questions)
    if (q) ++counts[Core::QuestionKindKey(*q)];
  std::vector<std::pair<std::string, int>> groups(counts.begin(), counts.end());
  // The map has the keys in byte order already. This sort puts them in the culture's order, and
  // being stable it leaves keys that compare equal in byte order, so the output does not vary.
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
    return engine::CompareText(a.first, b.first) < 0;
  });
  std::string text;
  for (const auto& [key, count] : groups) {
    // The break goes before every line but the first, so the text has no trailing newline and an
    // empty list gives an empty string.
    if (!text.empty()) text += "\n";
    text += key + " = " + Int(count);
  }
  return text;
}

}  // namespace

// ---- NmtTestControllerDebug ----

void NmtTestControllerDebug::DescribeFields(engine::FieldList<NmtTestControllerDebug>& f) {
  f.Field("controller", &NmtTestControllerDebug::controller)
      .Field("quizFileName", &NmtTestControllerDebug::quizFileName);
}

void NmtTestControllerDebug::DescribeMethods(engine::MethodList<NmtTestControllerDebug>& m) {
  // OnFirstFrame passes this same string to CallLater, so the two must change together.
  m.Method("Finish", &NmtTestControllerDebug::Finish);
}

void NmtTestControllerDebug::OnFirstFrame() {
  if (!controller) {
    engine::Log::Error("[NmtTestControllerDebug] controller is not set on " + GetEntity().Name());
    return;
  }
  controller->StartQuiz(quizFileName);
  // Set up after StartQuiz, so an exception from the start leaves no Finish pending.
  CallLater("Finish", 1.5f);
}

void NmtTestControllerDebug::Finish() {
  // Tested again because the controller may have gone in the time since the start. The false says
  // that the clock did not end the test, and it reaches the analytics as ended_by_time=False.
  if (controller) controller->FinishQuiz(false);
}

// ---- QuizLoaderDebug ----

void QuizLoaderDebug::DescribeFields(engine::FieldList<QuizLoaderDebug>& f) {
  f.Field("quizFileName", &QuizLoaderDebug::quizFileName);
}

void QuizLoaderDebug::OnFirstFrame() {
  const auto quiz = Load(quizFileName);
  engine::Log::Info("[NMT] Loaded quiz: " + quiz->meta.title.value_or(""));
  // The size includes null entries, which the counts by kind leave out: seven entries with one
  // null give a total of 7 and counts that add up to 6.
  engine::Log::Info("[NMT] Questions total: " + Int(static_cast<int>(quiz->questions.size())));
  engine::Log::Info("[NMT] By type:\n" + CountsByKind(quiz->questions));
}

// ---- QuizPickerDebug ----

void QuizPickerDebug::DescribeFields(engine::FieldList<QuizPickerDebug>& f) {
  f.Field("quizFileName", &QuizPickerDebug::quizFileName)
      .Field("plan", &QuizPickerDebug::plan)
      .Field("useSeed", &QuizPickerDebug::useSeed)
      .Field("seed", &QuizPickerDebug::seed);
}

void QuizPickerDebug::OnFirstFrame() {
  const auto quiz = Load(quizFileName);
  // The seed has an effect just when useSeed is set; otherwise the picker gets an empty optional.
  const Core::QuestionList picked = Pick(*quiz, plan, useSeed ? std::optional<int>(seed) : std::nullopt);
  engine::Log::Info("[NMT] Picked questions count: " + Int(static_cast<int>(picked.size())));
  engine::Log::Info("[NMT] Order:");
  for (std::size_t i = 0; i < picked.size(); ++i) {
    // Dereferenced without a test, which relies on the picker leaving the file's null entries out
    // of the pick.
    const Core::QuestionDto& q = *picked[i];
    engine::Log::Info(Int(static_cast<int>(i) + 1) + ". " + q.id + " | " + q.type + ":" + q.subtype);
  }
  engine::Log::Info("[NMT] Picked By type:\n" + CountsByKind(picked));
}

// ---- QuizSessionDebug ----

void QuizSessionDebug::DescribeFields(engine::FieldList<QuizSessionDebug>& f) {
  f.Field("quizFileName", &QuizSessionDebug::quizFileName).Field("plan", &QuizSessionDebug::plan);
}

void QuizSessionDebug::OnFirstFrame() {
  const auto quiz = Load(quizFileName);
  // The session shares this list, and const keeps its order and length fixed while the session
  // holds an index into it.
  auto picked = std::make_shared<const Core::QuestionList>(Pick(*quiz, plan));
  Core::QuizSession session(picked);
  engine::Log::Info("[NMT] Session created. Total=" + Int(session.TotalQuestions()) +
                    ". Current=" + IdOf(session.CurrentQuestion()));
  // An empty pick has no current question. Saving is then skipped, while the steps below still run
  // and the last loop has nothing to go over.
  if (const Core::QuestionPtr q = session.CurrentQuestion()) {
    if (q->type == Core::kSingleChoiceType) {
      session.SaveAnswer(std::make_shared<Core::SingleChoiceAnswer>(q->id, "A"));
    } else if (q->type == Core::kMatchingMatrixType) {
      // The columns are fixed, right or wrong, since this script shows the saved status and does
      // not grade.
      session.SaveAnswer(std::make_shared<Core::MatchingMatrixAnswer>(
          q->id, std::map<std::string, std::string>{{"1", "A"}, {"2", "B"}, {"3", "C"}, {"4", "D"}}));
    }
    // Index 0 is the question just handled, because the session has not moved yet.
    engine::Log::Info("[NMT] Saved answer for " + q->id + ". Status[0]=" +
                      std::string(StatusName(session.GetStatus(0))));
  }
  // On the last question GoNext stays where it is, so a pick of one question logs idx=0 after both
  // steps.
  session.GoNext();
  engine::Log::Info("[NMT] After Next: idx=" + Int(session.CurrentIndex()) + ", q=" +
                    IdOf(session.CurrentQuestion()));
  session.GoBack();
  engine::Log::Info("[NMT] After Back: idx=" + Int(session.CurrentIndex()) + ", q=" +
                    IdOf(session.CurrentQuestion()));
  for (int i = 0; i < session.TotalQuestions(); ++i)
    engine::Log::Info("[NMT] Status[" + Int(i) + "]=" + std::string(StatusName(session.GetStatus(i))) +
                      " (" + IdOf(session.Questions()[static_cast<std::size_t>(i)]) + ")");
}

// ---- QuizGradeDebug ----

void QuizGradeDebug::DescribeFields(engine::FieldList<QuizGradeDebug>& f) {
  f.Field("quizFileName", &QuizGradeDebug::quizFileName).Field("plan", &QuizGradeDebug::plan);
}

void QuizGradeDebug::OnFirstFrame() {
  const auto quiz = Load(quizFileName);
  auto picked = std::make_shared<const Core::QuestionList>(Pick(*quiz, plan));
  Core::QuizSession session(picked);
  // The session's index stays at the start throughout: the id inside an answer is what ties it to
  // its question.
  for (const Core::QuestionPtr& q : *picked) {
    if (q->type == Core::kSingleChoiceType) {
      session.SaveAnswer(std::make_shared<Core::SingleChoiceAnswer>(q->id, "A"));
    } else if (q->type == Core::kMatchingMatrixType) {
      const std::map<std::string, std::string> right = q->correctMap.ToDictionary();
      // A row that correctMap lacks gets the fallback column, so the matrix is still saved with
      // four filled rows.
      auto rightOr = [&right](const std::string& row, const std::string& fallback) {
        auto it = right.find(row);
        return it != right.end() ? it->second : fallback;
      };
      // Rows 3 and 4 get A and B whatever the key says, and may be right by chance. With 1->B,
      // 2->D, 3->A, 4->C the saved columns are B, D, A, B, so three rows match.
      session.SaveAnswer(std::make_shared<Core::MatchingMatrixAnswer>(
          q->id, std::map<std::string, std::string>{
                     {"1", rightOr("1", "A")}, {"2", rightOr("2", "B")}, {"3", "A"}, {"4", "B"}}));
    }
  }
  // Both pointers lead into objects that live in this method: the list the session was built on
  // and the answers the session holds.
  const Core::GradeResult result = Core::Grader().Grade(picked.get(), &session.GetAllSavedAnswers());
  const int scaled = Core::NmtScoreConverter::ToScaled45(result.rawScore, result.maxScore);
  const int score = Core::NmtScoreConverter().To200(result.rawScore, result.maxScore);
  engine::Log::Info("[NMT] Grade raw: " + Int(result.rawScore) + " | scaled45=" + Int(scaled) +
                    " | 200-scale=" + Int(score));
}

// ---- QuizTimeDebug ----

void QuizTimeDebug::DescribeFields(engine::FieldList<QuizTimeDebug>& f) {
  f.Field("quizFileName", &QuizTimeDebug::quizFileName)
      .Field("plan", &QuizTimeDebug::plan)
      .Field("useSeed", &QuizTimeDebug::useSeed)
      .Field("seed", &QuizTimeDebug::seed);
}

void QuizTimeDebug::OnFirstFrame() {
  const auto quiz = Load(quizFileName);
  const Core::QuestionList picked = Pick(*quiz, plan, useSeed ? std::optional<int>(seed) : std::nullopt);
  // The budget is worked out from the picked questions, not the whole file; from the file itself
  // it takes just the meta.
  const Core::TimeBudgetResult budget = Core::TimeBudgetCalculator().Calculate(&quiz->meta, &picked);
  engine::Log::Info("[NMT] TimeBudget for " + quizFileName + ": " + budget.ToString());
}
