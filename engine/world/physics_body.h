#pragma once
// A 2D physics body on an object. Dynamic bodies fall and collide, kinematic ones move only by
// their velocity or when placed, static ones stay. The colliders on the object and below it
// (up to another body) belong to it. The body follows its transform when someone moves the
// object, and the transform follows the body after each physics step. Change the fields
// through the setters once the body is enabled.
#include "engine/math/math.h"
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/serial/fields.h"
#include "engine/serial/named_enum.h"

class b2Body;

namespace engine {

enum class BodyKind { Dynamic = 0, Kinematic = 1, Static = 2 };
NMT_NAMED_ENUM(BodyKind, {{BodyKind::Dynamic, "Dynamic"},
                          {BodyKind::Kinematic, "Kinematic"},
                          {BodyKind::Static, "Static"}});

class PhysicsBody : public Component {
 public:
  BodyKind kind = BodyKind::Dynamic;
  float gravityScale = 1;
  bool fixedRotation = false;

  static void DescribeFields(FieldList<PhysicsBody>& f);
  ~PhysicsBody() override;

  // Where the body is, or where its object was placed since the last step.
  Vec2 Position() const;
  // Moves the body and its object at once (no sweep: it is placed, not pushed).
  void SetPosition(Vec2 position);
  float Rotation() const;  // degrees about z
  void SetRotation(float degrees);
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  float AngularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  void WakeUp();
  bool IsAwake() const;
  void SetKind(BodyKind type);
  void SetGravityScale(float scale);
  void SetFixedRotation(bool fixed);

  b2Body* NativeBody() const { return _body; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void CreateBody();
  void DestroyBody();
  bool InSyncWithTransform() const;
  b2Body* _body = nullptr;
  std::uint64_t _bodyId = 0;  // a new one for each Box2D body made
  Vec2 _velocity;  // kept while there is no body
  float _angularVelocity = 0;
  unsigned long long _syncedVersion = ~0ull;
  float _syncedAngle = 0;
};

}  // namespace engine
