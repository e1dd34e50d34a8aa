#pragma once
// 2D colliders: a box and a circle. A trigger collider does not collide; it reports the
// colliders that overlap it (see trigger_listener.h). The object's layer is the collider's
// layer and its tag the collider's tag. Bounds and point tests use the object's transform as
// it is now, whether or not a physics step has run since it moved.
#include <cstdint>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/serial/fields.h"
#include "engine/world/aabb.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsBody;

class Collider : public Component {
 public:
  bool trigger = false;
  Vec2 offset;

  static void DescribeFields(FieldList<Collider>& f);
  ~Collider() override;

  int Layer() const;
  bool CompareTag(std::string_view tag) const;
  virtual Aabb WorldBounds() const = 0;
  virtual bool Contains(Vec2 worldPoint) const = 0;
  // The body this collider belongs to (on its object or the nearest ancestor), if any.
  PhysicsBody* AttachedBody() const;
  void SetTrigger(bool on);
  // Call after changing the shape's fields from code so the physics world rebuilds it.
  void MarkShapeChanged() { _shapeDirty = true; }

 protected:
  Collider();
  void OnEnable() override;
  void OnDisable() override;

  // Centre, half size (the radius in x for a circle) and angle: in world space and degrees as
  // WorldShape gives it, in the body's frame and radians once built into the body.
  struct Shape {
    bool circle = false;
    Vec2 center;
    Vec2 half;
    float angle = 0;
    bool operator==(const Shape&) const = default;
  };
  virtual Shape WorldShape() const = 0;

 private:
  friend class PhysicsWorld;
  std::uint64_t _id = 0;
  b2Fixture* _fixture = nullptr;
  b2Body* _fixtureBody = nullptr;
  // A body of its own: static for a solid collider that no PhysicsBody holds. A trigger always
  // rides one, dynamic, gravity-free and never asleep, placed where its body is after each step: Box2D
  // pairs only fixtures of which one is on a dynamic body, and updates only contacts with an
  // awake one, so this way every trigger contact is seen. On its PhysicsBody the trigger leaves
  // a fixture that meets nothing and only gives the body the trigger's weight.
  b2Body* _ownBody = nullptr;
  b2Fixture* _weight = nullptr;  // on _builtHeld
  // As last built: the PhysicsBody's Box2D body the shape belongs to (nullptr for its own), the
  // body's id (its own collider id when alone) and whether that body can move. Two colliders meet
  // only if they belong to different bodies and one moves.
  b2Body* _builtHeld = nullptr;
  std::uint64_t _bodyId = 0;
  bool _moves = false;
  Shape _builtShape;
  bool _builtTrigger = false;
  bool _shapeDirty = true;
  bool _refusedShape = false;  // left out of the world as too large (and said so once)
  unsigned long long _checkedVersion = ~0ull;
};

class RectCollider : public Collider {
 public:
  Vec2 size{1, 1};
  static void DescribeFields(FieldList<RectCollider>& f);
  Aabb WorldBounds() const override;
  bool Contains(Vec2 worldPoint) const override;

 protected:
  Shape WorldShape() const override;
};

class CircleCollider : public Collider {
 public:
  float radius = 0.5f;
  static void DescribeFields(FieldList<CircleCollider>& f);
  Aabb WorldBounds() const override;
  bool Contains(Vec2 worldPoint) const override;
  float WorldRadius() const;

 protected:
  Shape WorldShape() const override;
};

}  // namespace engine
