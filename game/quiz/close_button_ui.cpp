/*
 * Listens to the Button on its own object from creation to destruction and decides at each click
 * what to close. HandleClick tries the quiz runner, the closeable panel, the target panel and its
 * own entity in that order, and the first one that applies ends the click.
 */
#include "game/quiz/close_button_ui.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "game/quiz/closeable_panel.h"
#include "game/quiz/quiz_runner.h"

NMT_REGISTER_COMPONENT_AS(UICommon::CloseButtonUI, "CloseButtonUI");

namespace UICommon {

void CloseButtonUI::DescribeFields(engine::FieldList<CloseButtonUI>& f) {
  f.Field("action", &CloseButtonUI::action).Field("targetPanel", &CloseButtonUI::targetPanel);
}

void CloseButtonUI::OnCreate() {
  _button = GetComponent<engine::Button>();
  if (_button) _listener = _button->onClick.AddListener([this] { HandleClick(); });
}

// The button may outlive this component: its click list must not call a dead one.
void CloseButtonUI::OnDestroy() {
  if (_button) _button->onClick.RemoveListener(_listener);
  _listener = 0;
}

void CloseButtonUI::HandleClick() {
  if (auto* runner = GetEntity().GetComponentInParent<IQuizRunner>(true)) {
    switch (action) {
      case CloseAction::Auto:
      case CloseAction::AlwaysAbortToMap:
        runner->AbortAndReturnToMap();
        return;
      case CloseAction::AlwaysAcceptToMap:
        runner->AcceptResultsAndReturnToMap();
        return;
      // Returns even when no target is set, so under a runner this action never goes on to the
      // closeable panel or to hiding the button.
      case CloseAction::ClosePanelOnly:
        if (targetPanel) targetPanel->SetActive(false);
        return;
    }
    // A value no action names: as if there were no runner.
  }
  if (auto* panel = GetEntity().GetComponentInParent<ICloseablePanel>(true)) {
    panel->Close();
    return;
  }
  if (targetPanel) {
    targetPanel->SetActive(false);
    return;
  }
  // Last resort: only the button's own entity is hidden, not its parent.
  GetEntity().SetActive(false);
}

}  // namespace UICommon
