#pragma once
// On enable, at the end of the frame, copies position, rotation and scale from a source
// (the hint arrow that appears over the bridge). Runs after the other components' enables.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"

class CopyTransformOnEnable : public engine::Component {
 public:
  // Source (alive)
  engine::Handle<engine::Entity> source;
  // Copy
  bool copyPosition = true;
  bool copyRotation = true;
  bool copyScale = true;
  // Space: local suits a source that moves by its local position (as SineBehavior does).
  bool useLocalSpace = true;
  // Offset (2D)
  float offsetX = 0;
  float offsetY = 0;
  // Options
  bool copyOnce = true;

  int ExecutionOrder() const override { return 1000; }
  void SetSource(engine::Entity* t);
  bool Copied() const { return _copied; }

  static void DescribeFields(engine::FieldList<CopyTransformOnEnable>& f);

 protected:
  void OnEnable() override;

 private:
  engine::Routine CopyAtEndOfFrame();

  bool _copied = false;
  engine::RoutineHandle _routine;
};
