/*
 * Computes the limits for the camera's centre on the first frame, and later only when
 * RecalculateBounds is called, so a new box, zoom or aspect needs that call. Each late frame
 * smooths twice: the lead towards the side the target faces, then the position towards a clamped
 * goal. The two velocity fields carry the smoothing from one frame to the next and belong to one
 * value each.
 */
#include "game/world/camera_follow_clamped_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/time.h"
#include "engine/world/motion_math.h"

NMT_REGISTER_COMPONENT(CameraFollowClamped2D);

void CameraFollowClamped2D::DescribeFields(engine::FieldList<CameraFollowClamped2D>& f) {
  f.Field("target", &CameraFollowClamped2D::target)
      .Field("offset", &CameraFollowClamped2D::offset)
      .Field("boundsCollider", &CameraFollowClamped2D::boundsCollider)
      .Field("smoothTime", &CameraFollowClamped2D::smoothTime)
      .Field("followY", &CameraFollowClamped2D::followY)
      .Field("fixedY", &CameraFollowClamped2D::fixedY);
}

void CameraFollowClamped2D::DescribeMethods(engine::MethodList<CameraFollowClamped2D>& m) {
  m.Method("RecalculateBounds", &CameraFollowClamped2D::RecalculateBounds);
}

void CameraFollowClamped2D::OnCreate() {
  _cam = GetComponent<engine::Camera>();
  if (!_cam) {
    engine::Log::Error("[CameraFollowClamped2D] Немає Camera на об'єкті", DisplayName());
    SetEnabled(false);
  }
}

void CameraFollowClamped2D::OnFirstFrame() {
  RecalculateBounds();
  _currentOffsetX = offset.x;
}

void CameraFollowClamped2D::RecalculateBounds() {
  if (!boundsCollider) {
    engine::Log::Error("CameraFollowClamped2D: boundsCollider not assigned", DisplayName());
    SetEnabled(false);
    return;
  }
  if (!_cam || !_cam->orthographic) {
    engine::Log::Error("CameraFollowClamped2D: camera must be orthographic", DisplayName());
    SetEnabled(false);
    return;
  }
  const float halfHeight = _cam->orthographicSize;
  const float halfWidth = halfHeight * _cam->Aspect();
  const engine::Aabb b = boundsCollider->WorldBounds();
  // Half the view comes off each side: a box from -50 to 50 and a half width of 6.67 leave -43.33
  // to 43.33 for the centre.
  _minX = b.Min().x + halfWidth;
  _maxX = b.Max().x - halfWidth;
  _minY = b.Min().y + halfHeight;
  _maxY = b.Max().y - halfHeight;
  // A box narrower than the view would put the low limit above the high one, which std::clamp does
  // not allow, so both collapse to the box's centre.
  if (_minX > _maxX) _minX = _maxX = b.center.x;
  if (_minY > _maxY) _minY = _maxY = b.center.y;
}

void CameraFollowClamped2D::OnLateFrame() {
  if (!target) return;
  const float dt = engine::Time::Delta();
  const engine::Transform& t = target->GetTransform();
  float lead = std::abs(offset.x);
  // A negative x scale means the target is mirrored to face left.
  if (t.LocalScale().x < 0) lead = -lead;
  _currentOffsetX = engine::SmoothApproach(_currentOffsetX, lead, _offsetXVelocity, smoothTime, dt);

  const engine::Vec3 p = t.Position();
  const float x = std::clamp(p.x + _currentOffsetX, _minX, _maxX);
  const float y = std::clamp(followY ? p.y + offset.y : fixedY, _minY, _maxY);
  engine::Transform& own = GetTransform();
  const engine::Vec3 here = own.Position();
  // The goal is clamped rather than the result, so a camera that starts outside the limits glides
  // in.
  own.SetPosition(engine::SmoothApproach(here, {x, y, here.z}, _velocity, smoothTime, dt));
}
