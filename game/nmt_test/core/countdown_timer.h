#pragma once
// A test's countdown, fed the frame time by its owner. It reports every frame, every change
// of the whole second shown, the start of the danger phase and the end of the time.
//
// A listener may stop, restart or drop the countdown while it raises an event: a countdown
// held by a shared pointer keeps itself alive to the end of the step, and a stop or restart
// from a listener ends the step that was raising.
#include <memory>

#include "engine/platform/event.h"

namespace NmtTest::Core {

class CountdownTimer : public std::enable_shared_from_this<CountdownTimer> {
 public:
  explicit CountdownTimer(int dangerSeconds);

  void Start(float totalSeconds);  // a NaN or negative total counts as 0
  void Stop();                     // no event; the remaining time is kept
  void Update(float deltaTime);    // a negative or NaN frame time counts as 0

  float RemainingSeconds() const { return _remainingSeconds; }
  bool IsRunning() const { return _isRunning; }

  engine::Event<float> OnTick;          // remaining seconds (below 0 on the last step)
  engine::Event<int> OnSecondChanged;   // remaining whole seconds, rounded up
  engine::Event<> OnDanger;             // at most once per start
  engine::Event<> OnTimeUp;

 private:
  bool CheckDanger(unsigned run);  // false when a listener ended the step
  void TimeUp(unsigned run);
  bool StillCurrent(unsigned run) const { return run == _run; }

  float _remainingSeconds = 0.0f;
  bool _isRunning = false;
  int _dangerSeconds;
  int _lastWhole = 0;
  bool _dangerFired = false;
  unsigned _run = 0;  // bumped by every start and stop
};

}  // namespace NmtTest::Core
