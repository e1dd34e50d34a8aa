/*
 * Turns a click on the Button of its own object into closing something chosen in its fields.
 * HandleClick uses the first choice that applies, so the object list is ignored when closeTarget
 * can be closed.
 */
#include "game/quiz/close_panel_button.h"

#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "game/quiz/closeable_panel.h"

NMT_REGISTER_COMPONENT_AS(UICommon::ClosePanelButton, "ClosePanelButton");

namespace UICommon {

void ClosePanelButton::DescribeFields(engine::FieldList<ClosePanelButton>& f) {
  f.Field("closeTarget", &ClosePanelButton::closeTarget)
      .Field("objectsToDisable", &ClosePanelButton::objectsToDisable);
}

void ClosePanelButton::OnCreate() {
  _btn = GetComponent<engine::Button>();
  if (_btn) _listener = _btn->onClick.AddListener([this] { HandleClick(); });
}

void ClosePanelButton::OnDestroy() {
  if (_btn) _btn->onClick.RemoveListener(_listener);
  _listener = 0;
}

void ClosePanelButton::HandleClick() {
  // The cast gives null both for an unset target and for a component that is no ICloseablePanel;
  // either way the list is tried next.
  if (auto* panel = dynamic_cast<ICloseablePanel*>(closeTarget.Get())) {
    panel->Close();
    return;
  }
  if (!objectsToDisable.empty()) {
    for (auto& object : objectsToDisable)
      if (object) object->SetActive(false);
    return;
  }
  engine::Log::Warning(
      "[ClosePanelButton] Nothing to close: assign closeTarget or objectsToDisable.",
      GetEntity().Name());
}

}  // namespace UICommon
