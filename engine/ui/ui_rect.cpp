/*
 * Derives a rectangle's size and position from its anchors, pivot, extra size and parent, and
 * keeps the entity's Transform in step. Sizes are computed on demand up the parent chain, while
 * positions are stored in the Transform by Write. _written holds the last position stored, which
 * lets Refresh notice that the Transform was moved directly and adopt the move. Setters therefore
 * refresh before they alter a field and call Changed afterwards. World and screen queries first
 * bring the whole chain up to date.
 */
#include "engine/ui/ui_rect.h"
#include "engine/scene/runtime.h"

#include <algorithm>
#include <vector>

#include "engine/render/screen_view.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_codecs.h"
#include "engine/ui/ui_walk.h"

namespace engine {

NMT_REGISTER_COMPONENT(UiRect);
NMT_OBJECT_KEY("rect", "UiRect");

void UiRect::DescribeFields(FieldList<UiRect>& f) {
  f.Field("anchorMin", &UiRect::_anchorMin)
      .Field("anchorMax", &UiRect::_anchorMax)
      .Field("anchoredPosition", &UiRect::_anchoredPosition)
      .Field("extraSize", &UiRect::_extraSize)
      .Field("pivot", &UiRect::_pivot);
}

UiRect* UiRect::ParentRect() const {
  // Asked very often (every size and position goes up the chain): the last answer is kept
  // while the parent stays the same and its rectangle lives.
  Entity* parent = GetEntity().Parent();
  // Only a rectangle that was found is reused. If the parent had none, the lookup runs again, so
  // one added later is picked up.
  if (parent == _parentSeen)
    if (UiRect* r = _parentRect.Get()) return r;
  _parentSeen = parent;
  UiRect* r = parent ? parent->GetComponent<UiRect>() : nullptr;
  _parentRect = r;
  return r;
}

Canvas* UiRect::GetCanvas() const { return GetEntity().GetComponentInParent<Canvas>(true); }

Canvas* UiRect::RootCanvas() const {
  if (Canvas* walking = UiWalk::Current()) return walking;
  Canvas* c = GetCanvas();
  return c ? c->RootCanvas() : nullptr;
}

Vec2 UiRect::Size() const {
  UiRect* parent = ParentRect();
  // Anchors 0 to 1 in a parent 800 wide with an extra size of -20 give 780. With equal anchors the
  // span is 0 and the extra size is the whole size.
  Vec2 span = _anchorMax - _anchorMin;
  if (!parent) return _extraSize;
  Vec2 ps = parent->Size();
  return {ps.x * span.x + _extraSize.x, ps.y * span.y + _extraSize.y};
}

Rect UiRect::LocalRect() const {
  Vec2 s = Size();
  // The origin is the pivot: a 200×100 rectangle with pivot 0.5, 0.5 runs from -100, -50 to 100,
  // 50.
  return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

Vec2 UiRect::AnchorReference() const {
  UiRect* parent = ParentRect();
  if (!parent) return {0, 0};
  Rect pr = parent->LocalRect();
  // The anchored position is measured from this point, the pivot's share of the way between the
  // anchors. In a parent 800 wide with a centred pivot, anchors 0 to 1 and pivot 0.25 give -400 +
  // 800 * 0.25 = -200.
  Vec2 a{Lerp(_anchorMin.x, _anchorMax.x, _pivot.x), Lerp(_anchorMin.y, _anchorMax.y, _pivot.y)};
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void UiRect::Write() const {
  Transform& t = GetTransform();
  Vec2 p = AnchorReference() + _anchoredPosition;
  // Layout owns x and y only; z stays as the transform has it.
  Vec3 local{p.x, p.y, t.LocalPosition().z};
  if (!(t.LocalPosition() == local)) t.SetLocalPosition(local);
  _written = local;
}

void UiRect::Refresh() const {
  // A transform that no longer holds what was written was moved directly (or re-parented
  // keeping its world position): the rectangle follows it.
  const Transform& t = GetTransform();
  // Before the first write there is nothing to compare with, so the fields win over the transform.
  // Later, with a reference of -200, a transform moved to x = -150 makes the anchored position 50.
  if (_written && !(t.LocalPosition() == *_written))
    _anchoredPosition = t.LocalPosition().xy() - AnchorReference();
  Write();
}

void UiRect::RefreshChain() const {
  if (UiWalk::Current()) return;  // refreshed top-down by the walk
  std::vector<const UiRect*> chain;
  for (const UiRect* r = this; r; r = r->ParentRect()) chain.push_back(r);
  if (Canvas* c = chain.back()->GetEntity().GetComponent<Canvas>(); c && c->IsRootCanvas())
    c->Place();
  // The chain was gathered child first, so it is run backwards: a parent's transform must be right
  // before its child's world position means anything.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Refresh();
}

Vec2 UiRect::AnchoredPosition() const {
  Refresh();
  return _anchoredPosition;
}

void UiRect::Changed(bool sizeChanged) {
  Write();
  if (sizeChanged) MarkLayoutForRebuild();
}

void UiRect::SetAnchoredPosition(Vec2 p) {
  Refresh();
  _anchoredPosition = p;
  Changed(false);
}

void UiRect::SetExtraSize(Vec2 s) {
  if (s == _extraSize) return;
  // A direct move of the transform has to be adopted while the old fields still hold; otherwise
  // Write would overwrite it.
  Refresh();
  _extraSize = s;
  Changed(true);
}

void UiRect::SetAnchors(Vec2 min, Vec2 max) {
  if (min == _anchorMin && max == _anchorMax) return;
  Refresh();
  // The anchored position and extra size keep their values, so the rectangle itself may move or
  // change size.
  _anchorMin = min;
  _anchorMax = max;
  Changed(true);
}

void UiRect::SetPivot(Vec2 p) {
  if (p == _pivot) return;
  Refresh();
  _pivot = p;
  // Size does not depend on the pivot, so no layout rebuild is requested.
  Changed(false);
}

void UiRect::SetSizeAlong(Axis axis, float size) {
  Vec2 s = _extraSize;
  Vec2 current = Size();
  if (axis == Axis::Horizontal) {
    // Only the difference is added, because the anchors supply the rest. With 780 made of 800 -
    // 20, asking for 700 gives an extra size of -20 - 80 = -100.
    s.x += size - current.x;
  } else {
    s.y += size - current.y;
  }
  SetExtraSize(s);
}

void UiRect::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
  // offsetMin = rect min - anchor min corner; offsetMax = rect max - anchor max corner.
  Refresh();
  Vec2 size = offsetMax - offsetMin;
  _extraSize = size;
  // Offsets 10 and -30 along x give an extra size of -40 and, with pivot 0.5, an anchored position
  // of 10 - 20 = -10. Stretched over an 800-wide parent, that is 760 wide, inset by 10 and 30.
  Vec2 ref{offsetMin.x + _pivot.x * size.x, offsetMin.y + _pivot.y * size.y};
  _anchoredPosition = ref;
  Changed(true);
}

void UiRect::WorldCorners(Vec3 out[4]) const {
  RefreshChain();
  Rect r = LocalRect();
  const Transform& t = GetTransform();
  // Corner order with y up: bottom left, top left, top right, bottom right.
  out[0] = t.TransformPoint({r.x, r.y, 0});
  out[1] = t.TransformPoint({r.x, r.y + r.height, 0});
  out[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
  out[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

void UiRect::ScreenCorners(ScreenPoint out[4]) const {
  Vec3 w[4];
  WorldCorners(w);
  Canvas* canvas = RootCanvas();
  for (int i = 0; i < 4; ++i)
    out[i] = canvas ? canvas->WorldToScreen(w[i]) : ScreenPoint{w[i].x, -w[i].y};
}

Rect UiRect::ScreenBounds() const {
  ScreenPoint c[4];
  ScreenCorners(c);
  // A turned rectangle has no fixed extreme corner, so all four are compared. The result is the
  // upright box around it, with y growing downwards.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec3 UiRect::LocalToWorld(Vec2 local) const {
  RefreshChain();
  return GetTransform().TransformPoint(local);
}

Vec2 UiRect::WorldToLocal(Vec3 world) const {
  RefreshChain();
  return GetTransform().InverseTransformPoint(world).xy();
}

bool UiRect::ScreenPointToLocal(ScreenPoint screen, Vec2* local, const ScreenView* view) const {
  Canvas* canvas = RootCanvas();
  // Without a canvas or a view there is no way to convert, and `local` is left untouched. A true
  // result means converted, not that the point lies inside.
  if (!canvas && !view) return false;
  RefreshChain();
  Vec3 world = view ? view->ScreenToWorldPoint(screen) : canvas->ScreenToWorld(screen);
  if (local) *local = GetTransform().InverseTransformPoint(world).xy();
  return true;
}

bool UiRect::ContainsScreenPoint(ScreenPoint screen, const ScreenView* view) const {
  Vec2 local;
  if (!ScreenPointToLocal(screen, &local, view)) return false;
  // Testing in local space keeps the answer exact for turned or scaled rectangles, where
  // ScreenBounds would also take in the empty corners.
  return LocalRect().Contains(local);
}

void UiRect::MarkLayoutForRebuild() { LayoutRebuilder::MarkForRebuild(this); }

void UiRect::OnEnable() {
  Refresh();
  MarkLayoutForRebuild();
}

void UiRect::OnDisable() {
  // The parent is marked rather than this rectangle, as its layout is the one losing a child.
  if (UiRect* parent = ParentRect()) parent->MarkLayoutForRebuild();
}

}  // namespace engine
