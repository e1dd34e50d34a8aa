/*
 * Walks an entity back and forth between two points with a single coroutine. OnEnable picks the
 * first target and Restart replaces any running Patrol, which steps toward the target each frame,
 * waits there, then swaps targets and mirrors the x scale. StopMoving only raises a flag; Patrol
 * acts on it when it next resumes, and ResumeMoving starts a new patrol toward the kept target.
 */
#include "game/world/move_between_points_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/time.h"
#include "engine/world/motion_math.h"

NMT_REGISTER_COMPONENT(MoveBetweenPoints2D);

using engine::Vec3;

void MoveBetweenPoints2D::DescribeFields(engine::FieldList<MoveBetweenPoints2D>& f) {
  f.Field("pointA", &MoveBetweenPoints2D::pointA)
      .Field("pointB", &MoveBetweenPoints2D::pointB)
      .Field("speed", &MoveBetweenPoints2D::speed)
      .Field("waitTime", &MoveBetweenPoints2D::waitTime)
      .Field("arriveDistance", &MoveBetweenPoints2D::arriveDistance)
      .Field("snapToPointAOnEnable", &MoveBetweenPoints2D::snapToPointAOnEnable)
      .Field("enableOnStop", &MoveBetweenPoints2D::enableOnStop)
      .Field("disableOnStop", &MoveBetweenPoints2D::disableOnStop);
}

void MoveBetweenPoints2D::DescribeMethods(engine::MethodList<MoveBetweenPoints2D>& m) {
  m.Method("StopMoving", &MoveBetweenPoints2D::StopMoving)
      .Method("ResumeMoving", &MoveBetweenPoints2D::ResumeMoving);
}

namespace {
// Distance in x and y only: the points may sit at another depth.
float PlanarDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void MoveBetweenPoints2D::OnEnable() {
  _isStopped = false;
  if (!pointA || !pointB) return;
  engine::Transform& t = GetTransform();
  const Vec3 a = pointA->GetTransform().Position();
  const Vec3 b = pointB->GetTransform().Position();
  if (snapToPointAOnEnable) {
    t.SetPosition(a);
    _movingToB = true;
  } else {
    // Heads away from the nearer point; a tie goes to B.
    _movingToB = !(PlanarDistance(t.Position(), b) < PlanarDistance(t.Position(), a));
  }
  // The target is a copy of the position: a point that moves is not followed until the patrol next
  // turns toward it.
  _target = _movingToB ? b : a;
  Restart();
}

void MoveBetweenPoints2D::OnDisable() { StopRoutine(_moveRoutine); }

void MoveBetweenPoints2D::ResumeMoving() {
  if (!_isStopped) return;
  _isStopped = false;
  // The stop flag is already cleared here, so a disabled component stays put until OnEnable starts
  // it again.
  if (!pointA || !pointB || !IsActiveAndEnabled()) return;
  Restart();
}

void MoveBetweenPoints2D::Restart() {
  StopRoutine(_moveRoutine);
  _moveRoutine = StartRoutine(Patrol());
}

engine::Routine MoveBetweenPoints2D::Patrol() {
  while (true) {
    // A stop during the pause is seen only after the wait has run out and the turn is made, so
    // with waitTime 1 the stop actions can come up to a second late.
    if (_isStopped) {
      RunStopActions();
      co_return;
    }
    engine::Transform& t = GetTransform();
    if (PlanarDistance(t.Position(), _target) > arriveDistance) {
      // A negative speed would walk away for ever: it counts as standing still.
      t.SetPosition(engine::MoveToward(t.Position(), _target,
                                       std::max(speed, 0.0f) * engine::Time::Delta()));
      co_await engine::NextFrame();
      continue;
    }
    // Closes the last gap of up to arriveDistance, and any difference in depth, which the planar
    // check ignores.
    t.SetPosition(_target);
    co_await engine::WaitSeconds(waitTime);
    if (!pointA || !pointB) co_return;
    _movingToB = !_movingToB;
    _target = (_movingToB ? pointB : pointA)->GetTransform().Position();
    const Vec3 s = t.LocalScale();
    t.SetLocalScale({-s.x, s.y, s.z});
  }
}

void MoveBetweenPoints2D::RunStopActions() {
  for (auto& e : enableOnStop)
    if (e) e->SetActive(true);
  for (auto& e : disableOnStop)
    if (e) e->SetActive(false);
}
