/*
 * Stores a line's points and widths, measures its bounds and draws it as a polyline in screen
 * space. Bounds and drawing both start from WorldPositions, so a local line follows its object's
 * transform. Drawing then projects each point through the camera and scales each width to pixels.
 */
#include "engine/world/line_renderer.h"

#include <algorithm>

#include "engine/render/painter.h"
#include "engine/scene/codecs.h"
#include "engine/scene/entity.h"
#include "engine/scene/registry.h"
#include "engine/world/camera.h"

namespace engine {

NMT_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::DescribeFields(FieldList<LineRenderer>& f) {
  f.Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("color", &LineRenderer::color)
      .Field("alignment", &LineRenderer::alignment)
      .Field("sortingOrder", &LineRenderer::sortingOrder);
}

// A negative count empties the list; shrinking drops points from the end.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index >= 0 && index < PositionCount()) positions[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index >= 0 && index < PositionCount()) return positions[static_cast<std::size_t>(index)];
  return {};
}

float LineRenderer::WidthAt(int index) const {
  const int n = PositionCount();
  // One point or none would make the divisor n - 1 zero or negative.
  if (n <= 1) return startWidth;
  // Spread by index, not by distance: with 5 points from 0.1 to 0.5, index 2 is 2/4 of the way and
  // gets 0.3.
  return Lerp(startWidth, endWidth, static_cast<float>(index) / static_cast<float>(n - 1));
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vec3> out;
  out.reserve(positions.size());
  const Transform& t = GetTransform();
  for (const Vec3& p : positions) out.push_back(t.TransformPoint(p));
  return out;
}

Bounds LineRenderer::GetBounds() const {
  const auto pts = WorldPositions();
  if (pts.empty()) return {GetTransform().Position(), {}};
  Bounds b{pts.front(), {}};
  for (const Vec3& p : pts) b.Encapsulate(p);
  // Half the wider end covers the stroke on both sides: widths 0.2 and 0.6 pad x and y by 0.3, z
  // by nothing.
  const float half = std::max(std::abs(startWidth), std::abs(endWidth)) * 0.5f;
  b.extents = b.extents + Vec3{half, half, 0};
  return b;
}

void LineRenderer::Draw(Painter& painter, const Camera& camera) const {
  const auto pts = WorldPositions();
  // Also guarantees that widths.front() below has an entry.
  if (pts.size() < 2) return;
  const float ppu = camera.PixelsPerUnit();
  std::vector<Vec2> screen;
  std::vector<float> widths;
  screen.reserve(pts.size());
  widths.reserve(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Vec3 s = camera.WorldToScreenPoint(pts[i]);
    screen.push_back({s.x, s.y});
    widths.push_back(std::max(0.0f, WidthAt(static_cast<int>(i))) * ppu);
  }
  painter.DrawPolyline(screen, widths.front(), color, widths, loop);
}

}  // namespace engine
