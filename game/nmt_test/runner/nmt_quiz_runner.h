#pragma once
// Opens an NMT test for a lamp, as the lamp quiz opens its quiz: starts it on the test
// controller, shows the results when the controller reports the end, offers the review of the
// mistakes, and either hands the 200-point score to the lamp (accept) or abandons the test.
#include <memory>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "game/items/lamp_quiz_trigger.h"
#include "game/nmt_test/core/quiz_session.h"
#include "game/nmt_test/nmt_test_controller.h"
#include "game/nmt_test/runner/nmt_mistakes_panel_ui.h"
#include "game/nmt_test/runner/results_panel_ui.h"
#include "game/quiz/quiz_runner.h"

class NmtQuizRunner : public engine::Component, public IQuizRunner {
 public:
  engine::Handle<NmtTest::NmtTestController> nmt;
  engine::Handle<engine::Entity> canvasRoot;
  engine::Handle<ResultsPanelUI> resultsPanel;
  engine::Handle<NmtMistakesPanelUI> mistakesPanel;

  static void DescribeFields(engine::FieldList<NmtQuizRunner>& f);

  void SetCurrentLamp(LampQuizTrigger* lamp) override { _currentLamp = lamp; }
  LampQuizTrigger* CurrentLamp() const { return _currentLamp.Get(); }
  void StartQuizFromFile(std::string_view quizFileName) override;
  // The lamp hears of the last reported result, then the screen closes.
  void AcceptResultsAndReturnToMap() override;
  void AbortAndReturnToMap() override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnFinished(int raw, int max, int score200, bool endedByTime);
  void OpenMistakes();
  void CloseMistakes();
  void CloseAll();
  bool HasController() const;

  engine::Handle<LampQuizTrigger> _currentLamp;
  // The last reported result: kept until the next one, whatever happens in between.
  bool _endedByTime = false;
  int _score200 = 0;
  int _raw = 0;
  int _max = 0;
  // The finished test's session: the controller drops its own when a committed close resets
  // it, right after the report, and the review still has to read it.
  std::shared_ptr<const NmtTest::Core::QuizSession> _session;
  // Held as a handle: the controller may go before the runner.
  engine::Handle<NmtTest::NmtTestController> _subscribed;
  int _finishedToken = 0;
};
