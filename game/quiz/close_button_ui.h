#pragma once
// A close button for quiz screens and panels: under a quiz runner it aborts or accepts the
// quiz by its action; elsewhere it closes the nearest closeable panel, else hides its target
// panel, else hides itself. Needs a Button on its own object.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/button.h"
#include "game/quiz/close_action.h"

namespace UICommon {

class CloseButtonUI : public engine::Component {
 public:
  CloseAction action = CloseAction::Auto;
  engine::Handle<engine::Entity> targetPanel;
  static void DescribeFields(engine::FieldList<CloseButtonUI>& f);

  // What a click does; every click searches the runner and the panel anew.
  void HandleClick();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Button> _button;
  int _listener = 0;
};

}  // namespace UICommon
