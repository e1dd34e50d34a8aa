/*
 * Finds 2D colliders under a point or along a ray with a linear pass over the world's collider
 * list. Queryable drops dead, disabled and masked-out colliders before any shape is tested. The
 * gravity and step calls go straight to the PhysicsWorld singleton.
 */
#include "engine/world/physics2d.h"

#include <cmath>

#include "engine/scene/entity.h"
#include "engine/world/collider2d.h"
#include "engine/world/physics_world.h"

namespace engine {

namespace {
bool InMask(const Collider2D* c, unsigned mask) {
  const int layer = c->Layer();
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// Liveness is tested first, so short-circuiting keeps the later calls off a collider or entity
// that is already gone.
bool Queryable(const Collider2D* c, unsigned mask) {
  return c->IsAlive() && c->GetEntity().IsAlive() && c->IsActiveAndEnabled() && InMask(c, mask);
}
}  // namespace

Collider2D* Physics2D::OverlapPoint(Vec2 point, unsigned layerMask) {
  Collider2D* best = nullptr;
  float bestZ = 0;
  for (Collider2D* c : PhysicsWorld::Get().Colliders()) {
    if (!Queryable(c, layerMask) || !c->OverlapPoint(point)) continue;
    const float z = c->GetTransform().Position().z;
    // bestZ means nothing until best is set, hence the null test first; a tie in z keeps the
    // earlier collider.
    if (!best || z < bestZ) {
      best = c;
      bestZ = z;
    }
  }
  return best;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, unsigned layerMask) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : PhysicsWorld::Get().Colliders())
    if (Queryable(c, layerMask) && c->OverlapPoint(point)) out.push_back(c);
  return out;
}

RayHit2D Physics2D::GetRayIntersection(const Ray& ray, float maxDistance, unsigned layerMask) {
  RayHit2D best;
  // Also keeps the division by direction.z below from blowing up.
  if (std::fabs(ray.direction.z) < 1e-8f) return best;  // along the plane: it meets no face
  for (Collider2D* c : PhysicsWorld::Get().Colliders()) {
    if (!Queryable(c, layerMask)) continue;
    const float z = c->GetTransform().Position().z;
    const float t = (z - ray.origin.z) / ray.direction.z;
    // A negative t lies behind the ray's origin; a hit at exactly maxDistance still counts.
    if (t < 0 || t > maxDistance) continue;
    const Vec3 p = ray.At(t);
    if (!c->OverlapPoint(p.xy())) continue;
    // The list is in no depth order, so the loop runs to its end and keeps the smallest t.
    if (!best || t < best.distance) best = {c, p, t};
  }
  return best;
}

Vec2 Physics2D::Gravity() {
  const b2Vec2 g = PhysicsWorld::Get().World().GetGravity();
  return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 gravity) { PhysicsWorld::Get().World().SetGravity(b2Vec2(gravity.x, gravity.y)); }

void Physics2D::Step(float seconds) { PhysicsWorld::Get().Step(seconds); }

}  // namespace engine
