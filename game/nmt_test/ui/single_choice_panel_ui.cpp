/*
 * Builds one toggle row per option of a single-choice question and keeps one optional key as the
 * choice. Show makes the rows and subscribes to their toggles; a change by the player reaches
 * OnPick, which unticks the other rows, stores the key and raises SelectionChanged. SetSelectedKey
 * sets the same state from code, and Clear drops hooks, rows and key together.
 */
#include "game/nmt_test/ui/single_choice_panel_ui.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/audio/audio_service.h"
#include "game/nmt_test/core/question_kinds.h"

NMT_REGISTER_COMPONENT_AS(NmtTest::UI::SingleChoicePanelUI, "SingleChoicePanelUI");

namespace NmtTest::UI {

void SingleChoicePanelUI::DescribeFields(engine::FieldList<SingleChoicePanelUI>& f) {
  f.Field("answersParent", &SingleChoicePanelUI::answersParent)
      .Field("answerPrefab", &SingleChoicePanelUI::answerPrefab);
}

void SingleChoicePanelUI::Unhook() {
  // The subscribed lambdas capture this, so they must be gone before the panel is; toggles that
  // have already died are skipped.
  for (auto& [toggle, token] : _hooks)
    if (toggle) toggle->onValueChanged.Unsubscribe(token);
  _hooks.clear();
}

void SingleChoicePanelUI::Clear() {
  Unhook();
  if (answersParent) {
    auto children = answersParent->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy(*it);
  }
  _items.clear();
  _selectedKey.reset();
}

void SingleChoicePanelUI::Show(const Core::QuestionPtr& q) {
  Clear();
  if (!q || q->type != Core::kSingleChoiceType || q->options.empty()) return;
  _selectedKey.reset();
  for (const Core::OptionDto& option : q->options) {
    if (!answerPrefab || !answersParent) break;
    engine::Entity* copy = engine::Instantiate(answerPrefab, answersParent.Get());
    auto* row = copy ? copy->GetComponent<AnswerItemToggleUI>() : nullptr;
    if (!row) {
      if (copy) engine::Destroy(copy);
      continue;
    }
    row->SetData(option.key, option.text);
    row->SetIsOnWithoutNotify(false);
    engine::Handle<AnswerItemToggleUI> handle(row);
    // A row without a toggle still goes into _items and can be ticked from code, but it never
    // reports a pick.
    if (row->toggle)
      _hooks.emplace_back(row->toggle, row->toggle->onValueChanged.Subscribe(
                                           [this, handle](bool isOn) { OnPick(handle, isOn); }));
    _items.push_back(handle);
  }
  // Listeners hear of the empty choice even when no row could be made; the early return above
  // raises nothing.
  SelectionChanged.Raise(_selectedKey);
}

void SingleChoicePanelUI::OnPick(const engine::Handle<AnswerItemToggleUI>& row, bool isOn) {
  if (_suppress || !row) return;
  if (isOn) {
    // Guards against re-entry: a toggle event raised while the others are unticked returns at the
    // top of OnPick.
    _suppress = true;
    for (const auto& other : _items)
      if (other && other != row) other->SetIsOnWithoutNotify(false);
    _suppress = false;
    _selectedKey = row->Key();
    SelectionChanged.Raise(_selectedKey);
    if (AudioService* audio = AudioService::Instance()) audio->PlayById(AudioBus::SFX, "nmt.select");
  } else if (_selectedKey && *_selectedKey == row->Key()) {
    _selectedKey.reset();
    SelectionChanged.Raise(_selectedKey);
  }
}

void SingleChoicePanelUI::SetSelectedKey(std::string_view key) {
  if (key.empty())
    _selectedKey.reset();
  else
    _selectedKey = std::string(key);
  _suppress = true;
  for (const auto& item : _items)
    if (item) item->SetIsOnWithoutNotify(_selectedKey && item->Key() == *_selectedKey);
  _suppress = false;
  SelectionChanged.Raise(_selectedKey);
}

}  // namespace NmtTest::UI
