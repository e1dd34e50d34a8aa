#include "engine/world/sprite.h"

#include <algorithm>
#include <cmath>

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
  // A rectangle on the screen (any turn, no shear) is a copy of the picture: exact texels,
  // where the renderer's triangles shear the texture of a quad that reaches far past the
  // screen and turn quarter-turned ones the wrong way.
  const Vec2 p0 = v[0].position, p1 = v[1].position, p3 = v[3].position;
  const Vec2 u = p1 - p0, w = p3 - p0;  // along the picture's bottom edge and up its left edge
  const float width = u.Length(), height = w.Length();
  if (width <= 0 || height <= 0) return;
  const float cross = u.x * w.y - u.y * w.x;  // negative for a picture the right way round
  const bool rectangle = std::fabs(u.x * w.x + u.y * w.y) < 0.01f * width * height &&
                         (v[2].position - (p1 + w)).Length() < 0.01f;
  if (rectangle) {
    DrawOptions options;
    options.tint = color;
    options.flipY = cross > 0;
    const float angle = std::atan2(u.y, u.x) * 57.29577951f;  // clockwise on the screen
    if (std::fabs(angle) < 0.001f) {
      // Upright: only the whole texels on the screen go to the renderer.
      const Rect dest{p0.x, std::min(p0.y, p3.y), width, height};
      const float pw = static_cast<float>(picture->Width()), ph = static_cast<float>(picture->Height());
      const float tx = dest.width / pw, ty = dest.height / ph;  // screen pixels per texel
      const float c0 = std::floor(std::max(0.0f, -dest.x) / tx);
      const float c1 = std::min(pw, std::ceil((static_cast<float>(painter.Width()) - dest.x) / tx));
      const float r0 = std::floor(std::max(0.0f, -dest.y) / ty);
      const float r1 = std::min(ph, std::ceil((static_cast<float>(painter.Height()) - dest.y) / ty));
      if (c1 <= c0 || r1 <= r0) return;
      options.source = Rect{c0, options.flipY ? ph - r1 : r0, c1 - c0, r1 - r0};
      painter.DrawPicture(*picture, {dest.x + c0 * tx, dest.y + r0 * ty, (c1 - c0) * tx, (r1 - r0) * ty},
                          options);
      return;
    }
    // Turned about the rectangle's middle.
    const Vec2 centre = (p1 + p3) * 0.5f;
    options.angleDegrees = angle;
    painter.DrawPicture(*picture, {centre.x - width / 2, centre.y - height / 2, width, height}, options);
    return;
  }
  painter.DrawTriangles(picture.get(), v, {0, 1, 2, 0, 2, 3});
}

}  // namespace engine
