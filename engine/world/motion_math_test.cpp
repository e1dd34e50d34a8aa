/*
 * Checks the smoothing, stepping and rotation helpers against fixed inputs, mostly within small
 * tolerances. The smoothing tests feed value and velocity back into the next call, as a caller
 * running at 60 steps a second would. The other tests compare single calls with results worked out
 * by hand.
 */
#include "engine/world/motion_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

TEST(SmoothApproach, PausedOrDegenerateStepsLeaveTheValueAndNoNaN) {
  struct Case {
    float dt;
    float smoothTime;
    float velocity;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {{0, 0.5f, 3},   {0, 0, 0},       {-0.1f, 0.5f, 1},   {nan, 0.5f, 0},
                                   {0.016f, 0, 0}, {0.016f, -1, 0}, {0.016f, 0.5f, nan}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dt " << c.dt << " smooth " << c.smoothTime);
    float v = c.velocity;
    const float out = SmoothApproach(1, 5, v, c.smoothTime, c.dt);
    EXPECT_TRUE(std::isfinite(out));
    // A NaN velocity may stay NaN in the scalar overload; the Vec3 overload below gets no such
    // allowance and must hand back a finite one.
    EXPECT_TRUE(std::isfinite(v) || std::isnan(c.velocity));
    // Negated so that a NaN step, for which every comparison is false, counts as paused too.
    if (!(c.dt > 0)) {
      EXPECT_EQ(out, 1);
    }
    Vec3 vv{c.velocity, c.velocity, 0};
    const Vec3 o3 = SmoothApproach(Vec3{1, 1, 1}, Vec3{5, 0, 1}, vv, c.smoothTime, c.dt);
    EXPECT_TRUE(std::isfinite(o3.x) && std::isfinite(o3.y) && std::isfinite(o3.z));
    EXPECT_TRUE(std::isfinite(vv.x) && std::isfinite(vv.y));
  }
}

TEST(SmoothApproach, SettlesInAboutTheSmoothingTimeWithoutOvershoot) {
  float x = 0, v = 0;
  float prev = 0;
  for (int i = 0; i < 30; ++i) {  // half a second
    x = SmoothApproach(x, 10, v, 0.5f, 1.0f / 60.0f);
    EXPECT_GE(x, prev);
    EXPECT_LE(x, 10);
    prev = x;
  }
  // Half a second is one whole smoothing time, so more than half the way must be done.
  EXPECT_GT(x, 5);
  for (int i = 0; i < 240; ++i) x = SmoothApproach(x, 10, v, 0.5f, 1.0f / 60.0f);
  EXPECT_NEAR(x, 10, 1e-3f);

  Vec3 p, pv;
  for (int i = 0; i < 300; ++i) p = SmoothApproach(p, Vec3{3, -4, 0}, pv, 0.2f, 1.0f / 60.0f);
  EXPECT_NEAR(p.x, 3, 1e-3f);
  EXPECT_NEAR(p.y, -4, 1e-3f);
}

TEST(SmoothApproach, SpeedLimitCapsTheStep) {
  float v = 0;
  float x = 0;
  for (int i = 0; i < 60; ++i) x = SmoothApproach(x, 100, v, 0.1f, 1.0f / 60.0f, 2);
  // Ten smoothing times pass here, so without the limit x would be close to 100; the 0.05 is
  // slack.
  EXPECT_LE(x, 2.05f);  // at most 2 units in a second
}

TEST(MoveToward, NeverPassesTheTarget) {
  // The distance is 5, so a step of 1 covers a fifth of (3, 4).
  EXPECT_EQ(MoveToward(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 1), Vec3(0.6f, 0.8f, 0));
  EXPECT_EQ(MoveToward(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 10), Vec3(3, 4, 0));
  // Start and target coincide, so there is no direction to normalise and the result must still not
  // be NaN.
  EXPECT_EQ(MoveToward(Vec3{1, 1, 1}, Vec3{1, 1, 1}, 0.5f), Vec3(1, 1, 1));
  EXPECT_EQ(MoveToward(2.0f, -1.0f, 0.5f), 1.5f);
  EXPECT_EQ(MoveToward(2.0f, 1.8f, 0.5f), 1.8f);
}

TEST(Rotations, SlerpTakesTheShortWayAndComposes) {
  const Quat a = Quat::AxisAngle({0, 0, 1}, 10);
  const Quat b = Quat::AxisAngle({0, 0, 1}, 350);  // 20 degrees the other way round
  // 350 degrees is -10, so halfway from 10 is 0; the long way round would give 180.
  const Quat mid = Slerp(a, b, 0.5f);
  EXPECT_NEAR(AngleBetween(mid, Quat::Identity()), 0, 0.01f);
  EXPECT_NEAR(AngleBetween(Slerp(Quat::Identity(), Quat::AxisAngle({0, 0, 1}, 90), 0.25f),
                           Quat::AxisAngle({0, 0, 1}, 22.5f)),
              0, 0.01f);
  EXPECT_NEAR(AngleBetween(Slerp(a, b, 2), b), 0, 0.01f);  // t is clamped
  // Two whole turns end where they started.
  EXPECT_NEAR(AngleBetween(TurnAboutZ(a, 720), a), 0, 0.05f);
  EXPECT_NEAR(AngleBetween(TurnAboutZ(a, 30), Quat::AxisAngle({0, 0, 1}, 40)), 0, 0.01f);
}

}  // namespace
}  // namespace engine
