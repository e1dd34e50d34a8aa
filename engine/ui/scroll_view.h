#pragma once
// A scroll view: content larger than its viewport, moved by dragging along the axes allowed
// and kept inside the viewport's edges. Normalised positions run from 0 (bottom, left) to 1
// (top, right). The viewport clips what it shows when it has a RectClip.
#include "engine/platform/event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class ScrollView : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  Handle<UiRect> content;
  Handle<UiRect> viewport;  // its own rectangle when not set
  bool horizontal = false;
  bool vertical = true;
  Event<Vec2> onValueChanged;  // the normalised position after a scroll
  static void DescribeFields(FieldList<ScrollView>& f);

  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  Vec2 NormalizedPosition() const {
    return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
  }
  // Moves the content by an offset in the viewport's units, then keeps it inside the edges.
  void ScrollBy(Vec2 offset);
  bool IsDragging() const { return _dragging; }

  void OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnEndDrag(PointerEvent& e) override;

 protected:
  void OnLateFrame() override;

 private:
  UiRect* View() const;
  // Content and view bounds in the viewport's space: false without content.
  bool Bounds(Rect* contentBounds, Rect* viewBounds) const;
  float Normalized(int axis) const;
  void SetNormalized(int axis, float value);
  void Clamp();
  // Moves the content by an offset in the viewport's space (content and view must exist).
  void MoveContent(Vec2 viewOffset);
  bool _dragging = false;
};

}  // namespace engine
