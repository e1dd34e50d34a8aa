/*
 * Answers point and ray queries by walking all registered colliders and testing each one's own
 * shape, without asking Box2D. Each query filters with Queryable first and then applies its
 * geometry test. Gravity and stepping are passed on to the shared PhysicsWorld.
 */
#include "engine/world/physics.h"

#include <cmath>

#include "engine/scene/entity.h"
#include "engine/world/collider.h"
#include "engine/world/physics_world.h"

namespace engine {

namespace {
// The range check comes before the shift, which is undefined for a negative count or one of 32 and
// more. Layer 3 matches a mask holding 8.
bool InMask(const Collider* c, unsigned mask) {
  const int layer = c->Layer();
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

bool Queryable(const Collider* c, unsigned mask) {
  return c->IsAlive() && c->GetEntity().IsAlive() && c->IsActiveAndEnabled() && InMask(c, mask);
}
}  // namespace

Collider* Physics::ColliderAt(Vec2 point, unsigned layerMask) {
  Collider* best = nullptr;
  float bestZ = 0;
  PhysicsWorld::Get().Colliders().ForEach([&](Collider& c) {
    if (!Queryable(&c, layerMask) || !c.Contains(point)) return;
    const float z = c.GetTransform().Position().z;
    // Strictly less, so at equal z the collider visited first stays.
    if (!best || z < bestZ) {
      best = &c;
      bestZ = z;
    }
  });
  return best;
}

std::vector<Collider*> Physics::CollidersAt(Vec2 point, unsigned layerMask) {
  std::vector<Collider*> out;
  PhysicsWorld::Get().Colliders().ForEach([&](Collider& c) {
    if (Queryable(&c, layerMask) && c.Contains(point)) out.push_back(&c);
  });
  return out;
}

RayHit Physics::FirstHitAlong(const Ray& ray, float maxDistance, unsigned layerMask) {
  RayHit best;
  if (std::fabs(ray.direction.z) < 1e-8f) return best;  // along the plane: it meets no face
  PhysicsWorld::Get().Colliders().ForEach([&](Collider& c) {
    if (!Queryable(&c, layerMask)) return;
    const float z = c.GetTransform().Position().z;
    // From origin z -10 with direction z 1, a collider at z 2 gives t = 12. It is a true distance
    // only when the direction has unit length.
    const float t = (z - ray.origin.z) / ray.direction.z;
    if (t < 0 || t > maxDistance) return;
    const Vec3 p = ray.At(t);
    if (!c.Contains(p.xy())) return;
    if (!best || t < best.distance) best = {&c, p, t};
  });
  return best;
}

Vec2 Physics::Gravity() {
  const b2Vec2 g = PhysicsWorld::Get().World().GetGravity();
  return {g.x, g.y};
}

void Physics::SetGravity(Vec2 gravity) {
  PhysicsWorld::Get().World().SetGravity(b2Vec2(gravity.x, gravity.y));
}

void Physics::Step(float seconds) { PhysicsWorld::Get().Step(seconds); }

}  // namespace engine
