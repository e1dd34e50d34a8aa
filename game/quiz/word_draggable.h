#pragma once
// A word of the lamp quiz's bank that the player drags onto an answer slot. While dragged it
// sits under its canvas, drawn above the bank and the slots, and lets the pointer see what
// lies under it; dropped anywhere but on a slot it goes back to its place in the bank.
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_rect.h"

class WordDraggable : public engine::Component,
                      public engine::BeginDragHandler,
                      public engine::DragHandler,
                      public engine::EndDragHandler {
 public:
  engine::Handle<engine::UiRect> rectTransform;  // its own when not set
  engine::Handle<engine::Canvas> canvas;         // the nearest above it when not set
  static void DescribeFields(engine::FieldList<WordDraggable>& f);

  void OnBeginDrag(engine::PointerEvent& e) override;
  void OnDrag(engine::PointerEvent& e) override;
  void OnEndDrag(engine::PointerEvent& e) override;

  // In a slot the word is hidden, lets rays through and its button (if any) is off.
  void HideWord();
  void ShowWord();
  // Back to where its last drag began: parent, sibling index and anchored position.
  void ReturnToOrigin();

  engine::Entity* OriginalParent() const { return originalParent.Get(); }
  engine::Vec2 OriginalAnchoredPos() const { return originalAnchoredPos; }

 protected:
  void OnCreate() override;

 private:
  engine::CanvasGroup* Group();

  engine::Handle<engine::Entity> originalParent;
  engine::Vec2 originalAnchoredPos;
  int originalSiblingIndex = 0;
  engine::Handle<engine::CanvasGroup> canvasGroup;
  bool _dragging = false;  // a drag began with a canvas to move in
};
