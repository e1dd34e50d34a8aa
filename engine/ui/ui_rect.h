#pragma once
// The rectangle of a UI object, placed inside its parent's rectangle by anchors: anchorMin and
// anchorMax are normalised points of the parent's rectangle (equal: a point, apart: a stretch);
// the pivot is the normalised point of this rectangle that sits at anchoredPosition from the
// anchor; extraSize is the size beyond what the anchors span. Units are the canvas's UI units,
// y upwards. The entity's transform always holds the pivot's place in the parent (so world
// positions, re-parenting and moving by transform work as for any object); sibling order is
// draw order.
#include <optional>

#include "engine/math/math.h"
#include "engine/platform/input.h"
#include "engine/scene/component.h"
#include "engine/scene/entity.h"
#include "engine/serial/fields.h"

namespace engine {

class Canvas;
class ScreenView;

enum class Axis { Horizontal = 0, Vertical = 1 };

class UiRect : public Component {
 public:
  // Scene files: "anchorMin", "anchorMax", "anchoredPosition", "extraSize", "pivot".
  static void DescribeFields(FieldList<UiRect>& f);

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  Vec2 ExtraSize() const { return _extraSize; }
  void SetExtraSize(Vec2 s);
  Vec2 AnchorMin() const { return _anchorMin; }
  Vec2 AnchorMax() const { return _anchorMax; }
  void SetAnchors(Vec2 min, Vec2 max);
  void SetAnchorMin(Vec2 a) { SetAnchors(a, _anchorMax); }
  void SetAnchorMax(Vec2 a) { SetAnchors(_anchorMin, a); }
  Vec2 Pivot() const { return _pivot; }
  void SetPivot(Vec2 p);
  // Gives the rectangle this width or height, whatever its anchors span.
  void SetSizeAlong(Axis axis, float size);
  // Insets from the parent's edges in one step (stretching anchors): left, bottom, right, top.
  void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);

  // The rectangle's size now, and its rectangle in its own space (the pivot at 0, 0).
  Vec2 Size() const;
  Rect LocalRect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void WorldCorners(Vec3 out[4]) const;
  // Corners on the screen (pixels, top-left origin), same order.
  void ScreenCorners(ScreenPoint out[4]) const;
  // The screen rectangle that holds the corners (top-left origin).
  Rect ScreenBounds() const;

  Vec3 LocalToWorld(Vec2 local) const;
  Vec2 WorldToLocal(Vec3 world) const;
  // A screen point (pixels, top-left origin) in this rectangle's local space; false when the
  // rectangle has no canvas or its plane is not visible. `view` overrides the canvas's camera.
  bool ScreenPointToLocal(ScreenPoint screen, Vec2* local, const ScreenView* view = nullptr) const;
  bool ContainsScreenPoint(ScreenPoint screen, const ScreenView* view = nullptr) const;

  UiRect* ParentRect() const;
  // The nearest canvas on this object or an ancestor (the root-most one decides placement).
  Canvas* GetCanvas() const;
  Canvas* RootCanvas() const;

  // Brings the transform up to date with the rectangle (or adopts a move made through the
  // transform). Reading and drawing do it on their own; exposed for the canvas update.
  void Refresh() const;
  // Refresh of the chain from the root down to this rectangle.
  void RefreshChain() const;
  // Marks the layout that contains this rectangle for rebuilding before the next draw.
  void MarkLayoutForRebuild();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec2 AnchorReference() const;  // where the anchors put the pivot, in the parent's space
  void Write() const;            // transform local position from the rectangle
  void Changed(bool sizeChanged);
  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  mutable Vec2 _anchoredPosition{0, 0};  // adopts moves made through the transform
  Vec2 _extraSize{100, 100};
  Vec2 _pivot{0.5f, 0.5f};
  mutable std::optional<Vec3> _written;
  mutable const Entity* _parentSeen = nullptr;
  mutable Handle<UiRect> _parentRect;
};

}  // namespace engine
