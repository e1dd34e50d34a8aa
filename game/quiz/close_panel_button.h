#pragma once
// A button that closes a panel: it calls Close() on its target when that is a closeable
// panel, else hides the objects listed, else warns that it has nothing to close.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/button.h"

namespace UICommon {

class ClosePanelButton : public engine::Component {
 public:
  // Preferred: call Close() on a controller
  engine::Handle<engine::Component> closeTarget;
  // Fallback: just disable objects
  std::vector<engine::Handle<engine::Entity>> objectsToDisable;
  static void DescribeFields(engine::FieldList<ClosePanelButton>& f);

  void HandleClick();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Button> _btn;
  int _listener = 0;
};

}  // namespace UICommon
