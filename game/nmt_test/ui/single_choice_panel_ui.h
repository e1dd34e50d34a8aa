#pragma once
// The single-choice panel: one row per option of the question, at most one of them ticked.
// Ticking the ticked row again clears the choice.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/event.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/template.h"
#include "engine/serial/fields.h"
#include "game/nmt_test/core/quiz_records.h"
#include "game/nmt_test/ui/answer_item_toggle_ui.h"

namespace NmtTest::UI {

class SingleChoicePanelUI : public engine::Component {
 public:
  engine::Handle<engine::Entity> answersParent;             // the rows go under it
  std::shared_ptr<const engine::Template> answerPrefab;     // a row with an AnswerItemToggleUI

  // Raised with the new SelectedKey (none when the choice is cleared).
  engine::Event<const std::optional<std::string>&> SelectionChanged;

  static void DescribeFields(engine::FieldList<SingleChoicePanelUI>& f);

  // Rebuilds the rows for a single-choice question; anything else leaves the panel empty.
  void Show(const Core::QuestionPtr& q);
  void Clear();  // no event
  // Ticks every row with this key (none for an empty key); no sound.
  void SetSelectedKey(std::string_view key);
  const std::optional<std::string>& SelectedKey() const { return _selectedKey; }

  const std::vector<engine::Handle<AnswerItemToggleUI>>& Items() const { return _items; }

 protected:
  void OnDestroy() override { Unhook(); }

 private:
  void OnPick(const engine::Handle<AnswerItemToggleUI>& row, bool isOn);
  void Unhook();

  std::optional<std::string> _selectedKey;
  std::vector<engine::Handle<AnswerItemToggleUI>> _items;
  std::vector<std::pair<engine::Handle<engine::Toggle>, int>> _hooks;
  bool _suppress = false;
};

}  // namespace NmtTest::UI
