#pragma once
// The level's camera: follows its target with a smoothed lead in the direction the target
// faces, and keeps the view inside the camera box.
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/world/camera.h"
#include "engine/world/collider.h"

class CameraFollowClamped2D : public engine::Component {
 public:
  // Target
  engine::Handle<engine::Entity> target;
  engine::Vec2 offset;  // x: lead distance (its size only); y: offset while following y
  // Bounds
  engine::Handle<engine::RectCollider> boundsCollider;
  // Smoothing
  float smoothTime = 0.5f;
  // Y behaviour
  bool followY = false;
  float fixedY = 0;

  // The rectangle that holds the camera's centre, from the box and the view's size now.
  void RecalculateBounds();

  float CurrentOffsetX() const { return _currentOffsetX; }

  static void DescribeFields(engine::FieldList<CameraFollowClamped2D>& f);
  static void DescribeMethods(engine::MethodList<CameraFollowClamped2D>& m);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  float _currentOffsetX = 0;
  float _offsetXVelocity = 0;
  engine::Handle<engine::Camera> _cam;
  engine::Vec3 _velocity;
  float _minX = 0, _maxX = 0, _minY = 0, _maxY = 0;
};
