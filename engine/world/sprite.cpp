#include "engine/world/sprite.h"

#include "engine/assets/asset_field.h"
#include "engine/render/painter.h"
#include "engine/scene/codecs.h"
#include "engine/scene/entity.h"
#include "engine/scene/registry.h"
#include "engine/world/camera.h"

namespace engine {

NMT_REGISTER_COMPONENT(Sprite);

void Sprite::DescribeFields(FieldList<Sprite>& f) {
  f.Field("picture", &Sprite::picture)
      .Field("color", &Sprite::color)
      .Field("flipX", &Sprite::flipX)
      .Field("flipY", &Sprite::flipY)
      .Field("drawOrder", &Sprite::drawOrder);
}

void Sprite::WorldCorners(Vec3 out[4]) const {
  const Transform& t = GetTransform();
  Vec2 size, pivot{0.5f, 0.5f};
  if (picture) {
    size = picture->SizeInUnits();
    pivot = picture->Pivot();
  }
  float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
  float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
  // A flip mirrors the picture about its pivot.
  if (flipX) {
    x0 = -x0;
    x1 = -x1;
  }
  if (flipY) {
    y0 = -y0;
    y1 = -y1;
  }
  out[0] = t.TransformPoint({x0, y0, 0});
  out[1] = t.TransformPoint({x1, y0, 0});
  out[2] = t.TransformPoint({x1, y1, 0});
  out[3] = t.TransformPoint({x0, y1, 0});
}

Aabb Sprite::WorldBounds() const {
  Vec3 c[4];
  WorldCorners(c);
  Aabb b{c[0], {}};
  for (const Vec3& p : c) b.Encapsulate(p);
  return b;
}

void Sprite::Draw(Painter& painter, const Camera& camera) const {
  if (!picture) return;
  Vec3 c[4];
  WorldCorners(c);
  // UVs run from the picture's top-left; corner 0 is the bottom-left of the unflipped picture.
  const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  std::vector<Vertex2D> v(4);
  for (int i = 0; i < 4; ++i) {
    const Vec3 s = camera.WorldToScreen(c[i]);
    v[i].position = {s.x, s.y};
    v[i].color = color;
    v[i].uv = uv[i];
  }
  painter.DrawTriangles(picture.get(), v, {0, 1, 2, 0, 2, 3});
}

}  // namespace engine
