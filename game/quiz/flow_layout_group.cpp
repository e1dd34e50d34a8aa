/*
 * Measures and places the children with one row walk, Walk, run in two modes. InputVertical runs
 * it without placing, only to report the height; both Place passes run it again and set positions
 * on both axes. As the arithmetic is shared, the reported height fits the placed rows as long as
 * the width is the same.
 */
#include "game/quiz/flow_layout_group.h"

#include <algorithm>

#include "engine/scene/registry.h"
#include "engine/ui/ui_codecs.h"

NMT_REGISTER_COMPONENT(FlowLayoutGroup);

void FlowLayoutGroup::DescribeFields(engine::FieldList<FlowLayoutGroup>& f) {
  f.Field("padding", &FlowLayoutGroup::padding)
      .Field("spacingX", &FlowLayoutGroup::spacingX)
      .Field("spacingY", &FlowLayoutGroup::spacingY)
      .Field("controlChildWidth", &FlowLayoutGroup::controlChildWidth)
      .Field("controlChildHeight", &FlowLayoutGroup::controlChildHeight);
}

// The group declares no width of its own.
void FlowLayoutGroup::InputHorizontal() { LayoutGroup::InputHorizontal(); }

void FlowLayoutGroup::InputVertical() {
  const float height = GetLayoutHeight();
  SetOwnSizes(height, height, -1, engine::Axis::Vertical);
}

float FlowLayoutGroup::GetLayoutHeight() { return Walk(false); }

void FlowLayoutGroup::SetChildrenAlongAxis() { Walk(true); }

float FlowLayoutGroup::Walk(bool place) {
  using engine::Axis;
  engine::UiRect* rect = GetRect();
  const float left = static_cast<float>(padding.left);
  const float top = static_cast<float>(padding.top);
  const float inner = (rect ? rect->Size().x : 0) - left - static_cast<float>(padding.right);
  // A missing rect counts as width 0. A width of 20 with paddings 12 and 8 leaves 0, so no child
  // is visited and only the top and bottom paddings are returned.
  if (inner <= 0) return static_cast<float>(padding.Vertical());
  float x = left, y = top, rowHeight = 0;
  for (engine::UiRect* child : LayoutChildren()) {
    const engine::Vec2 size = child->Size();
    float w = engine::layout::PreferredSize(*child, Axis::Horizontal);
    if (w <= 0) w = size.x;
    float h = engine::layout::PreferredSize(*child, Axis::Vertical);
    if (h <= 0) h = size.y;
    const float cw = std::min(w, inner);
    // The x > left test keeps a row's first child from wrapping, so no empty row appears above it.
    // The limit includes left because x does too.
    if (x > left && x + cw > inner + left) {
      y += rowHeight + spacingY;
      rowHeight = 0;
      x = left;
    }
    if (place) {
      PlaceChildAlong(child, Axis::Horizontal, x, controlChildWidth ? cw : -1);
      PlaceChildAlong(child, Axis::Vertical, y, controlChildHeight ? h : -1);
    }
    x += cw + spacingX;
    rowHeight = std::max(rowHeight, h);
  }
  return y + rowHeight + static_cast<float>(padding.bottom);
}
