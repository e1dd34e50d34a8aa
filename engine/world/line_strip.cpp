/*
 * Holds a strip of points with a tapering width, works out the box it covers and paints it through
 * a camera. The box and the painting share WorldPoints as their first step, so both follow the
 * object when the points are local. Widths stay in world units until Draw converts them.
 */
#include "engine/world/line_strip.h"

#include <algorithm>

#include "engine/render/painter.h"
#include "engine/scene/codecs.h"
#include "engine/scene/entity.h"
#include "engine/scene/registry.h"
#include "engine/world/camera.h"

namespace engine {

NMT_REGISTER_COMPONENT(LineStrip);

void LineStrip::DescribeFields(FieldList<LineStrip>& f) {
  f.Field("points", &LineStrip::points)
      .Field("worldSpace", &LineStrip::worldSpace)
      .Field("closed", &LineStrip::closed)
      .Field("startWidth", &LineStrip::startWidth)
      .Field("endWidth", &LineStrip::endWidth)
      .Field("color", &LineStrip::color)
      .Field("facing", &LineStrip::facing)
      .Field("drawOrder", &LineStrip::drawOrder);
}

void LineStrip::SetPointCount(int count) { points.resize(static_cast<std::size_t>(std::max(0, count))); }

void LineStrip::SetPoint(int index, Vec3 p) {
  if (index >= 0 && index < PointCount()) points[static_cast<std::size_t>(index)] = p;
}

Vec3 LineStrip::Point(int index) const {
  // An index outside the list gives a default point instead of reading past the end.
  if (index >= 0 && index < PointCount()) return points[static_cast<std::size_t>(index)];
  return {};
}

float LineStrip::WidthAt(int index) const {
  const int n = PointCount();
  if (n <= 1) return startWidth;
  // Equal steps per point, however far apart they lie: 0.2 to 0.8 over 4 points gives 0.2, 0.4,
  // 0.6, 0.8.
  return Lerp(startWidth, endWidth, static_cast<float>(index) / static_cast<float>(n - 1));
}

std::vector<Vec3> LineStrip::WorldPoints() const {
  if (worldSpace) return points;
  std::vector<Vec3> out;
  out.reserve(points.size());
  const Transform& t = GetTransform();
  for (const Vec3& p : points) out.push_back(t.TransformPoint(p));
  return out;
}

Aabb LineStrip::WorldBounds() const {
  const auto pts = WorldPoints();
  // With no points there is no front() to start from, so the box is the object's position with
  // zero size.
  if (pts.empty()) return {GetTransform().Position(), {}};
  Aabb b{pts.front(), {}};
  for (const Vec3& p : pts) b.Encapsulate(p);
  const float half = std::max(std::abs(startWidth), std::abs(endWidth)) * 0.5f;
  b.halfSize = b.halfSize + Vec3{half, half, 0};
  return b;
}

void LineStrip::Draw(Painter& painter, const Camera& camera) const {
  const auto pts = WorldPoints();
  if (pts.size() < 2) return;
  const float ppu = camera.PixelsPerUnit();
  std::vector<Vec2> screen;
  std::vector<float> widths;
  screen.reserve(pts.size());
  widths.reserve(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Vec3 s = camera.WorldToScreen(pts[i]);
    screen.push_back({s.x, s.y});
    // World width to pixels: 0.1 at 50 pixels per unit becomes 5, and a negative width becomes 0.
    widths.push_back(std::max(0.0f, WidthAt(static_cast<int>(i))) * ppu);
  }
  painter.DrawPolyline(screen, widths.front(), color, widths, closed);
}

}  // namespace engine
