/*
 * Computes the world-space outline of box and circle colliders, and from it their bounds and point
 * tests. Both shapes reduce to one Shape record of centre, half size and angle, rebuilt from the
 * transform at each query, so a move shows up immediately. Construction, enabling, disabling and
 * destruction are each reported to the shared PhysicsWorld.
 */
#include "engine/world/collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/codecs.h"
#include "engine/scene/entity.h"
#include "engine/scene/registry.h"
#include "engine/world/physics_world.h"
#include "engine/world/rigidbody2d.h"

namespace engine {

NMT_REGISTER_COMPONENT(BoxCollider2D);
NMT_REGISTER_COMPONENT(CircleCollider2D);

namespace {
float AngleDegrees(const Quat& q) {
  const Vec3 right = q.Rotate({1, 0, 0});
  return std::atan2(right.y, right.x) * kRadToDeg;
}

// Positive angles turn counter-clockwise with y upwards: (1, 0) by 90 degrees becomes (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
  const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void Collider2D::DescribeFields(FieldList<Collider2D>& f) {
  f.Field("isTrigger", &Collider2D::isTrigger).Field("offset", &Collider2D::offset);
}

// The id is set before the world is told of the collider, so Constructed can already read it. Only
// the base part exists then, and virtual calls do not reach the box or circle.
Collider2D::Collider2D() {
  auto& world = PhysicsWorld::Get();
  _id = world.NextId();
  world.Constructed(this);
}

Collider2D::~Collider2D() { PhysicsWorld::Get().Destructed(this); }

void Collider2D::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider2D::OnDisable() { PhysicsWorld::Get().RemoveCollider(this, true); }

int Collider2D::Layer() const { return GetEntity().Layer(); }
bool Collider2D::CompareTag(std::string_view tag) const { return GetEntity().CompareTag(tag); }

// Starts at the collider's own object, so a live body there wins over one on a parent. Null means
// that no enabled, active body is found up to the root.
Rigidbody2D* Collider2D::AttachedRigidbody() const {
  for (const Entity* e = &GetEntity(); e; e = e->Parent())
    if (auto* rb = e->GetComponent<Rigidbody2D>(); rb && rb->IsActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider2D::SetTrigger(bool trigger) {
  isTrigger = trigger;
  // Marks the shape as changed, since the flag is not derived from the field itself.
  _shapeDirty = true;
}

// ---- box ----

void BoxCollider2D::DescribeFields(FieldList<BoxCollider2D>& f) {
  f.Base<Collider2D>().Field("size", &BoxCollider2D::size);
}

Collider2D::Shape BoxCollider2D::WorldShape() const {
  const Transform& t = GetTransform();
  const Vec3 scale = t.LossyScale();
  Shape s;
  // The offset is a local point, so it turns and scales with the object.
  s.center = t.TransformPoint({offset.x, offset.y, 0}).xy();
  s.half = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
  s.angle = AngleDegrees(t.Rotation());
  return s;
}

Bounds BoxCollider2D::GetBounds() const {
  const Shape s = WorldShape();
  const float c = std::fabs(std::cos(s.angle * kDegToRad)), n = std::fabs(std::sin(s.angle * kDegToRad));
  Bounds b;
  b.center = {s.center.x, s.center.y, GetTransform().Position().z};
  // The absolute sine and cosine keep both terms positive whatever the quadrant. Half sizes (3, 1)
  // at 45 degrees give about 2.83 on both axes. The z extent is 0, so the box is flat at the
  // object's depth.
  b.extents = {c * s.half.x + n * s.half.y, n * s.half.x + c * s.half.y, 0};
  return b;
}

bool BoxCollider2D::OverlapPoint(Vec2 p) const {
  const Shape s = WorldShape();
  // The centre is subtracted first because Rotate turns about the origin; the negative angle then
  // lines the box up with the axes.
  const Vec2 local = Rotate(p - s.center, -s.angle);
  return std::fabs(local.x) <= s.half.x && std::fabs(local.y) <= s.half.y;
}

// ---- circle ----

void CircleCollider2D::DescribeFields(FieldList<CircleCollider2D>& f) {
  f.Base<Collider2D>().Field("radius", &CircleCollider2D::radius);
}

float CircleCollider2D::WorldRadius() const {
  const Vec3 scale = GetTransform().LossyScale();
  return std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

Collider2D::Shape CircleCollider2D::WorldShape() const {
  const Transform& t = GetTransform();
  Shape s;
  s.circle = true;
  s.center = t.TransformPoint({offset.x, offset.y, 0}).xy();
  const float r = WorldRadius();
  // The radius fills both halves, while the queries below read only x. They ignore the angle too,
  // as turning a circle about its centre changes nothing.
  s.half = {r, r};
  s.angle = AngleDegrees(t.Rotation());
  return s;
}

Bounds CircleCollider2D::GetBounds() const {
  const Shape s = WorldShape();
  return {{s.center.x, s.center.y, GetTransform().Position().z}, {s.half.x, s.half.x, 0}};
}

bool CircleCollider2D::OverlapPoint(Vec2 p) const {
  const Shape s = WorldShape();
  const Vec2 d = p - s.center;
  // With a radius of 0 only the centre itself passes.
  return d.Dot(d) <= s.half.x * s.half.x;
}

}  // namespace engine
