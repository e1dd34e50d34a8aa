#pragma once
// One option row of a single-choice question: a tick box and its "key. text" caption.
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"

namespace NmtTest::UI {

class AnswerItemToggleUI : public engine::Component {
 public:
  engine::Handle<engine::Toggle> toggle;
  engine::Handle<engine::Label> label;

  static void DescribeFields(engine::FieldList<AnswerItemToggleUI>& f);

  const std::string& Key() const { return _key; }
  engine::Toggle* Toggle() const { return toggle.Get(); }

  void SetData(std::string_view key, std::string_view text);
  void SetIsOnWithoutNotify(bool isOn);
  void SetInteractable(bool interactable);

 private:
  std::string _key;
};

}  // namespace NmtTest::UI
