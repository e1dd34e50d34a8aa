#pragma once
// A trigger that stops the movers of a tag that enter it (the bee at its hive).
#include <string>

#include "engine/scene/component.h"
#include "engine/serial/fields.h"
#include "engine/world/trigger_listener.h"

class TriggerStopMover2D : public engine::Component, public engine::TriggerListener {
 public:
  // Trigger settings
  std::string requiredTag = "Fly";  // Який тег повинен мати об'єкт

  void OnTriggerEnter(engine::Collider& other) override;

  static void DescribeFields(engine::FieldList<TriggerStopMover2D>& f);

 protected:
  void OnCreate() override;
};
