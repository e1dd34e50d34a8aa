#pragma once
// Turns the frame's pointers (engine::Input) into UI pointer events, in the input phase of the
// frame. A scene has one (the last enabled is current); without one, the UI gets no pointer
// events and nothing counts as over the UI. Mouse and every touch are tracked apart.
#include <map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/serial/fields.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_raycast.h"

namespace engine {

class UiEventSystem : public Component {
 public:
  float dragThreshold = 10;  // screen pixels a press must move before a drag begins
  static void DescribeFields(FieldList<UiEventSystem>& f);

  static UiEventSystem* Current();

  // Whether the pointer (by id; the mouse by default) was over a UI element in this frame's
  // input (where it went down, or where it is now); false for a pointer not seen.
  bool IsPointerOverUi(int pointerId = Input::kMousePointer) const;
  std::vector<UiHit> RaycastAll(ScreenPoint screen) const { return RaycastUi(screen); }
  // The state of a pointer's press and drag; nullptr for a pointer not seen.
  const PointerEvent* Pointer(int pointerId) const;

  // The selected control (the last one pressed), or none.
  Entity* Selected() const { return _selected.Get(); }
  void SetSelected(Entity* entity);

  // One frame of pointer input; the frame's input phase runs it for the current system.
  void Process();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Hover(PointerEvent& e, Entity* top);
  void Press(PointerEvent& e, Entity* top, const std::vector<UiHit>& hits);
  void Move(PointerEvent& e);
  void Release(PointerEvent& e, Entity* top);

  std::map<int, PointerEvent> _pointers;
  Handle<Entity> _selected;
  bool _mouseSeen = false;
};

}  // namespace engine
