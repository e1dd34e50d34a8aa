/*
 * Pointer clicks and calls from code share the check in Press, which does nothing while the button
 * is inactive or not interactable.
 */
#include "engine/ui/button.h"

#include "engine/scene/registry.h"
#include "engine/scene/scene_file.h"

namespace engine {

NMT_REGISTER_COMPONENT(Button);
NMT_OBJECT_KEY_FIELD("onClick", "Button", "onClick");

void Button::DescribeFields(FieldList<Button>& f) {
  DescribeControl(f);
  f.Field("onClick", &Button::onClick);
}

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEvent&) { Press(); }

}  // namespace engine
