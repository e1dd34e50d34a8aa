#pragma once
// A line through a list of points with a width that runs from startWidth at the first point to
// endWidth at the last. The points are world positions, or local to the object when
// useWorldSpace is off. The world is seen by an orthographic camera along z, so a line that
// faces the camera and one that faces along its object's z look the same.
#include <vector>

#include "engine/scene/math.h"
#include "engine/serial/fields.h"
#include "engine/world/renderer.h"

namespace engine {

enum class LineAlignment { View = 0, TransformZ = 1 };

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color color = Color::White();
  LineAlignment alignment = LineAlignment::View;

  static void DescribeFields(FieldList<LineRenderer>& f);

  int PositionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count);
  void SetPosition(int index, Vec3 p);  // ignored outside [0, count)
  Vec3 GetPosition(int index) const;
  void SetWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }
  float WidthAt(int index) const;
  std::vector<Vec3> WorldPositions() const;

  Bounds GetBounds() const override;
  void Draw(Painter& painter, const Camera& camera) const override;

 protected:
  bool HasContent() const override { return positions.size() >= 2; }
};

}  // namespace engine
