#pragma once
// Places its children left to right and wraps them into rows, each child at its preferred
// size (never wider than a row); rows are left- and top-aligned. Its own height is that of
// its rows, for a size fitter above to take; its width comes from its anchors.
#include "engine/serial/fields.h"
#include "engine/ui/layout_group.h"

class FlowLayoutGroup : public engine::LayoutGroup {
 public:
  float spacingX = 10;
  float spacingY = 10;
  bool controlChildWidth = true;
  bool controlChildHeight = true;
  static void DescribeFields(engine::FieldList<FlowLayoutGroup>& f);

  void InputHorizontal() override;
  void InputVertical() override;
  void PlaceHorizontal() override { SetChildrenAlongAxis(); }
  void PlaceVertical() override { SetChildrenAlongAxis(); }

  float GetLayoutHeight();
  // Both axes at once: the row walk needs each child's width and height together.
  void SetChildrenAlongAxis();

 private:
  // The row walk; places the children too when `place` is set. Returns the height.
  float Walk(bool place);
};
