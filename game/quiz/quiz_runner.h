#pragma once
// What a lamp opens: a quiz screen that starts a quiz file and, when the player accepts the
// result, hands the score back to the lamp (LampQuizTrigger::OnResultAccepted) exactly once.
// Abandoning a quiz tells the lamp nothing. Either way the runner forgets the lamp.
//
// Header-only, so that the lamp's module can hold a runner without linking any quiz.
#include <string_view>

class LampQuizTrigger;

class IQuizRunner {
 public:
  virtual ~IQuizRunner() = default;

  // The lamp to report to; kept until an accept or an abort. The lamp sets itself right
  // before it starts its quiz.
  virtual void SetCurrentLamp(LampQuizTrigger* lamp) = 0;
  // Opens the runner's screen on the quiz file "Quizzes/<quizFileName>". A file that cannot
  // be started is the runner's to report; the caller learns nothing either way.
  virtual void StartQuizFromFile(std::string_view quizFileName) = 0;
  virtual void AcceptResultsAndReturnToMap() = 0;
  virtual void AbortAndReturnToMap() = 0;
};
