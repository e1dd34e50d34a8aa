#pragma once
// Runs one NMT-style test at a time on its own canvas: loads the quiz file, picks the questions
// by the difficulty's plan, opens the session, sizes the countdown from the time budget, shows
// the canvas (pausing the game) and the first question. A time-up or a finish grades the saved
// answers and reports the result through Finished; an abort reports nothing.
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/event.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "game/core/analytics_service.h"
#include "game/nmt_test/core/countdown_timer.h"
#include "game/nmt_test/core/grader.h"
#include "game/nmt_test/core/question_picker.h"
#include "game/nmt_test/core/quiz_plan_config.h"
#include "game/nmt_test/core/quiz_records.h"
#include "game/nmt_test/core/quiz_session.h"
#include "game/nmt_test/core/score_converter.h"
#include "game/nmt_test/core/time_budget.h"
#include "game/nmt_test/io/quiz_loader.h"
#include "game/quiz/closeable_panel.h"

namespace NmtTest {

namespace UI {
class QuestionPresenter;
class TimerUI;
}  // namespace UI

struct NmtTestControllerTesting;

class NmtTestController : public engine::Component, public UICommon::ICloseablePanel {
 public:
  // Config
  std::string resourcesBasePath = "Quizzes";  // handed to the loader when created
  Core::QuizPlanConfig plan;                  // overwritten from the difficulty at every start
  // UI (scene refs); each optional. canvasRoot must not hold the controller itself.
  engine::Handle<engine::Entity> canvasRoot;
  engine::Handle<UI::QuestionPresenter> presenter;
  engine::Handle<UI::TimerUI> timerUI;
  // Debug
  bool logFlow = true;  // write the flow lines of the log

  // Raised at the end of a finish with (raw, max, score200, isTimeUp).
  engine::Event<int, int, int, bool> Finished;

  NmtTestController();
  ~NmtTestController() override;

  static void DescribeFields(engine::FieldList<NmtTestController>& f);
  static void DescribeMethods(engine::MethodList<NmtTestController>& m);

  // None while idle.
  const std::shared_ptr<Core::QuizSession>& Session() const { return _session; }
  const std::shared_ptr<Core::QuizDefinition>& Quiz() const { return _quiz; }
  float TotalSeconds() const { return _totalSeconds; }
  // None when no countdown runs.
  const std::shared_ptr<Core::CountdownTimer>& Timer() const { return _timer; }

  void StartQuiz(std::string_view quizFileName);
  void FinishQuiz(bool isTimeUp);
  void AbortQuiz();
  void CloseUI(bool commit);
  void Close() override;  // CloseUI(false)
  void CloseAndSave();    // CloseUI(true); bound to a button in the scene

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnFrame() override;

  // Hooks for subclasses; nothing here.
  virtual void OnQuizStarted() {}
  virtual void OnQuizFinished(int /*raw*/, int /*max*/, int /*score200*/, bool /*isTimeUp*/) {}
  virtual void OnQuizAborted() {}

 private:
  friend struct NmtTestControllerTesting;  // tests: sessions of any question kind

  void StartTimer(float totalSeconds);
  void HandleTimeUp();
  void StopAndDisposeTimer();
  void BindTimerUI();
  void UnbindTimerUI();
  void ResetState();
  void SetCanvasActive(bool active);
  const std::string& SceneName() const;

  void LogNmtQuizStart(std::string_view quizFileName, const AnalyticsValue& title, int pickedCount,
                       float totalSeconds);
  void LogNmtQuizFinished(int raw, int max, int score200, bool isTimeUp);
  void LogNmtQuizAborted(int timeLeft);
  void LogNmtQuizClose(bool commit);
  void LogFlow(std::string_view line) const;

  std::shared_ptr<Core::QuizSession> _session;
  std::shared_ptr<Core::QuizDefinition> _quiz;
  float _totalSeconds = 0.0f;
  std::shared_ptr<Core::CountdownTimer> _timer;
  int _timeUpToken = 0;

  std::unique_ptr<IO::IQuizLoader> _loader;
  std::unique_ptr<Core::IQuestionPicker> _picker;
  std::unique_ptr<Core::ITimeBudgetCalculator> _timeCalc;
  std::unique_ptr<Core::IGrader> _grader;
  std::unique_ptr<Core::IScoreConverter> _scoreConverter;
  bool _isFinishing = false;
  bool _pausedByThis = false;
};

}  // namespace NmtTest
