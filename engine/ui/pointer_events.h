#pragma once
// Pointer events of the UI and the interfaces that receive them. A component receives an event
// by deriving from its handler interface; the event system looks for a handler on the object
// hit and then on its ancestors, and calls only components that are active and enabled.
//
// Order (ENGINE.md): down; enter and exit as the pointer moves; begin-drag once the pointer has
// moved past the drag threshold, then drag; on release: up, click (pressed and released on the
// same handler, no drag begun on another), drop on the handler under the pointer, end-drag.
#include "engine/math/math.h"
#include "engine/platform/input.h"
#include "engine/scene/handle.h"

namespace engine {

class Entity;
class ScreenView;

struct PointerEvent {
  int pointerId = Input::kMousePointer;
  bool isTouch = false;
  ScreenPoint position;       // screen pixels, top-left origin (as engine::Input)
  ScreenPoint pressPosition;  // where the press began
  // Movement since the previous event, x right and y UP, so that it adds straight onto an
  // anchored position (divided by the canvas's scale factor).
  Vec2 delta;
  Handle<Entity> hovered;      // top object under the pointer now
  Handle<Entity> pressedOn;    // top object under the pointer when it went down
  Handle<Entity> press;        // the object that took the press (its down or click handler)
  Handle<Entity> drag;         // the object with the drag handler of this press
  bool dragging = false;       // begin-drag has been sent
  bool mayClick = false;       // no drag of another object has begun since the press
  const ScreenView* pressView = nullptr;  // the camera of the canvas pressed (camera mode)
  bool overUi = false;  // a UI element was under the pointer in this frame
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEvent& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEvent& e) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEvent& e) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEvent& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEvent& e) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEvent& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEvent& e) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEvent& e) = 0;
};
class DropHandler {
 public:
  virtual ~DropHandler() = default;
  virtual void OnDrop(PointerEvent& e) = 0;
};

}  // namespace engine
