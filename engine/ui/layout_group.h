#pragma once
// The base of layouts that place their children: four integer paddings, the children that take
// part (active, with a rectangle, not ignoring layout), the group's own sizes for each axis and
// placing a child along an axis. Subclasses implement the four steps of a rebuild.
#include <utility>
#include <vector>

#include "engine/scene/live_set.h"
#include "engine/serial/fields.h"
#include "engine/ui/alignment.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_codecs.h"

namespace engine {

struct Padding {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
  static void DescribeFields(FieldList<Padding>& f);
};

class LayoutGroup : public Component, public LayoutSource, public LayoutController {
 public:
  Padding padding;
  Alignment childAlignment = Alignment::UpperLeft;

  // Horizontal input of the base: gathers the layout children. Subclasses call it first.
  void InputHorizontal() override;
  float MinWidth() const override { return _ownMin[0]; }
  float PreferredWidth() const override { return _ownPreferred[0]; }
  float FlexibleWidth() const override { return _ownFlexible[0]; }
  float MinHeight() const override { return _ownMin[1]; }
  float PreferredHeight() const override { return _ownPreferred[1]; }
  float FlexibleHeight() const override { return _ownFlexible[1]; }

  const std::vector<UiRect*>& LayoutChildren() const { return _layoutChildren; }
  UiRect* GetRect() const;
  void MarkForRebuild();
  // True when the children taking part differ from those of the last rebuild.
  bool ChildrenChanged() const;
  static const LiveSet<LayoutGroup>& Enabled();

 protected:
  void OnEnable() override;
  void OnDisable() override;

  void SetOwnSizes(float min, float preferred, float flexible, Axis axis);
  // Puts the child's edge `pos` from the group's left (or top) edge; `size` < 0 keeps its size.
  void PlaceChildAlong(UiRect* child, Axis axis, float pos, float size = -1);
  float AlignmentShare(Axis axis) const;
  // The offset of the first child so that content of this size sits by the alignment.
  float FirstChildOffset(Axis axis, float contentSize) const;
  float OwnMin(Axis a) const { return _ownMin[static_cast<int>(a)]; }
  float OwnPreferred(Axis a) const { return _ownPreferred[static_cast<int>(a)]; }
  float OwnFlexible(Axis a) const { return _ownFlexible[static_cast<int>(a)]; }

 private:
  std::vector<UiRect*> _layoutChildren;
  std::vector<std::pair<const Entity*, bool>> _seen;
  float _ownMin[2] = {0, 0};
  float _ownPreferred[2] = {0, 0};
  float _ownFlexible[2] = {0, 0};
};

// Children in a row (horizontal) or a column (vertical).
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool setChildWidths = true;
  bool setChildHeights = true;
  bool expandChildWidths = false;
  bool expandChildHeights = false;

  void InputHorizontal() override;
  void InputVertical() override;
  void PlaceHorizontal() override;
  void PlaceVertical() override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : _vertical(vertical) {}

 private:
  void ChildSizes(UiRect* child, Axis axis, float* min, float* preferred, float* flexible) const;
  void CalcAlongAxis(Axis axis);
  void SetChildrenAlongAxis(Axis axis);
  bool _vertical;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
  static void DescribeFields(FieldList<HorizontalLayoutGroup>& f);
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
  static void DescribeFields(FieldList<VerticalLayoutGroup>& f);
};

// Children in cells of one size, row by row from the top left.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Arrangement { AsManyAsFit = 0, Columns = 1, Rows = 2 };
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Arrangement arrangement = Arrangement::AsManyAsFit;
  int count = 2;
  static void DescribeFields(FieldList<GridLayoutGroup>& f);

  void InputHorizontal() override;
  void InputVertical() override;
  void PlaceHorizontal() override;
  void PlaceVertical() override;

 private:
  void ColumnsAndRows(int* columns, int* rows) const;
};

// Makes its own rectangle as big as its content asks (minimum or preferred size).
class SizeFitter : public Component, public LayoutController {
 public:
  enum class Fit { None = 0, Minimum = 1, Preferred = 2 };
  Fit horizontalFit = Fit::None;
  Fit verticalFit = Fit::None;
  static void DescribeFields(FieldList<SizeFitter>& f);

  void PlaceHorizontal() override;
  void PlaceVertical() override;
  bool ControlsItself() const override { return true; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

NMT_NAMED_ENUM(SizeFitter::Fit, {{SizeFitter::Fit::None, "None"},
                                 {SizeFitter::Fit::Minimum, "Minimum"},
                                 {SizeFitter::Fit::Preferred, "Preferred"}});
NMT_NAMED_ENUM(GridLayoutGroup::Arrangement,
               {{GridLayoutGroup::Arrangement::AsManyAsFit, "AsManyAsFit"},
                {GridLayoutGroup::Arrangement::Columns, "Columns"},
                {GridLayoutGroup::Arrangement::Rows, "Rows"}});

}  // namespace engine
