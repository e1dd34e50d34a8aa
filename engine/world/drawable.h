#pragma once
// Something that draws into the world: sprites and lines. Renderers draw in the world pass in
// ascending drawOrder, and with equal orders the farther one (greater z) first.
#include "engine/scene/component.h"
#include "engine/scene/live_set.h"
#include "engine/world/aabb.h"

namespace engine {

class Camera;
class Painter;

class Drawable : public Component {
 public:
  int drawOrder = 0;

  virtual Aabb WorldBounds() const = 0;
  // Enabled on an active object, with something to show, and inside the view of an enabled
  // camera as things stand now.
  bool IsVisible() const;
  virtual void Draw(Painter& painter, const Camera& camera) const = 0;

  // Every enabled renderer, in the order they were enabled.
  static const LiveSet<Drawable>& AllEnabled();

 protected:
  friend class WorldDrawing;
  virtual bool HasContent() const = 0;
  void OnEnable() override;
  void OnDisable() override;
};

// The world's draw pass (order 0): the main camera's background, then every visible renderer.
class WorldDrawing {
 public:
  static void EnsurePass();
  static void Draw(Painter& painter);
};

}  // namespace engine
