/*
 * Answers time queries from one shared state and guards the settings that callers may change.
 * While inFixedStep is set, the delta and scaled-time getters switch to fixed-step values;
 * UnscaledSinceStart does not.
 */
#include "engine/scene/time.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/runtime_impl.h"

namespace engine {

TimeState& TimeData() {
  static TimeState state;
  return state;
}

float Time::Delta() {
  const auto& t = TimeData();
  return t.inFixedStep ? t.fixedDelta : t.delta;
}
float Time::UnscaledDelta() {
  const auto& t = TimeData();
  return t.inFixedStep ? t.fixedDelta : t.unscaledDelta;
}
double Time::SinceStart() {
  const auto& t = TimeData();
  return t.inFixedStep ? t.fixedTime : t.sinceStart;
}
double Time::UnscaledSinceStart() { return TimeData().unscaledSinceStart; }
float Time::FixedDelta() { return TimeData().fixedDelta; }
// Zero, negative and non-finite values are ignored, and the earlier step stays in force.
void Time::SetFixedDelta(float seconds) {
  if (std::isfinite(seconds) && seconds > 0) TimeData().fixedDelta = seconds;
}
double Time::FixedTime() { return TimeData().fixedTime; }
float Time::Scale() { return TimeData().scale; }
// Unlike the delta setters, this one replaces bad input: -2, NaN and infinity all become 0. NaN
// must be caught before the clamp, since comparisons cannot order it.
void Time::SetScale(float scale) {
  TimeData().scale = std::isfinite(scale) ? std::max(0.0f, scale) : 0.0f;
}
std::int64_t Time::FrameCount() { return TimeData().frameCount; }
float Time::MaxDelta() { return TimeData().maxDelta; }
void Time::SetMaxDelta(float seconds) {
  if (std::isfinite(seconds) && seconds > 0) TimeData().maxDelta = seconds;
}

}  // namespace engine
