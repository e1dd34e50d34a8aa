/*
 * Gives box and circle colliders their shape in world space and answers bounds and point queries
 * from it. WorldShape derives centre, half size and angle from the current transform, and the
 * queries call it each time, so they hold no state of their own. The base class ties each
 * collider's lifetime and enabling to the shared PhysicsWorld.
 */
#include "engine/world/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/codecs.h"
#include "engine/scene/entity.h"
#include "engine/scene/registry.h"
#include "engine/world/physics_body.h"
#include "engine/world/physics_world.h"

namespace engine {

NMT_REGISTER_COMPONENT(RectCollider);
NMT_REGISTER_COMPONENT(CircleCollider);

namespace {
// Follows where the rotation takes the x axis, seen in the xy plane; the result lies within -180
// to 180.
float AngleDegrees(const Quat& q) {
  const Vec3 right = q.Rotate({1, 0, 0});
  return std::atan2(right.y, right.x) * kRadToDeg;
}

Vec2 Rotate(Vec2 v, float degrees) {
  const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void Collider::DescribeFields(FieldList<Collider>& f) {
  f.Field("trigger", &Collider::trigger).Field("offset", &Collider::offset);
}

// The derived part does not exist yet, so WorldShape cannot be called on the pointer handed over
// here. The same holds in the destructor, where the derived part is already gone.
Collider::Collider() {
  auto& world = PhysicsWorld::Get();
  _id = world.NextId();
  world.Constructed(this);
}

Collider::~Collider() { PhysicsWorld::Get().Destructed(this); }

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(this, true); }

int Collider::Layer() const { return GetEntity().Layer(); }
bool Collider::CompareTag(std::string_view tag) const { return GetEntity().CompareTag(tag); }

// A disabled or inactive body is passed over and the search goes on upwards, so a collider can
// belong to a body further up.
PhysicsBody* Collider::AttachedBody() const {
  for (const Entity* e = &GetEntity(); e; e = e->Parent())
    if (auto* rb = e->GetComponent<PhysicsBody>(); rb && rb->IsActiveAndEnabled()) return rb;
  return nullptr;
}

// Assigning the field directly would leave the dirty flag as it was.
void Collider::SetTrigger(bool on) {
  trigger = on;
  _shapeDirty = true;
}

// ---- box ----

void RectCollider::DescribeFields(FieldList<RectCollider>& f) {
  f.Base<Collider>().Field("size", &RectCollider::size);
}

Collider::Shape RectCollider::WorldShape() const {
  const Transform& t = GetTransform();
  const Vec3 scale = t.LossyScale();
  Shape s;
  s.center = t.TransformPoint({offset.x, offset.y, 0}).xy();
  // A mirrored object has a negative scale, but half sizes must not be negative: size 2 at scale
  // -3 gives 3.
  s.half = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
  s.angle = AngleDegrees(t.Rotation());
  return s;
}

Aabb RectCollider::WorldBounds() const {
  const Shape s = WorldShape();
  const float c = std::fabs(std::cos(s.angle * kDegToRad)), n = std::fabs(std::sin(s.angle * kDegToRad));
  Aabb b;
  b.center = {s.center.x, s.center.y, GetTransform().Position().z};
  // Each axis sums what both turned sides reach along it. Half sizes (2, 1) at 90 degrees become
  // (1, 2).
  b.halfSize = {c * s.half.x + n * s.half.y, n * s.half.x + c * s.half.y, 0};
  return b;
}

// Turns the point back by the box's angle so that a plain comparison of each axis will do. Points
// on the edge count as inside.
bool RectCollider::Contains(Vec2 p) const {
  const Shape s = WorldShape();
  const Vec2 local = Rotate(p - s.center, -s.angle);
  return std::fabs(local.x) <= s.half.x && std::fabs(local.y) <= s.half.y;
}

// ---- circle ----

void CircleCollider::DescribeFields(FieldList<CircleCollider>& f) {
  f.Base<Collider>().Field("radius", &CircleCollider::radius);
}

// The larger axis scale wins, so an unevenly scaled circle stays a circle: radius 0.5 at scale (2,
// -3) gives 1.5.
float CircleCollider::WorldRadius() const {
  const Vec3 scale = GetTransform().LossyScale();
  return std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

Collider::Shape CircleCollider::WorldShape() const {
  const Transform& t = GetTransform();
  Shape s;
  s.circle = true;
  s.center = t.TransformPoint({offset.x, offset.y, 0}).xy();
  const float r = WorldRadius();
  s.half = {r, r};
  s.angle = AngleDegrees(t.Rotation());
  return s;
}

Aabb CircleCollider::WorldBounds() const {
  const Shape s = WorldShape();
  return {{s.center.x, s.center.y, GetTransform().Position().z}, {s.half.x, s.half.x, 0}};
}

bool CircleCollider::Contains(Vec2 p) const {
  const Shape s = WorldShape();
  const Vec2 d = p - s.center;
  // Compares squares, which needs no root; the rim counts as inside.
  return d.Dot(d) <= s.half.x * s.half.x;
}

}  // namespace engine
