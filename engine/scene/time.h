#pragma once
// Frame time. Inside fixed-step callbacks Delta() is the fixed step.
#include <cstdint>

namespace engine {

class Time {
 public:
  static float Delta();          // scaled; 0 at time scale 0
  static float UnscaledDelta();  // real, capped at MaxDelta()
  static double SinceStart();    // scaled time since start
  static double UnscaledSinceStart();
  static float FixedDelta();
  static void SetFixedDelta(float seconds);
  static double FixedTime();  // game time of the current (or last) fixed step
  static float Scale();
  static void SetScale(float scale);  // survives scene loads; negative counts as 0
  static std::int64_t FrameCount();
  static float MaxDelta();
  static void SetMaxDelta(float seconds);
};

}  // namespace engine
