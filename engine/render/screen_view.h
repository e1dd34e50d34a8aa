#pragma once
// How a camera maps the world onto the screen, as drawing and pointer hit tests need it. The
// world's camera implements it; a UI canvas in camera mode is placed and hit-tested through it.
// Screen points are pixels with the origin at the top left.
#include "engine/math/math.h"
#include "engine/platform/input.h"

namespace engine {

class ScreenView {
 public:
  virtual ~ScreenView() = default;
  virtual ScreenPoint WorldToScreenPoint(Vec3 world) const = 0;
  // The world point (on the plane z = 0) seen at a screen point.
  virtual Vec3 ScreenToWorldPoint(ScreenPoint screen) const = 0;
};

}  // namespace engine
