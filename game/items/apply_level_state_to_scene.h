#pragma once
// Put on a level scene once: when the scene starts, hides every lamp whose reward was already
// paid (with its reward object) and every object that the save lists as collected.
#include "engine/scene/component.h"
#include "engine/serial/fields.h"

class ApplyLevelStateToScene : public engine::Component {
 public:
  static void DescribeFields(engine::FieldList<ApplyLevelStateToScene>&) {}

 protected:
  void OnFirstFrame() override;
};
