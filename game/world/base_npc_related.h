#pragma once
// Base of the components that belong to a character: finds the character's object, the
// nearest "NPC"-tagged child of the component's ancestors (its own siblings first).
#include "engine/scene/component.h"
#include "engine/scene/entity.h"

class BaseNpcRelated : public engine::Component {
 protected:
  engine::Entity* FindNpcTransform() const;
};
