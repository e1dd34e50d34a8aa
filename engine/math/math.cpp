/*
 * Implements the rotation and colour functions too long for the header. Euler angles become a
 * quaternion by multiplying three axis rotations, and ToEuler goes back by reading the needed
 * rotation matrix entries from the normalized quaternion. Degenerate input, such as a zero axis or
 * a quaternion without a finite positive length, yields the identity.
 */
#include "engine/math/math.h"

#include <algorithm>

namespace engine {
namespace {

// Maps an angle into [0, 360): -90 gives 270 and 720 gives 0.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // fmod can leave 360 after rounding a tiny negative value
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quat Quat::AxisAngle(Vec3 axis, float degrees) {
  float len = axis.Length();
  if (len <= 0) return {};
  Vec3 n = axis / len;
  float h = degrees * kDegToRad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::FromEuler(Vec3 e) {
  // Z first, then X, then Y.
  Quat qx = AxisAngle({1, 0, 0}, e.x);
  Quat qy = AxisAngle({0, 1, 0}, e.y);
  Quat qz = AxisAngle({0, 0, 1}, e.z);
  return qy * qx * qz;
}

Vec3 Quat::ToEuler() const {
  const Quat q = Normalized();
  const float m02 = 2 * (q.x * q.z + q.y * q.w);
  const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  const float m10 = 2 * (q.x * q.y + q.z * q.w);
  const float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  const float m12 = 2 * (q.y * q.z - q.x * q.w);
  const float m20 = 2 * (q.x * q.z - q.y * q.w);
  const float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {  // looking straight up or down: fold the roll into the yaw
    // Here only the combination of yaw and roll is determined: (90, 30, 10) comes back as (90, 20,
    // 0), the same rotation.
    y = std::atan2(-m20, m00);
    z = 0;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat Quat::operator*(const Quat& b) const {
  const Quat& a = *this;
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expects a unit quaternion; it expands q * v * q^-1 into two cross products.
Vec3 Quat::Rotate(Vec3 v) const {
  const Vec3 u{x, y, z};
  const Vec3 t = u.Cross(v) * 2.0f;
  return v + t * w + u.Cross(t);
}

Quat Quat::Normalized() const {
  float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n <= 0 || !std::isfinite(n)) return {};
  return {x / n, y / n, z / n, w / n};
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t),
          engine::Lerp(a.a, b.a, t)};
}

}  // namespace engine
