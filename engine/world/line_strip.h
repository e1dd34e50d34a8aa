#pragma once
// A line through a list of points with a width that runs from startWidth at the first point to
// endWidth at the last. The points are world points, or local to the object when
// worldSpace is off. The world is seen by an orthographic camera along z, so a line that
// faces the camera and one that faces along its object's z look the same.
#include <vector>

#include "engine/math/math.h"
#include "engine/serial/fields.h"
#include "engine/serial/named_enum.h"
#include "engine/world/drawable.h"

namespace engine {

enum class LineFacing { Camera = 0, ObjectZ = 1 };
NMT_NAMED_ENUM(LineFacing, {{LineFacing::Camera, "Camera"}, {LineFacing::ObjectZ, "ObjectZ"}});

class LineStrip : public Drawable {
 public:
  std::vector<Vec3> points;
  bool worldSpace = true;
  bool closed = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color color = Color::White();
  LineFacing facing = LineFacing::Camera;

  static void DescribeFields(FieldList<LineStrip>& f);

  int PointCount() const { return static_cast<int>(points.size()); }
  void SetPointCount(int count);
  void SetPoint(int index, Vec3 p);  // ignored outside [0, count)
  Vec3 Point(int index) const;
  void SetWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }
  float WidthAt(int index) const;
  std::vector<Vec3> WorldPoints() const;

  Aabb WorldBounds() const override;
  void Draw(Painter& painter, const Camera& camera) const override;

 protected:
  bool HasContent() const override { return points.size() >= 2; }
};

}  // namespace engine
