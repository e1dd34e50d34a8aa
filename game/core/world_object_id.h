#pragma once
// Names a scene object for the save: its world state and its collected mark are stored under
// this id, which must be unique within the scene.
#include <string>

#include "engine/scene/component.h"
#include "engine/serial/fields.h"

class WorldObjectId : public engine::Component {
 public:
  // Shown to level designers: "Унікальний ID обʼєкта в межах сцени".
  std::string id;

  static void DescribeFields(engine::FieldList<WorldObjectId>& f) {
    f.Field("id", &WorldObjectId::id);
  }
};
