#pragma once
// An axis-aligned box in world space: what colliders and renderers report as their bounds.
#include <algorithm>

#include "engine/math/math.h"

namespace engine {

struct Aabb {
  Vec3 center;
  Vec3 halfSize;  // half the size on each axis

  static Aabb FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  Vec3 Min() const { return center - halfSize; }
  Vec3 Max() const { return center + halfSize; }
  Vec3 Size() const { return halfSize * 2.0f; }
  bool Contains2D(Vec2 p) const {
    return p.x >= center.x - halfSize.x && p.x <= center.x + halfSize.x && p.y >= center.y - halfSize.y &&
           p.y <= center.y + halfSize.y;
  }
  bool Overlaps2D(const Aabb& o) const {
    return std::abs(center.x - o.center.x) <= halfSize.x + o.halfSize.x &&
           std::abs(center.y - o.center.y) <= halfSize.y + o.halfSize.y;
  }
  void Encapsulate(Vec3 p) {
    Vec3 lo = Min(), hi = Max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = FromMinMax(lo, hi);
  }
  bool operator==(const Aabb&) const = default;
};

// A half-line: where a screen point looks into the world.
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 At(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
