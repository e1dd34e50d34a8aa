#pragma once
// A patrol between two points with a pause at each end and a mirror at every turn; once
// stopped it switches its lists of objects on and off. Runs on game time.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"

class MoveBetweenPoints2D : public engine::Component {
 public:
  // Points
  engine::Handle<engine::Entity> pointA;
  engine::Handle<engine::Entity> pointB;
  // Movement
  float speed = 2;
  float waitTime = 1;
  float arriveDistance = 0.01f;
  // Start behavior
  bool snapToPointAOnEnable = true;
  // On Stop
  std::vector<engine::Handle<engine::Entity>> enableOnStop;
  std::vector<engine::Handle<engine::Entity>> disableOnStop;

  void StopMoving() { _isStopped = true; }
  void ResumeMoving();

  bool IsStopped() const { return _isStopped; }
  bool MovingToB() const { return _movingToB; }
  engine::Vec3 Target() const { return _target; }

  static void DescribeFields(engine::FieldList<MoveBetweenPoints2D>& f);
  static void DescribeMethods(engine::MethodList<MoveBetweenPoints2D>& m);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Patrol();
  void Restart();
  void RunStopActions();

  engine::Vec3 _target;
  bool _movingToB = true;
  bool _isStopped = false;
  engine::RoutineHandle _moveRoutine;
};
