/*
 * Ties a component to a Box2D body that exists only while the component is enabled. PhysicsWorld
 * calls CreateBody and DestroyBody when the body is added or removed, and the velocities are kept
 * here in between. Setters write both the stored value and the live body. The transform version
 * last synced tells whether the body or the object holds the current place.
 */
#include "engine/world/physics_body.h"

#include <cmath>

#include "engine/scene/codecs.h"
#include "engine/scene/entity.h"
#include "engine/scene/registry.h"
#include "engine/world/physics_world.h"

namespace engine {

NMT_REGISTER_COMPONENT(PhysicsBody);

namespace {
b2BodyType ToBox2D(BodyKind t) {
  switch (t) {
    case BodyKind::Kinematic:
      return b2_kinematicBody;
    case BodyKind::Static:
      return b2_staticBody;
    case BodyKind::Dynamic:
      break;
  }
  // Dynamic lands here, and so does a value outside the enum.
  return b2_dynamicBody;
}

// Measures the heading of the turned x axis, in radians from -pi to pi: a 90 degree turn gives (0,
// 1), so pi/2. Tilt about other axes is lost.
float AngleOf(const Quat& q) {
  const Vec3 right = q.Rotate({1, 0, 0});
  return std::atan2(right.y, right.x);
}
}  // namespace

void PhysicsBody::DescribeFields(FieldList<PhysicsBody>& f) {
  f.Field("kind", &PhysicsBody::kind)
      .Field("gravityScale", &PhysicsBody::gravityScale)
      .Field("fixedRotation", &PhysicsBody::fixedRotation);
}

PhysicsBody::~PhysicsBody() {
  // Without this the Box2D world would keep a body whose user data points at a destroyed
  // component.
  if (_body) PhysicsWorld::Get().RemoveBody(this);
}

void PhysicsBody::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void PhysicsBody::OnDisable() { PhysicsWorld::Get().RemoveBody(this); }

void PhysicsBody::CreateBody() {
  if (_body) return;
  const Transform& t = GetTransform();
  const Vec3 p = t.Position();
  b2BodyDef def;
  def.type = ToBox2D(kind);
  def.position.Set(p.x, p.y);
  def.angle = AngleOf(t.Rotation());
  def.gravityScale = gravityScale;
  def.fixedRotation = fixedRotation;
  def.linearVelocity.Set(_velocity.x, _velocity.y);
  def.angularVelocity = _angularVelocity * kDegToRad;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  _body = PhysicsWorld::Get().World().CreateBody(&def);
  // A fresh id lets SyncCollider notice a replaced body even if Box2D reuses the address, and
  // ShouldCollide uses it to keep parts of one body apart.
  _bodyId = PhysicsWorld::Get().NextId();
  _syncedVersion = t.Version();
  _syncedAngle = def.angle;
}

void PhysicsBody::DestroyBody() {
  if (!_body) return;
  // Must run before the body goes and while _body is still set, since both getters read from it;
  // CreateBody hands the values to the next body.
  _velocity = Velocity();
  _angularVelocity = AngularVelocity();
  PhysicsWorld::Get().World().DestroyBody(_body);
  _body = nullptr;
}

bool PhysicsBody::InSyncWithTransform() const { return _body && GetTransform().Version() == _syncedVersion; }

Vec2 PhysicsBody::Position() const {
  // An object placed since the last step takes its body along only at the next one.
  if (InSyncWithTransform()) return {_body->GetPosition().x, _body->GetPosition().y};
  return GetTransform().Position().xy();
}

void PhysicsBody::SetPosition(Vec2 position) {
  Transform& t = GetTransform();
  const Vec3 now = t.Position();
  t.SetPosition({position.x, position.y, now.z});
  if (_body) {
    _body->SetTransform(b2Vec2(position.x, position.y), _body->GetAngle());
    // Read after the object has moved; with the old version SyncBeforeStep would take this for an
    // outside placement, set the body again and wake it.
    _syncedVersion = t.Version();
  }
}

float PhysicsBody::Rotation() const {
  if (InSyncWithTransform()) return _body->GetAngle() * kRadToDeg;
  return AngleOf(GetTransform().Rotation()) * kRadToDeg;
}

void PhysicsBody::SetRotation(float degrees) {
  Transform& t = GetTransform();
  // Replaces the whole rotation, so any tilt about x or y is dropped.
  t.SetRotation(Quat::AxisAngle({0, 0, 1}, degrees));
  if (_body) {
    _body->SetTransform(_body->GetPosition(), degrees * kDegToRad);
    _syncedVersion = t.Version();
    // SyncAfterStep rewrites the object's rotation only when the body's angle differs from this.
    _syncedAngle = degrees * kDegToRad;
  }
}

Vec2 PhysicsBody::Velocity() const {
  if (_body) return {_body->GetLinearVelocity().x, _body->GetLinearVelocity().y};
  return _velocity;
}

void PhysicsBody::SetVelocity(Vec2 velocity) {
  // With a body present this copy goes stale as the body moves; DestroyBody refreshes it.
  _velocity = velocity;
  if (_body) _body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float PhysicsBody::AngularVelocity() const {
  if (_body) return _body->GetAngularVelocity() * kRadToDeg;
  return _angularVelocity;
}

void PhysicsBody::SetAngularVelocity(float degreesPerSecond) {
  _angularVelocity = degreesPerSecond;
  if (_body) _body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void PhysicsBody::WakeUp() {
  if (_body) _body->SetAwake(true);
}

bool PhysicsBody::IsAwake() const { return _body && _body->IsAwake(); }

void PhysicsBody::SetKind(BodyKind type) {
  kind = type;
  // On the next step SyncCollider rebuilds the attached fixtures if this changes whether the body
  // can move.
  if (_body) _body->SetType(ToBox2D(type));
}

void PhysicsBody::SetGravityScale(float scale) {
  gravityScale = scale;
  if (_body) _body->SetGravityScale(scale);
}

void PhysicsBody::SetFixedRotation(bool fixed) {
  fixedRotation = fixed;
  // Box2D also clears the angular velocity when this flag changes.
  if (_body) _body->SetFixedRotation(fixed);
}

}  // namespace engine
