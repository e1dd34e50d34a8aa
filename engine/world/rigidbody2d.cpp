/*
 * Couples a component to a Box2D body that exists only for part of the component's life. While the
 * body exists, position, rotation and velocity are read from it; otherwise position and rotation
 * come from the transform and velocities from the stored fields. Enabling and disabling register
 * the component with PhysicsWorld, and CreateBody and DestroyBody carry the velocities across.
 * Callers use degrees, Box2D radians.
 */
#include "engine/world/rigidbody2d.h"

#include <cmath>

#include "engine/scene/codecs.h"
#include "engine/scene/entity.h"
#include "engine/scene/registry.h"
#include "engine/world/physics_world.h"

namespace engine {

NMT_REGISTER_COMPONENT(Rigidbody2D);

namespace {
b2BodyType ToBox2D(BodyType t) {
  switch (t) {
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    case BodyType::Dynamic: break;
  }
  return b2_dynamicBody;
}

// Angle about z in radians, from where the rotated x axis points in the XY plane: a quarter turn
// left gives (0, 1), so atan2(1, 0) = pi/2. The result stays within -pi to pi, so full turns are
// lost.
float AngleOf(const Quat& q) {
  const Vec3 right = q.Rotate({1, 0, 0});
  return std::atan2(right.y, right.x);
}
}  // namespace

void Rigidbody2D::DescribeFields(FieldList<Rigidbody2D>& f) {
  f.Field("bodyType", &Rigidbody2D::bodyType)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("freezeRotation", &Rigidbody2D::freezeRotation);
}

Rigidbody2D::~Rigidbody2D() {
  if (_body) PhysicsWorld::Get().RemoveBody(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void Rigidbody2D::OnDisable() { PhysicsWorld::Get().RemoveBody(this); }

void Rigidbody2D::CreateBody() {
  if (_body) return;
  const Transform& t = GetTransform();
  const Vec3 p = t.Position();
  b2BodyDef def;
  def.type = ToBox2D(bodyType);
  def.position.Set(p.x, p.y);
  def.angle = AngleOf(t.Rotation());
  def.gravityScale = gravityScale;
  def.fixedRotation = freezeRotation;
  def.linearVelocity.Set(_velocity.x, _velocity.y);
  def.angularVelocity = _angularVelocity * kDegToRad;
  // Lets code that holds only the b2Body get back to this component.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  _body = PhysicsWorld::Get().World().CreateBody(&def);
  _syncedVersion = t.Version();
  _syncedAngle = def.angle;
}

void Rigidbody2D::DestroyBody() {
  if (!_body) return;
  // Both getters read the live body, so they must run before it is destroyed and _body is cleared;
  // the next CreateBody starts from these values.
  _velocity = Velocity();
  _angularVelocity = AngularVelocity();
  PhysicsWorld::Get().World().DestroyBody(_body);
  _body = nullptr;
}

Vec2 Rigidbody2D::Position() const {
  if (_body) return {_body->GetPosition().x, _body->GetPosition().y};
  return GetTransform().Position().xy();
}

void Rigidbody2D::SetPosition(Vec2 position) {
  Transform& t = GetTransform();
  const Vec3 now = t.Position();
  t.SetPosition({position.x, position.y, now.z});
  if (_body) {
    _body->SetTransform(b2Vec2(position.x, position.y), _body->GetAngle());
    // Read after the write above, so the recorded version includes it.
    _syncedVersion = t.Version();
  }
}

float Rigidbody2D::Rotation() const {
  if (_body) return _body->GetAngle() * kRadToDeg;
  return AngleOf(GetTransform().Rotation()) * kRadToDeg;
}

void Rigidbody2D::SetRotation(float degrees) {
  Transform& t = GetTransform();
  t.SetRotation(Quat::AxisAngle({0, 0, 1}, degrees));
  if (_body) {
    // Box2D keeps the angle unwrapped: after SetRotation(450) Rotation() gives 450 with a body,
    // but 90 without one.
    _body->SetTransform(_body->GetPosition(), degrees * kDegToRad);
    _syncedVersion = t.Version();
    _syncedAngle = degrees * kDegToRad;
  }
}

Vec2 Rigidbody2D::Velocity() const {
  if (_body) return {_body->GetLinearVelocity().x, _body->GetLinearVelocity().y};
  return _velocity;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  _velocity = velocity;
  if (_body) _body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::AngularVelocity() const {
  if (_body) return _body->GetAngularVelocity() * kRadToDeg;
  return _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  _angularVelocity = degreesPerSecond;
  if (_body) _body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::WakeUp() {
  if (_body) _body->SetAwake(true);
}

bool Rigidbody2D::IsAwake() const { return _body && _body->IsAwake(); }

void Rigidbody2D::SetBodyType(BodyType type) {
  bodyType = type;
  // Box2D zeroes a body's velocities when it turns static, so switching back to dynamic starts
  // from rest.
  if (_body) _body->SetType(ToBox2D(type));
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale = scale;
  if (_body) _body->SetGravityScale(scale);
}

}  // namespace engine
