/*
 * Counts a time down and raises events for ticks, whole seconds, danger and time up. Start and
 * Stop advance _run; a method that raises events remembers its run and returns once StillCurrent
 * fails, so a handler can stop or restart the timer without the old pass going on. The locked weak
 * pointer keeps a shared timer alive meanwhile.
 */
#include "game/nmt_test/core/countdown_timer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/number_text.h"

namespace NmtTest::Core {

namespace {

// Huge and infinite times saturate instead of overflowing the int.
int CeilToWhole(float seconds) { return engine::ToIntSaturating(std::ceil(double(seconds))); }

float NonNegative(float seconds) { return seconds > 0.0f ? seconds : 0.0f; }  // NaN gives 0

}  // namespace

CountdownTimer::CountdownTimer(int dangerSeconds) : _dangerSeconds(std::max(0, dangerSeconds)) {}

void CountdownTimer::Start(float totalSeconds) {
  auto keepAlive = weak_from_this().lock();
  const unsigned run = ++_run;
  _remainingSeconds = NonNegative(totalSeconds);
  _isRunning = true;
  _dangerFired = false;
  _lastWhole = CeilToWhole(_remainingSeconds);

  OnSecondChanged.Raise(_lastWhole);
  if (!StillCurrent(run)) return;
  OnTick.Raise(_remainingSeconds);
  if (!StillCurrent(run)) return;
  if (!CheckDanger(run)) return;
  if (_remainingSeconds <= 0.0f) TimeUp(run);
}

void CountdownTimer::Stop() {
  _isRunning = false;
  ++_run;
}

void CountdownTimer::Update(float deltaTime) {
  if (!_isRunning) return;
  auto keepAlive = weak_from_this().lock();
  const unsigned run = _run;
  _remainingSeconds -= NonNegative(deltaTime);

  OnTick.Raise(_remainingSeconds);
  if (!StillCurrent(run)) return;
  // Rounds up: 2.1 s left still shows 3, and 0 appears only when the time is gone.
  const int whole = CeilToWhole(NonNegative(_remainingSeconds));
  if (whole != _lastWhole) {
    _lastWhole = whole;
    OnSecondChanged.Raise(whole);
    if (!StillCurrent(run)) return;
  }
  if (!CheckDanger(run)) return;
  if (_remainingSeconds <= 0.0f) TimeUp(run);
}

// Fires at most once per Start; false means that a handler ended this run.
bool CountdownTimer::CheckDanger(unsigned run) {
  if (_dangerFired || _dangerSeconds < 1) return true;
  if (double(_remainingSeconds) > double(_dangerSeconds)) return true;
  _dangerFired = true;
  OnDanger.Raise();
  return StillCurrent(run);
}

void CountdownTimer::TimeUp(unsigned run) {
  _remainingSeconds = 0.0f;
  // Cleared before the events, so a handler that calls Start is not undone.
  _isRunning = false;
  OnTick.Raise(0.0f);
  if (!StillCurrent(run)) return;
  OnSecondChanged.Raise(0);  // even when 0 was reported already
  if (!StillCurrent(run)) return;
  OnTimeUp.Raise();
}

}  // namespace NmtTest::Core
