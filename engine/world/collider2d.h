#pragma once
// 2D colliders: a box and a circle. A trigger collider does not collide; it reports the
// colliders that overlap it (see trigger_listener.h). The object's layer is the collider's
// layer and its tag the collider's tag. Bounds and point tests use the object's transform as
// it is now, whether or not a physics step has run since it moved.
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/math.h"
#include "engine/serial/fields.h"
#include "engine/world/bounds.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset;

  static void DescribeFields(FieldList<Collider2D>& f);
  ~Collider2D() override;

  int Layer() const;
  bool CompareTag(std::string_view tag) const;
  virtual Bounds GetBounds() const = 0;
  virtual bool OverlapPoint(Vec2 worldPoint) const = 0;
  // The body this collider belongs to (on its object or the nearest ancestor), if any.
  Rigidbody2D* AttachedRigidbody() const;
  void SetTrigger(bool trigger);
  // Call after changing the shape's fields from code so the physics world rebuilds it.
  void MarkShapeChanged() { _shapeDirty = true; }

 protected:
  Collider2D();
  void OnEnable() override;
  void OnDisable() override;

  struct Shape {
    bool circle = false;
    Vec2 center;  // in the body's frame
    Vec2 half;    // box half size, or radius in x
    float angle = 0;  // radians, in the body's frame
    bool operator==(const Shape&) const = default;
  };
  // The shape in world space: centre, half size (or radius), angle in degrees.
  virtual Shape WorldShape() const = 0;

 private:
  friend class PhysicsWorld;
  std::uint64_t _id = 0;
  b2Fixture* _fixture = nullptr;
  b2Body* _fixtureBody = nullptr;
  b2Body* _ownBody = nullptr;  // a static body of its own when no Rigidbody2D holds it
  Rigidbody2D* _attached = nullptr;
  Shape _builtShape;
  bool _builtTrigger = false;
  bool _shapeDirty = true;
  unsigned long long _checkedVersion = ~0ull;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  static void DescribeFields(FieldList<BoxCollider2D>& f);
  Bounds GetBounds() const override;
  bool OverlapPoint(Vec2 worldPoint) const override;

 protected:
  Shape WorldShape() const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  static void DescribeFields(FieldList<CircleCollider2D>& f);
  Bounds GetBounds() const override;
  bool OverlapPoint(Vec2 worldPoint) const override;
  float WorldRadius() const;

 protected:
  Shape WorldShape() const override;
};

}  // namespace engine
