/*
 * Keeps one rectangle, the content, in the right place relative to another, the viewport. Bounds
 * measures both in the viewport's space, and Normalized, SetNormalized and Clamp work from those
 * two boxes. A drag goes through OnDrag to ScrollBy, which shifts the content, clamps it and then
 * raises onValueChanged. The scroll position is not stored: it is read back from where the content
 * lies, so anything else that moves the content moves the position too.
 */
#include "engine/ui/scroll_view.h"
#include "engine/scene/runtime.h"

#include <algorithm>

#include "engine/scene/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_codecs.h"

namespace engine {

NMT_REGISTER_COMPONENT(ScrollView);

void ScrollView::DescribeFields(FieldList<ScrollView>& f) {
  f.Field("content", &ScrollView::content)
      .Field("viewport", &ScrollView::viewport)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical);
}

UiRect* ScrollView::View() const {
  if (UiRect* v = viewport.Get()) return v;
  return GetComponent<UiRect>();
}

// Takes the smallest upright box around the content's four corners as seen from the viewport, so a
// scaled or rotated content still gives a usable rectangle. On false the outputs are left
// unwritten.
bool ScrollView::Bounds(Rect* contentBounds, Rect* viewBounds) const {
  UiRect* c = content.Get();
  UiRect* v = View();
  if (!c || !v) return false;
  Vec3 corners[4];
  c->WorldCorners(corners);
  Vec2 mn = v->WorldToLocal(corners[0]), mx = mn;
  for (int i = 1; i < 4; ++i) {
    Vec2 p = v->WorldToLocal(corners[i]);
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  *contentBounds = {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
  *viewBounds = v->LocalRect();
  return true;
}

// With a 500-unit content in a 300-unit view at vMin 0, cMin -200 gives 200 / 200 = 1 (top edges
// level) and cMin 0 gives 0 (bottom edges level).
float ScrollView::Normalized(int axis) const {
  Rect c, v;
  if (!Bounds(&c, &v)) return 0;
  float cMin = axis == 0 ? c.x : c.y, cSize = axis == 0 ? c.width : c.height;
  float vMin = axis == 0 ? v.x : v.y, vSize = axis == 0 ? v.width : v.height;
  // Content that fits is held at the top and the left.
  if (cSize <= vSize) return axis == 1 ? 1.0f : 0.0f;
  return (vMin - cMin) / (cSize - vSize);
}

void ScrollView::SetNormalized(int axis, float value) {
  Rect c, v;
  if (!Bounds(&c, &v)) return;
  float cMin = axis == 0 ? c.x : c.y, cSize = axis == 0 ? c.width : c.height;
  float vMin = axis == 0 ? v.x : v.y, vSize = axis == 0 ? v.width : v.height;
  float hidden = cSize - vSize;
  float wantedMin = vMin - Clamp01(value) * hidden;
  float offset = wantedMin - cMin;
  MoveContent(axis == 0 ? Vec2{offset, 0} : Vec2{0, offset});
  // Raised even when the offset was zero, so a listener that sets the position again would
  // recurse.
  onValueChanged.Raise(NormalizedPosition());
}

float ScrollView::VerticalNormalizedPosition() const { return Normalized(1); }
void ScrollView::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }
float ScrollView::HorizontalNormalizedPosition() const { return Normalized(0); }
void ScrollView::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }

void ScrollView::Clamp() {
  Rect c, v;
  if (!Bounds(&c, &v)) return;
  // Content smaller than the view sits at the top (and the left).
  auto fix = [](float cMin, float cSize, float vMin, float vSize, bool topFirst) {
    float cMax = cMin + cSize, vMax = vMin + vSize;
    if (cSize <= vSize) return topFirst ? vMax - cMax : vMin - cMin;
    // Content larger than the view can have a gap on one side at most, so the order of these two
    // tests does not matter.
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0.0f;
  };
  // Along an axis that does not scroll the content stays where the scene put it.
  float dx = horizontal ? fix(c.x, c.width, v.x, v.width, false) : 0;
  float dy = vertical ? fix(c.y, c.height, v.y, v.height, true) : 0;
  // OnLateFrame comes here every frame; content already in place is not written to again.
  if (dx == 0 && dy == 0) return;
  MoveContent({dx, dy});
}

void ScrollView::MoveContent(Vec2 viewOffset) {
  // The offset is in the viewport's units; the content moves in its parent's.
  UiRect* rect = content.Get();
  UiRect* view = View();
  // Converting two points and subtracting cancels the translation and leaves scale and rotation:
  // if the parent's units are twice the viewport's, an offset of 10 becomes 5.
  Vec3 a = view->LocalToWorld({0, 0}), b = view->LocalToWorld(viewOffset);
  Entity* parent = rect->GetEntity().Parent();
  Vec2 delta = parent ? (parent->GetTransform().InverseTransformPoint(b) -
                         parent->GetTransform().InverseTransformPoint(a))
                            .xy()
                      : (b - a).xy();
  rect->SetAnchoredPosition(rect->AnchoredPosition() + delta);
}

void ScrollView::ScrollBy(Vec2 offset) {
  UiRect* rect = content.Get();
  if (!rect) return;
  if (!horizontal) offset.x = 0;
  if (!vertical) offset.y = 0;
  rect->SetAnchoredPosition(rect->AnchoredPosition() + offset);
  // The move above may overshoot an edge; clamping before the event means listeners read the
  // corrected position.
  Clamp();
  onValueChanged.Raise(NormalizedPosition());
}

void ScrollView::OnBeginDrag(PointerEvent&) { _dragging = true; }

void ScrollView::OnDrag(PointerEvent& e) {
  if (!_dragging) return;
  UiRect* view = View();
  Canvas* canvas = view ? view->RootCanvas() : nullptr;
  // The pointer's delta is divided by the canvas scale: at a factor of 2, a drag of 100 moves the
  // content by 50.
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  ScrollBy(e.delta / scale);
}

void ScrollView::OnEndDrag(PointerEvent&) { _dragging = false; }

void ScrollView::OnLateFrame() {
  // Content that shrank (or a view that grew) must not leave a gap.
  if (content.Get()) Clamp();
}

}  // namespace engine
