/*
 * Fills one option row from its key and text and passes tick state on to its box; an empty box or
 * caption handle is skipped, so a row without a caption still keeps the key that SetData gave it.
 */
#include "game/nmt_test/ui/answer_item_toggle_ui.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"

NMT_REGISTER_COMPONENT_AS(NmtTest::UI::AnswerItemToggleUI, "AnswerItemToggleUI");

namespace NmtTest::UI {

void AnswerItemToggleUI::DescribeFields(engine::FieldList<AnswerItemToggleUI>& f) {
  f.Field("toggle", &AnswerItemToggleUI::toggle).Field("label", &AnswerItemToggleUI::label);
}

void AnswerItemToggleUI::SetData(std::string_view key, std::string_view text) {
  _key = std::string(key);
  if (label) label->SetText(_key + ". " + std::string(text));
}

void AnswerItemToggleUI::SetIsOnWithoutNotify(bool isOn) {
  if (toggle) toggle->SetIsOnSilently(isOn);
}

void AnswerItemToggleUI::SetInteractable(bool interactable) {
  if (toggle) toggle->SetInteractable(interactable);
}

}  // namespace NmtTest::UI
