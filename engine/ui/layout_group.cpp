/*
 * Measures and places children in rows, columns and grids, and fits a rectangle to the sizes
 * reported on its own object. InputHorizontal must run first, since it collects the children that
 * the later steps share. Widths are then placed before heights are measured, because wrapped text
 * and a grid that fits its columns to the room read the placed width. The input steps store the
 * group's own sizes, and rows and columns read them back when sharing out space. Enabled groups
 * also sit in a common set and keep a snapshot of their children, against which changes are
 * detected.
 */
#include "engine/ui/layout_group.h"
#include "engine/scene/runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/registry.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_codecs.h"

namespace engine {

NMT_REGISTER_COMPONENT(HorizontalLayoutGroup);
NMT_REGISTER_COMPONENT(VerticalLayoutGroup);
NMT_REGISTER_COMPONENT(GridLayoutGroup);
NMT_REGISTER_COMPONENT(SizeFitter);

namespace {
LiveSet<LayoutGroup>& Groups() {
  // Allocated once and not destroyed, so a group disabled during program exit can still remove
  // itself.
  static auto* groups = new LiveSet<LayoutGroup>();
  return *groups;
}
int Index(Axis a) { return static_cast<int>(a); }
float Along(Vec2 v, Axis a) { return a == Axis::Horizontal ? v.x : v.y; }
}  // namespace

void Padding::DescribeFields(FieldList<Padding>& f) {
  f.Field("left", &Padding::left)
      .Field("right", &Padding::right)
      .Field("top", &Padding::top)
      .Field("bottom", &Padding::bottom);
}

const LiveSet<LayoutGroup>& LayoutGroup::Enabled() { return Groups(); }

UiRect* LayoutGroup::GetRect() const { return GetComponent<UiRect>(); }

void LayoutGroup::MarkForRebuild() {
  if (UiRect* r = GetRect()) LayoutRebuilder::MarkForRebuild(r);
}

void LayoutGroup::OnEnable() {
  Groups().Add(this);
  MarkForRebuild();
}

void LayoutGroup::OnDisable() {
  Groups().Remove(this);
  // Drops the entity pointers, which could outlive their entities while the group is off.
  _seen.clear();
  MarkForRebuild();
}

// Compares with the snapshot of the last InputHorizontal. Order counts, so swapping two children
// is a change. The child's own active flag is used, so hiding an ancestor is not.
bool LayoutGroup::ChildrenChanged() const {
  const auto children = GetEntity().Children();
  if (children.size() != _seen.size()) return true;
  for (std::size_t i = 0; i < children.size(); ++i)
    if (_seen[i].first != children[i] || _seen[i].second != children[i]->ActiveSelf()) return true;
  return false;
}

void LayoutGroup::InputHorizontal() {
  _layoutChildren.clear();
  _seen.clear();
  for (Entity* child : GetEntity().Children()) {
    // Recorded before the filters below, because ChildrenChanged compares the full list, including
    // children that take no part in the layout.
    _seen.emplace_back(child, child->ActiveSelf());
    if (!child->ActiveInHierarchy()) continue;
    UiRect* r = child->GetComponent<UiRect>();
    if (!r || layout::IgnoresLayout(*r)) continue;
    _layoutChildren.push_back(r);
  }
}

void LayoutGroup::SetOwnSizes(float min, float preferred, float flexible, Axis axis) {
  _ownMin[Index(axis)] = min;
  _ownPreferred[Index(axis)] = preferred;
  _ownFlexible[Index(axis)] = flexible;
}

// The position runs from the group's left or top edge to the near edge of the child; a negative
// size keeps the child's current one. With both anchors at one point on the axis, the extra size
// is the whole size.
void LayoutGroup::PlaceChildAlong(UiRect* child, Axis axis, float pos, float size) {
  if (!child) return;
  // Children placed by a group hang from the group's top-left corner.
  Vec2 amin = child->AnchorMin(), amax = child->AnchorMax();
  if (axis == Axis::Horizontal) {
    amin.x = amax.x = 0;
  } else {
    amin.y = amax.y = 1;
  }
  child->SetAnchors(amin, amax);
  if (size < 0) size = Along(child->Size(), axis);
  Vec2 sd = child->ExtraSize();
  Vec2 ap = child->AnchoredPosition();
  Vec2 pivot = child->Pivot();
  if (axis == Axis::Horizontal) {
    sd.x = size;
    // The anchored position is that of the pivot: position 10, size 100 and pivot 0.5 give 60.
    ap.x = pos + size * pivot.x;
  } else {
    sd.y = size;
    // Y grows upwards while the position counts down from the top, and 1 - pivot.y is the share
    // above the pivot. Position 10, size 40 and pivot 0.5 give -30.
    ap.y = -pos - size * (1 - pivot.y);
  }
  child->SetExtraSize(sd);
  child->SetAnchoredPosition(ap);
}

float LayoutGroup::AlignmentShare(Axis axis) const {
  int a = static_cast<int>(childAlignment);
  // The alignments run row by row in threes: value 5 gives 5 % 3 = 2, so 1.0 across, and 5 / 3 =
  // 1, so 0.5 down.
  return axis == Axis::Horizontal ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// The content size excludes padding, which is added here. With 300 available, content of 100 and
// padding of 10 on both sides, the surplus is 180, and centring starts at 10 + 90 = 100. A
// negative surplus makes centred content stick out on both sides.
float LayoutGroup::FirstChildOffset(Axis axis, float contentSize) const {
  UiRect* r = GetRect();
  float available = r ? Along(r->Size(), axis) : 0;
  float pad = axis == Axis::Horizontal ? padding.Horizontal() : padding.Vertical();
  float surplus = available - (contentSize + pad);
  float start = axis == Axis::Horizontal ? padding.left : padding.top;
  return start + surplus * AlignmentShare(axis);
}

// ---- rows and columns ----

void LinearLayoutGroup::ChildSizes(UiRect* child, Axis axis, float* min, float* preferred,
                                   float* flexible) const {
  bool control = axis == Axis::Horizontal ? setChildWidths : setChildHeights;
  bool expand = axis == Axis::Horizontal ? expandChildWidths : expandChildHeights;
  // A child whose size the group does not set reports its current size as both minimum and
  // preferred, so its slot cannot shrink below it.
  if (!control) {
    *min = *preferred = Along(child->Size(), axis);
    *flexible = 0;
  } else {
    *min = layout::MinSize(*child, axis);
    *preferred = layout::PreferredSize(*child, axis);
    *flexible = layout::FlexibleSize(*child, axis);
  }
  // Expanding makes the slot grow even if the child keeps its size; the child is then aligned
  // within the slot.
  if (expand) *flexible = std::max(*flexible, 1.0f);
}

void LinearLayoutGroup::CalcAlongAxis(Axis axis) {
  float pad = axis == Axis::Horizontal ? padding.Horizontal() : padding.Vertical();
  float totalMin = pad, totalPref = pad, totalFlex = 0;
  // True when measuring at right angles to the stacking direction: the width of a column or the
  // height of a row. There the largest child counts, otherwise the sum.
  const bool across = _vertical != (axis == Axis::Vertical);
  const auto& children = LayoutChildren();
  for (UiRect* child : children) {
    float mn, pr, fl;
    ChildSizes(child, axis, &mn, &pr, &fl);
    if (across) {
      totalMin = std::max(mn + pad, totalMin);
      totalPref = std::max(pr + pad, totalPref);
      totalFlex = std::max(fl, totalFlex);
    } else {
      totalMin += mn + spacing;
      totalPref += pr + spacing;
      totalFlex += fl;
    }
  }
  // The loop added a spacing after the last child too: three children of 50 with spacing 10 make
  // 180, less 10 is 170. An empty group added none and must keep its bare padding.
  if (!across && !children.empty()) {
    totalMin -= spacing;
    totalPref -= spacing;
  }
  totalPref = std::max(totalMin, totalPref);
  SetOwnSizes(totalMin, totalPref, totalFlex, axis);
}

void LinearLayoutGroup::SetChildrenAlongAxis(Axis axis) {
  UiRect* rect = GetRect();
  if (!rect) return;
  const float size = Along(rect->Size(), axis);
  const bool control = axis == Axis::Horizontal ? setChildWidths : setChildHeights;
  const float alignment = AlignmentShare(axis);
  const bool across = _vertical != (axis == Axis::Vertical);
  const float pad = axis == Axis::Horizontal ? padding.Horizontal() : padding.Vertical();
  const auto& children = LayoutChildren();
  if (across) {
    // For a size of 200 and padding of 20 the inner room is 180. A child preferring 120 gets 120,
    // or the full 180 when it is flexible.
    float inner = size - pad;
    for (UiRect* child : children) {
      float mn, pr, fl;
      ChildSizes(child, axis, &mn, &pr, &fl);
      // At most the preferred size (the whole size when flexible), but never below the minimum.
      float required = std::max(mn, std::min(inner, fl > 0 ? size : pr));
      // Computed per child, so children of different sizes are aligned one by one.
      float start = FirstChildOffset(axis, required);
      if (control) {
        PlaceChildAlong(child, axis, start, required);
      } else {
        float offset = (required - Along(child->Size(), axis)) * alignment;
        PlaceChildAlong(child, axis, start + offset);
      }
    }
    return;
  }
  float pos = axis == Axis::Horizontal ? padding.left : padding.top;
  float flexMultiplier = 0;
  const float surplus = size - OwnPreferred(axis);
  if (surplus > 0) {
    if (OwnFlexible(axis) == 0) {
      // With nothing to stretch, the whole block moves by the alignment. The own preferred size
      // includes padding, which FirstChildOffset adds again, so it is taken off.
      pos = FirstChildOffset(axis, OwnPreferred(axis) - pad);
    } else {
      // Extra room per unit of flexibility: 400 available, 300 preferred and a total flexibility
      // of 2 give 50.
      flexMultiplier = surplus / OwnFlexible(axis);
    }
  }
  float minMaxLerp = 0;
  // Between the two sizes all children shrink by the same share: at 200, with minimum 100 and
  // preferred 300, the factor is 0.5, and a child of 40 to 120 gets 80. Equal sizes are skipped to
  // avoid dividing by zero. Below the minimum the children keep theirs and run over the edge.
  if (OwnMin(axis) != OwnPreferred(axis))
    minMaxLerp = Clamp01((size - OwnMin(axis)) / (OwnPreferred(axis) - OwnMin(axis)));
  for (UiRect* child : children) {
    float mn, pr, fl;
    ChildSizes(child, axis, &mn, &pr, &fl);
    float childSize = Lerp(mn, pr, minMaxLerp) + fl * flexMultiplier;
    if (control) {
      PlaceChildAlong(child, axis, pos, childSize);
    } else {
      float offset = (childSize - Along(child->Size(), axis)) * alignment;
      PlaceChildAlong(child, axis, pos + offset);
    }
    // Advances by the slot, not the child's actual size, so an unresized child does not pull the
    // next one closer.
    pos += childSize + spacing;
  }
}

void LinearLayoutGroup::InputHorizontal() {
  // Must come first, as the calculation reads the children collected here.
  LayoutGroup::InputHorizontal();
  CalcAlongAxis(Axis::Horizontal);
}
void LinearLayoutGroup::InputVertical() { CalcAlongAxis(Axis::Vertical); }
void LinearLayoutGroup::PlaceHorizontal() { SetChildrenAlongAxis(Axis::Horizontal); }
void LinearLayoutGroup::PlaceVertical() { SetChildrenAlongAxis(Axis::Vertical); }

// FieldList is typed by the class it describes, so a template lets rows and columns share one list
// of inherited fields.
template <class T>
static void DescribeLinear(FieldList<T>& f) {
  f.Field("padding", &T::padding)
      .Field("childAlignment", &T::childAlignment)
      .Field("spacing", &T::spacing)
      .Field("setChildWidths", &T::setChildWidths)
      .Field("setChildHeights", &T::setChildHeights)
      .Field("expandChildWidths", &T::expandChildWidths)
      .Field("expandChildHeights", &T::expandChildHeights);
}
void HorizontalLayoutGroup::DescribeFields(FieldList<HorizontalLayoutGroup>& f) {
  DescribeLinear(f);
}
void VerticalLayoutGroup::DescribeFields(FieldList<VerticalLayoutGroup>& f) { DescribeLinear(f); }

// ---- grid ----

void GridLayoutGroup::DescribeFields(FieldList<GridLayoutGroup>& f) {
  f.Field("padding", &GridLayoutGroup::padding)
      .Field("childAlignment", &GridLayoutGroup::childAlignment)
      .Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("arrangement", &GridLayoutGroup::arrangement)
      .Field("count", &GridLayoutGroup::count);
}

void GridLayoutGroup::ColumnsAndRows(int* columns, int* rows) const {
  const int n = static_cast<int>(LayoutChildren().size());
  // A count below 1 is taken as 1, which also keeps the divisions below valid. They round up: 7
  // children at 3 per line need (7 + 2) / 3 = 3 lines.
  const int per = std::max(1, count);
  if (arrangement == Arrangement::Columns) {
    *columns = per;
    *rows = (n + per - 1) / per;
  } else if (arrangement == Arrangement::Rows) {
    *rows = per;
    *columns = (n + per - 1) / per;
  } else {
    UiRect* r = GetRect();
    float width = r ? r->Size().x : 0;
    // The last column needs no spacing after it, so one spacing is added to the room: 320 wide
    // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The small extra keeps rounding
    // from losing a column that fits exactly.
    int fit = static_cast<int>(
        std::floor((width - padding.Horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
    *columns = std::max(1, fit);
    *rows = (n + *columns - 1) / *columns;
  }
}

void GridLayoutGroup::InputHorizontal() {
  LayoutGroup::InputHorizontal();
  const int n = static_cast<int>(LayoutChildren().size());
  const int per = std::max(1, count);
  int minColumns = 1, prefColumns = 1;
  if (arrangement == Arrangement::Columns) {
    minColumns = prefColumns = per;
  } else if (arrangement == Arrangement::Rows) {
    minColumns = prefColumns = (n + per - 1) / per;
  } else {
    // Prefers a roughly square grid: 10 children ask for 4 columns. The number used in the end
    // comes from the placed width in ColumnsAndRows.
    prefColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  auto width = [&](int cols) {
    return padding.Horizontal() + (cellSize.x + spacing.x) * cols - (cols > 0 ? spacing.x : 0);
  };
  SetOwnSizes(width(minColumns), width(std::max(prefColumns, minColumns)), -1, Axis::Horizontal);
}

// Must run after widths are placed, since the row count may depend on them. Cells do not shrink,
// so minimum and preferred height are the same.
void GridLayoutGroup::InputVertical() {
  int columns = 1, rows = 0;
  ColumnsAndRows(&columns, &rows);
  float h = padding.Vertical() + (cellSize.y + spacing.y) * rows - (rows > 0 ? spacing.y : 0);
  SetOwnSizes(h, h, -1, Axis::Vertical);
}

void GridLayoutGroup::PlaceHorizontal() {
  // Sets the cell width, so that heights which depend on it can be measured next. The x position
  // of 0 is provisional; PlaceVertical sets the real one.
  for (UiRect* child : LayoutChildren()) PlaceChildAlong(child, Axis::Horizontal, 0, cellSize.x);
}

void GridLayoutGroup::PlaceVertical() {
  int columns = 1, rows = 0;
  ColumnsAndRows(&columns, &rows);
  const auto& children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  // Columns left empty do not count for alignment: two children in a grid of five columns are
  // centred as a block of two.
  int usedColumns = std::min(columns, std::max(n, 1));
  float requiredX = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
  float requiredY = rows * cellSize.y + std::max(rows - 1, 0) * spacing.y;
  float startX = FirstChildOffset(Axis::Horizontal, requiredX);
  float startY = FirstChildOffset(Axis::Vertical, requiredY);
  for (int i = 0; i < n; ++i) {
    // Fills row by row, even when the number of rows is fixed: with 3 columns, child 5 lands in
    // column 2 of row 1, counting from 0.
    int col = i % columns, row = i / columns;
    PlaceChildAlong(children[i], Axis::Horizontal, startX + (cellSize.x + spacing.x) * col,
                    cellSize.x);
    PlaceChildAlong(children[i], Axis::Vertical, startY + (cellSize.y + spacing.y) * row,
                    cellSize.y);
  }
}

// ---- size fitter ----

void SizeFitter::DescribeFields(FieldList<SizeFitter>& f) {
  f.Field("horizontalFit", &SizeFitter::horizontalFit)
      .Field("verticalFit", &SizeFitter::verticalFit);
}

// Reads the sizes reported on the rectangle's own object, so those must be worked out before this
// runs. With no fit chosen, the axis is left as it is.
static void FitAxis(UiRect* rect, SizeFitter::Fit fit, Axis axis) {
  if (!rect || fit == SizeFitter::Fit::None) return;
  float size = fit == SizeFitter::Fit::Minimum ? layout::MinSize(*rect, axis)
                                               : layout::PreferredSize(*rect, axis);
  rect->SetSizeAlong(axis, size);
}

void SizeFitter::PlaceHorizontal() {
  FitAxis(GetComponent<UiRect>(), horizontalFit, Axis::Horizontal);
}
void SizeFitter::PlaceVertical() { FitAxis(GetComponent<UiRect>(), verticalFit, Axis::Vertical); }

void SizeFitter::OnEnable() {
  if (auto* r = GetComponent<UiRect>()) r->MarkLayoutForRebuild();
}
// Disabling does not restore an earlier size; it lets the rest of the layout settle without the
// fitter.
void SizeFitter::OnDisable() {
  if (auto* r = GetComponent<UiRect>()) r->MarkLayoutForRebuild();
}

}  // namespace engine
