#pragma once
// Which UI objects lie under a screen point: every graphic that is a raycast target, enabled,
// inside its rectangle and any clip above it, and not under a canvas group that lets rays
// through; top first (the reverse of drawing order).
#include <vector>

#include "engine/platform/input.h"
#include "engine/scene/handle.h"

namespace engine {

class Canvas;
class Entity;
class UiGraphic;

struct UiHit {
  Entity* entity = nullptr;
  UiGraphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the root canvas
};

std::vector<UiHit> RaycastUi(ScreenPoint screen);

}  // namespace engine
