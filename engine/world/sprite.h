#pragma once
// Shows a picture at its object: the picture's pivot sits at the object's position and one world
// unit is pixelsPerUnit of its pixels, times the object's scale. The colour tints it.
#include <memory>

#include "engine/math/math.h"
#include "engine/render/picture.h"
#include "engine/serial/fields.h"
#include "engine/world/drawable.h"

namespace engine {

class Sprite : public Drawable {
 public:
  std::shared_ptr<const Picture> picture;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  static void DescribeFields(FieldList<Sprite>& f);

  Aabb WorldBounds() const override;
  void Draw(Painter& painter, const Camera& camera) const override;
  // The four corners in world space: bottom-left, bottom-right, top-right, top-left.
  void WorldCorners(Vec3 out[4]) const;

 protected:
  bool HasContent() const override { return picture != nullptr; }
};

}  // namespace engine
