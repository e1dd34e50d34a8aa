#pragma once
// The confirmation that erases all saved progress (the preferences stay) and opens the
// current scene again on the erased state.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"

class ResetGameUI : public engine::Component {
 public:
  engine::Handle<engine::Entity> confirmPanel;

  void OpenPrompt();
  void ClosePrompt();
  void ConfirmReset();

  static void DescribeFields(engine::FieldList<ResetGameUI>& f);
  static void DescribeMethods(engine::MethodList<ResetGameUI>& m);
};
