/*
 * Orders the scene's buttons into a strip and turns a press into a jump within the controller's
 * session. OnCreate sorts the buttons once and binds each to its place, so button i stands for
 * question i from then on. A press moves the session, has the presenter draw the question and
 * repaints the strip. Refresh asks the session again on each call, so it can be called after any
 * change.
 */
#include "game/nmt_test/ui/question_nav_panel_ui.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>

#include "engine/platform/number_text.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/nmt_test/nmt_test_controller.h"
#include "game/nmt_test/ui/question_presenter.h"

NMT_REGISTER_COMPONENT_AS(NmtTest::UI::QuestionNavPanelUI, "QuestionNavPanelUI");

namespace NmtTest::UI {

void QuestionNavPanelUI::DescribeFields(engine::FieldList<QuestionNavPanelUI>& f) {
  f.Field("controller", &QuestionNavPanelUI::controller)
      .Field("presenter", &QuestionNavPanelUI::presenter)
      .Field("buttons", &QuestionNavPanelUI::buttons)
      .Field("normalColor", &QuestionNavPanelUI::normalColor)
      .Field("savedColor", &QuestionNavPanelUI::savedColor)
      .Field("currentColor", &QuestionNavPanelUI::currentColor);
}

int QuestionNavPanelUI::ExtractFirstInt(std::string_view s) {
  if (s.empty()) return -1;
  std::int64_t value = 0;
  bool any = false;
  // Other characters are skipped, not treated as an end: "Q1_2" gives 12.
  for (char c : s) {
    if (c < '0' || c > '9') continue;
    any = true;
    value = value * 10 + (c - '0');
    // Checked after each digit, so value is at most INT32_MAX before the next multiplication and
    // cannot overflow 64 bits.
    if (value > INT32_MAX) return -1;
  }
  return any ? static_cast<int>(value) : -1;
}

int QuestionNavPanelUI::GetButtonNumberSafe(const engine::Button* button) {
  if (!button) return INT_MAX;
  const engine::Entity& object = button->GetEntity();
  // A label that parses wins as it stands, zero and negatives included; only otherwise are the
  // digits of the name used.
  if (auto* label = object.GetComponentInChildren<engine::Label>(true))
    if (auto n = engine::TryParseInt32(label->Text())) return *n;
  const int n = ExtractFirstInt(object.Name());
  return n <= 0 ? INT_MAX : n;
}

void QuestionNavPanelUI::OnCreate() {
  if (!controller) controller = engine::FindFirst<NmtTestController>(true);
  if (!presenter) presenter = engine::FindFirst<QuestionPresenter>(true);

  std::vector<std::pair<int, engine::Handle<engine::Button>>> keyed;
  for (const auto& b : buttons)
    if (b) keyed.emplace_back(GetButtonNumberSafe(b.Get()), b);
  // Stable, so buttons with equal numbers, or with none, keep their order in the field.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  _sorted.clear();
  for (auto& [number, b] : keyed) _sorted.push_back(b);

  for (int i = 0; i < static_cast<int>(_sorted.size()); ++i)
    _listeners.emplace_back(_sorted[i], _sorted[i]->onClick.AddListener([this, i] { OnButtonClicked(i); }));

  // SetQuestionCount called before this point clamps to an empty strip and leaves 0, so the whole
  // strip shows until it is called again.
  if (_questionCount <= 0) _questionCount = static_cast<int>(_sorted.size());
  Refresh();
}

void QuestionNavPanelUI::OnEnable() { Refresh(); }

// The buttons may outlive the strip.
void QuestionNavPanelUI::OnDestroy() {
  for (auto& [button, token] : _listeners)
    if (button) button->onClick.RemoveListener(token);
  _listeners.clear();
}

void QuestionNavPanelUI::SetQuestionCount(int count) {
  _questionCount = std::clamp(count, 0, static_cast<int>(_sorted.size()));
  Refresh();
}

void QuestionNavPanelUI::Refresh() {
  const std::shared_ptr<Core::QuizSession> session =
      controller ? controller->Session() : std::shared_ptr<Core::QuizSession>();
  const int total = static_cast<int>(_sorted.size());
  const int count = _questionCount <= 0 ? total : _questionCount;
  const int visible = std::clamp(count, 0, total);
  const int current = session ? session->CurrentIndex() : 0;
  const std::map<int, bool> saved = session ? session->GetSavedMap() : std::map<int, bool>();

  for (int i = 0; i < total; ++i) {
    engine::Button* button = _sorted[i].Get();
    if (!button) continue;
    const bool shown = i < visible;
    button->GetEntity().SetActive(shown);
    if (!shown) continue;
    if (auto* image = button->GetComponent<engine::Image>()) {
      auto it = saved.find(i);
      const bool isSaved = it != saved.end() && it->second;
      // The current colour wins over the saved one. Without a session no button counts as current,
      // and all shown get the normal colour.
      image->SetColor(session && i == current ? currentColor : (isSaved ? savedColor : normalColor));
    }
    button->SetInteractable(!session || i != current);
  }
}

void QuestionNavPanelUI::OnButtonClicked(int idx) {
  // Raised before the jump, so listeners hear of a press even when there is no controller or the
  // session refuses the index.
  Clicked.Raise(idx);
  if (!controller) return;
  const std::shared_ptr<Core::QuizSession> session = controller->Session();
  if (!session || !session->GoTo(idx)) return;
  if (presenter) presenter->ShowQuestion(session->CurrentQuestion());
  // ShowQuestion repaints only the strip its own presenter holds; this call also covers a strip
  // with no presenter.
  Refresh();
}

}  // namespace NmtTest::UI
