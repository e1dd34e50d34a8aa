#include "engine/world/motion_math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A spring with no time to settle would divide by zero; this is "as fast as one frame allows".
constexpr float kMinSmoothTime = 0.0001f;

bool Finite(float v) { return std::isfinite(v); }
}  // namespace

Vec3 SmoothApproach(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                    float maxSpeed) {
  if (!(deltaTime > 0) || !Finite(deltaTime)) return current;
  if (!Finite(velocity.x) || !Finite(velocity.y) || !Finite(velocity.z)) velocity = {};
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Padé approximation of exp(-x), exact enough for frame-sized steps.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  const Vec3 originalTarget = target;
  if (maxSpeed >= 0 && maxSpeed < kNoSpeedLimit) {
    // The speed limit applies to the whole vector, not per axis.
    const float maxChange = maxSpeed * smoothTime;
    const float len = change.Length();
    if (len > maxChange && len > 0) change = change * (maxChange / len);
  }
  target = current - change;
  const Vec3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  Vec3 output = target + (change + temp) * decay;
  // Never overshoot the goal: arrive and stop there.
  const Vec3 toGoal = originalTarget - current;
  const Vec3 past = output - originalTarget;
  if (toGoal.Dot(past) > 0) {
    output = originalTarget;
    velocity = {};
  }
  return output;
}

float SmoothApproach(float current, float target, float& velocity, float smoothTime, float deltaTime,
                     float maxSpeed) {
  Vec3 v{velocity, 0, 0};
  const Vec3 out =
      SmoothApproach(Vec3{current, 0, 0}, Vec3{target, 0, 0}, v, smoothTime, deltaTime, maxSpeed);
  velocity = v.x;
  return out.x;
}

Vec2 SmoothApproach(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime,
                    float maxSpeed) {
  Vec3 v(velocity);
  Vec3 out = SmoothApproach(Vec3(current), Vec3(target), v, smoothTime, deltaTime, maxSpeed);
  velocity = v.xy();
  return out.xy();
}

float MoveToward(float current, float target, float maxDistance) {
  const float d = target - current;
  if (std::fabs(d) <= maxDistance) return target;
  return current + (d > 0 ? maxDistance : -maxDistance);
}

Vec3 MoveToward(Vec3 current, Vec3 target, float maxDistance) {
  const Vec3 d = target - current;
  const float len = d.Length();
  if (len <= maxDistance || len == 0) return target;
  return current + d * (maxDistance / len);
}

Quat Slerp(const Quat& a, const Quat& to, float t) {
  t = Clamp01(t);
  Quat b = to;
  float cosTheta = a.Dot(b);
  if (cosTheta < 0) {  // the other hemisphere is the shorter way round
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  float wa, wb;
  if (cosTheta > 0.9995f) {
    // Nearly the same rotation: a straight blend is exact enough and avoids dividing by ~0.
    wa = 1 - t;
    wb = t;
  } else {
    const float theta = std::acos(std::min(1.0f, cosTheta));
    const float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  Quat r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  return r.Normalized();
}

Quat TurnAboutZ(const Quat& r, float degrees) { return Quat::AxisAngle({0, 0, 1}, degrees) * r; }

float AngleBetween(const Quat& a, const Quat& b) {
  // atan2 of the difference keeps small angles exact, where acos of a dot near 1 does not.
  const Quat d = a.Inverse() * b;
  const float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return 2.0f * std::atan2(v, std::fabs(d.w)) * kRadToDeg;
}

}  // namespace engine
