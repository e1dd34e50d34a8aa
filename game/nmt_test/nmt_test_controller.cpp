/*
 * Takes one quiz from its file name to a graded result. StartQuiz loads the file, picks the
 * questions, works out the time, starts the countdown and shows the canvas; OnFrame then advances
 * the countdown. Time running out or a committed close leads to FinishQuiz, which grades and
 * raises Finished, while a close without commit leads to AbortQuiz. The session, quiz and
 * countdown are shared members that a listener may replace in the middle of a call, so methods
 * hold local copies. Analytics read those members and must be sent before ResetState clears them.
 */
#include "game/nmt_test/nmt_test_controller.h"

#include <cmath>
#include <exception>

#include "engine/platform/log.h"
#include "engine/platform/number_text.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/scene/time.h"
#include "game/core/analytics_service.h"
#include "game/core/game_difficulty_settings.h"
#include "game/core/pause_service.h"
#include "game/nmt_test/io/resources_quiz_loader.h"
#include "game/nmt_test/ui/question_presenter.h"
#include "game/nmt_test/ui/timer_ui.h"

NMT_REGISTER_COMPONENT_AS(NmtTest::NmtTestController, "NmtTestController");

namespace NmtTest {
namespace {

constexpr int kDangerSeconds = 3;

// Knows only the ASCII space and the characters from tab to carriage return; an empty text is
// blank. A name made of other Unicode spaces passes here and is refused by the loader, whose error
// StartQuiz catches.
bool IsBlank(std::string_view s) {
  for (char c : s)
    if (!(c == ' ' || (c >= '\t' && c <= '\r'))) return false;
  return true;
}

std::string BoolText(bool v) { return v ? "True" : "False"; }

// Whole seconds left, rounded up; saturating, so an absurd countdown cannot overflow.
int CeilSeconds(float seconds) { return engine::ToIntSaturating(std::ceil(static_cast<double>(seconds))); }

// The header's title, none when it has no title; the empty text without a quiz.
AnalyticsValue TitleValue(const std::shared_ptr<Core::QuizDefinition>& quiz) {
  if (!quiz) return AnalyticsValue(std::string());
  if (!quiz->meta.title) return AnalyticsValue();
  return AnalyticsValue(*quiz->meta.title);
}

}  // namespace

// The loader is not made here because it needs resourcesBasePath, which OnCreate passes to it.
NmtTestController::NmtTestController()
    : _picker(std::make_unique<Core::QuestionPicker>()),
      _timeCalc(std::make_unique<Core::TimeBudgetCalculator>()),
      _grader(std::make_unique<Core::Grader>()),
      _scoreConverter(std::make_unique<Core::NmtScoreConverter>()) {}

NmtTestController::~NmtTestController() = default;

void NmtTestController::DescribeFields(engine::FieldList<NmtTestController>& f) {
  f.Field("resourcesBasePath", &NmtTestController::resourcesBasePath)
      .Field("plan", &NmtTestController::plan)
      .Field("canvasRoot", &NmtTestController::canvasRoot)
      .Field("presenter", &NmtTestController::presenter)
      .Field("timerUI", &NmtTestController::timerUI)
      .Field("logFlow", &NmtTestController::logFlow);
}

// CloseAndSave takes no argument, so it can be called by name alone, where CloseUI needs the
// commit flag.
void NmtTestController::DescribeMethods(engine::MethodList<NmtTestController>& m) {
  m.Method("CloseAndSave", &NmtTestController::CloseAndSave);
}

// ---- life ----

void NmtTestController::OnCreate() {
  // The loader keeps its own copy of the path; changing resourcesBasePath later does not affect
  // it.
  _loader = std::make_unique<IO::ResourcesQuizLoader>(resourcesBasePath);
  SetCanvasActive(false);
}

void NmtTestController::OnDisable() {
  StopAndDisposeTimer();
  UnbindTimerUI();
  // Any pause goes, whoever set it; and what this controller set is no longer its to lift.
  if (PauseService* pause = PauseService::Instance(); pause && pause->IsPaused())
    pause->SetPaused(false);
  _pausedByThis = false;
}

void NmtTestController::OnFrame() {
  // A time-up drops the countdown inside Update: the local copy keeps it alive to the end.
  std::shared_ptr<Core::CountdownTimer> timer = _timer;
  if (timer) timer->Update(engine::Time::Delta());
}

// ---- the test ----

void NmtTestController::StartQuiz(std::string_view quizFileName) {
  // Checked before ResetState, so a blank name leaves a running quiz untouched.
  if (IsBlank(quizFileName)) {
    engine::Log::Error("[NMT] StartQuiz: empty quizFileName");
    return;
  }
  // The argument is only a view; the copy stays valid whatever the calls below do to the caller's
  // text.
  const std::string name(quizFileName);
  // Clears the old session and hides the canvas but leaves the old countdown, which StartTimer
  // replaces or the failure path below drops.
  ResetState();
  LogFlow("[NMT] StartQuiz(" + name + ")");

  // Covers a start that comes before OnCreate.
  if (!_loader) _loader = std::make_unique<IO::ResourcesQuizLoader>(resourcesBasePath);
  std::string reason;
  try {
    // A missing or unreadable file raises an exception. It is turned into log lines here, and the
    // controller stays idle with the canvas hidden.
    _quiz = _loader->Load(name);
  } catch (const std::exception& e) {
    _quiz.reset();
    reason = e.what();
  }
  if (!_quiz) {
    engine::Log::Error("[NMT] Failed to load quiz '" + name + "'");
    if (!reason.empty()) engine::Log::Error("[NMT] " + reason);
    // Idle has no countdown: an earlier test's must not run on behind the hidden canvas.
    StopAndDisposeTimer();
    UnbindTimerUI();
    return;
  }

  // Works on the member itself, so whatever it changes in the plan is still there at the next
  // start.
  GameDifficultySettings::ApplyToNmtPlan(&plan);
  auto questions = std::make_shared<const Core::QuestionList>(
      _picker->BuildQuizQuestions(_quiz.get(), &plan));
  _session = std::make_shared<Core::QuizSession>(questions);
  // A listener of an early finish (a total of 0) may reset or restart the controller: what
  // this start goes on with is held here.
  const std::shared_ptr<Core::QuizSession> session = _session;
  const std::shared_ptr<Core::QuizDefinition> quiz = _quiz;
  const Core::TimeBudgetResult budget = _timeCalc->Calculate(&quiz->meta, questions.get());
  // Kept in a member for BindTimerUI, which needs the full time as well as the countdown.
  _totalSeconds = budget.totalSeconds;

  // With a total of 0, FinishQuiz has already run when this returns. The countdown is gone by
  // then, and BindTimerUI below binds nothing.
  StartTimer(_totalSeconds);
  SetCanvasActive(true);
  BindTimerUI();
  if (presenter) {
    // Uses the local session, since _session may already be null or belong to another start.
    presenter->ShowQuestion(session->CurrentQuestion());
    presenter->InitNav();
  }
  const int picked = session->TotalQuestions();
  LogFlow("[NMT] Quiz '" + quiz->meta.title.value_or("") + "'");
  LogFlow("[NMT] Questions=" + std::to_string(picked));
  LogFlow("[NMT] Time=" + budget.ToString());
  // Passes the local quiz and budget for the same reason: after a reset _totalSeconds would be 0
  // and _quiz null.
  LogNmtQuizStart(name, TitleValue(quiz), picked, budget.totalSeconds);
  OnQuizStarted();
}

void NmtTestController::FinishQuiz(bool isTimeUp) {
  // Stops a nested finish, such as a Finished listener that calls CloseUI(true) while the result
  // is still being raised.
  if (_isFinishing) return;
  _isFinishing = true;
  StopAndDisposeTimer();
  UnbindTimerUI();
  // Held through grading and the raise: a listener may abort or restart the controller.
  const std::shared_ptr<Core::QuizSession> session = _session;
  // Clears the flag on every way out, including the return without a session and an exception from
  // grading or a listener. Otherwise later finishes would be ignored.
  struct ClearOnExit {
    bool& flag;
    ~ClearOnExit() { flag = false; }
  } clear{_isFinishing};
  if (!session) return;
  LogFlow(isTimeUp ? "[NMT] FinishQuiz (TIME UP)" : "[NMT] FinishQuiz (USER)");
  const Core::GradeResult result =
      _grader->Grade(&session->Questions(), &session->GetAllSavedAnswers());
  const int score200 = _scoreConverter->To200(result.rawScore, result.maxScore);
  LogFlow("[NMT] Raw score: " + std::to_string(result.rawScore) + "/" +
          std::to_string(result.maxScore));
  LogFlow("[NMT] 200-scale: " + std::to_string(score200));
  // Reads the title and question count from the members, so it comes before the two calls that may
  // let other code reset them.
  LogNmtQuizFinished(result.rawScore, result.maxScore, score200, isTimeUp);
  OnQuizFinished(result.rawScore, result.maxScore, score200, isTimeUp);
  Finished.Raise(result.rawScore, result.maxScore, score200, isTimeUp);
}

void NmtTestController::AbortQuiz() {
  // Read before the countdown is dropped. Part seconds round up, so 2.1 s left is reported as 3,
  // and -1 means there was no countdown.
  const int timeLeft = _timer ? CeilSeconds(_timer->RemainingSeconds()) : -1;
  StopAndDisposeTimer();
  UnbindTimerUI();
  LogFlow("[NMT] AbortQuiz (no results saved)");
  // Must come before ResetState, or the event would lose its title and report 0 questions.
  LogNmtQuizAborted(timeLeft);
  ResetState();
  OnQuizAborted();
}

void NmtTestController::CloseUI(bool commit) {
  LogFlow("[NMT] CloseUI(commit=" + BoolText(commit) + ")");
  LogNmtQuizClose(commit);
  if (commit) {
    FinishQuiz(false);
    // FinishQuiz leaves the session and canvas in place, so the reset is done here; AbortQuiz does
    // its own.
    ResetState();
  } else {
    AbortQuiz();
  }
}

void NmtTestController::Close() { CloseUI(false); }

void NmtTestController::CloseAndSave() { CloseUI(true); }

// ---- countdown, display, canvas ----

void NmtTestController::StartTimer(float totalSeconds) {
  StopAndDisposeTimer();
  auto timer = std::make_shared<Core::CountdownTimer>(kDangerSeconds);
  // Set before Start because a time-up inside Start runs StopAndDisposeTimer, which finds the
  // countdown and its subscription through the members. The local pointer keeps the object alive
  // until Start returns.
  _timer = timer;
  // The handler captures this, so the token is kept for StopAndDisposeTimer to end the
  // subscription.
  _timeUpToken = timer->OnTimeUp.Subscribe([this] { HandleTimeUp(); });
  // A total of 0 ends the countdown, and with it the test, inside this call.
  timer->Start(totalSeconds);
}

void NmtTestController::HandleTimeUp() { FinishQuiz(true); }

void NmtTestController::StopAndDisposeTimer() {
  if (!_timer) return;
  // The member is emptied first, so a nested call finds no countdown and returns at once. The
  // local pointer keeps the object alive through the steps below.
  std::shared_ptr<Core::CountdownTimer> old = std::move(_timer);
  _timer.reset();
  // Unsubscribing before Stop means that stopping cannot reach HandleTimeUp and finish the quiz.
  old->OnTimeUp.Unsubscribe(_timeUpToken);
  _timeUpToken = 0;
  old->Stop();
}

void NmtTestController::BindTimerUI() {
  if (timerUI && _timer) timerUI->Bind(_timer, _totalSeconds);
}

void NmtTestController::UnbindTimerUI() {
  if (timerUI) timerUI->Unbind();
}

// Does not stop the countdown: callers that go idle do that themselves. Hiding the canvas also
// lifts a pause this controller set.
void NmtTestController::ResetState() {
  _session.reset();
  _quiz.reset();
  _totalSeconds = 0.0f;
  SetCanvasActive(false);
  _isFinishing = false;
}

void NmtTestController::SetCanvasActive(bool active) {
  if (canvasRoot) canvasRoot->SetActive(active);
  PauseService* pause = PauseService::Instance();
  if (!pause) return;
  if (active) {
    // A pause that is already on is left as it is and not marked as this controller's. Hiding the
    // canvas later then leaves that pause in place, because only a marked one is lifted.
    if (!pause->IsPaused()) {
      pause->SetPaused(true);
      _pausedByThis = true;
    }
  } else if (_pausedByThis) {
    pause->SetPaused(false);
    _pausedByThis = false;
  }
}

const std::string& NmtTestController::SceneName() const {
  return engine::Runtime::Get().ActiveSceneName();
}

// ---- log ----

void NmtTestController::LogFlow(std::string_view line) const {
  // The switch covers these flow lines only; errors and analytics are sent either way.
  if (logFlow) engine::Log::Info(line);
}

void NmtTestController::LogNmtQuizStart(std::string_view quizFileName, const AnalyticsValue& title,
                                        int pickedCount, float totalSeconds) {
  // Half seconds round to the even number: 24.5 is sent as 24 and 25.5 as 26.
  AnalyticsService::Log("nmt_quiz_start", {{"scene", SceneName()},
                                           {"quiz_file", std::string(quizFileName)},
                                           {"quiz_title", title},
                                           {"picked_questions", pickedCount},
                                           {"total_seconds", engine::RoundHalfEven(totalSeconds)}});
}

void NmtTestController::LogNmtQuizFinished(int raw, int max, int score200, bool isTimeUp) {
  // Without a session the count is 0, and without a quiz the title is an empty text.
  AnalyticsService::Log("nmt_quiz_finished",
                        {{"scene", SceneName()},
                         {"quiz_title", TitleValue(_quiz)},
                         {"questions_count", _session ? _session->TotalQuestions() : 0},
                         {"raw_score", raw},
                         {"max_score", max},
                         {"score_200", score200},
                         {"ended_by_time", isTimeUp}});
}

void NmtTestController::LogNmtQuizAborted(int timeLeft) {
  AnalyticsService::Log("nmt_quiz_aborted",
                        {{"scene", SceneName()},
                         {"quiz_title", TitleValue(_quiz)},
                         {"questions_count", _session ? _session->TotalQuestions() : 0},
                         {"time_left", timeLeft}});
}

void NmtTestController::LogNmtQuizClose(bool commit) {
  // Sent by CloseUI ahead of the finished or aborted event, while the quiz title can still be
  // read.
  AnalyticsService::Log("nmt_quiz_close",
                        {{"scene", SceneName()}, {"quiz_title", TitleValue(_quiz)}, {"commit", commit}});
}

}  // namespace NmtTest
