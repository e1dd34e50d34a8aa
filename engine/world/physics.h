#pragma once
// Questions asked of the 2D physics world, and its settings. Every query sees triggers too, and
// only colliders that are enabled on active objects. Layer masks have bit (1 << layer) set for
// each layer that counts; 0 matches nothing.
#include <vector>

#include "engine/math/math.h"
#include "engine/world/aabb.h"

namespace engine {

class Collider;

constexpr unsigned kAllLayers = ~0u;

struct RayHit {
  Collider* collider = nullptr;
  Vec3 point;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics {
 public:
  // A collider that contains the point (a zero-length cast); when several do, the one nearest
  // to a camera looking along +z (lowest z), then the first enabled.
  static Collider* ColliderAt(Vec2 point, unsigned layerMask = kAllLayers);
  static std::vector<Collider*> CollidersAt(Vec2 point, unsigned layerMask = kAllLayers);
  // The first collider the ray meets, each collider lying in the plane z = its object's z.
  static RayHit FirstHitAlong(const Ray& ray, float maxDistance = 1e30f, unsigned layerMask = kAllLayers);

  static Vec2 Gravity();
  static void SetGravity(Vec2 gravity);
  // Runs one step now (tests and tools; the frame loop steps on its own in its fixed steps).
  static void Step(float seconds);
};

}  // namespace engine
