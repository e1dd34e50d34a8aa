/*
 * Writes a finished test's result into three labels and passes the panel's three buttons on to the
 * runner. BindRunner stores the runner and the mistakes callback and keeps a token for each
 * listener it adds, by which a later bind or OnDestroy takes off just that listener. Show fills
 * the labels from the static line functions. A label or button that is not set is skipped.
 */
#include "game/nmt_test/runner/results_panel_ui.h"

#include "engine/platform/culture.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"

NMT_REGISTER_COMPONENT(ResultsPanelUI);

namespace {

// A plain whole number: no group separators, the culture's minus sign.
std::string IntText(int value) {
  std::string digits = std::to_string(value);
  // std::to_string writes the minus as one character, which is swapped for the culture's sign,
  // however long that is.
  if (value < 0) digits.replace(0, 1, engine::Culture::Current().minusSign);
  return digits;
}

}  // namespace

void ResultsPanelUI::DescribeFields(engine::FieldList<ResultsPanelUI>& f) {
  f.Field("scoreText", &ResultsPanelUI::scoreText)
      .Field("score200Text", &ResultsPanelUI::score200Text)
      .Field("reasonText", &ResultsPanelUI::reasonText)
      .Field("buttonToMap", &ResultsPanelUI::buttonToMap)
      .Field("buttonCloseX", &ResultsPanelUI::buttonCloseX)
      .Field("buttonMistakes", &ResultsPanelUI::buttonMistakes);
}

std::string ResultsPanelUI::ScoreLine(int raw, int max) {
  return "Відповідно кількості набраних балів: " + IntText(raw) + " / " + IntText(max);
}

// The pass line of these texts is fixed at 130, whatever the lamp's own threshold.
std::string ResultsPanelUI::Score200Line(int score200) {
  // 130 itself passes and 129 does not. Each verdict starts with its own line break, which
  // together with the one added below leaves an empty line after the score.
  const std::string verdict = score200 < 130
                                  ? "\nНабрано менше 130 балів — предмет не отримано."
                                  : "\nЧудово! Набрано більше 130 балів — предмет отримано";
  return "Відповідно 200-бальній шкалі: " + IntText(score200) + " / 200 " + "\n" + verdict;
}

std::string ResultsPanelUI::ReasonLine(bool endedByTime) {
  return endedByTime ? "Час вийшов — тест завершено" : "Тест завершено";
}

void ResultsPanelUI::Rebind(const engine::Handle<engine::Button>& button, int& token,
                            std::function<void()> listener) {
  if (!button) return;
  // Token 0 stands for no listener bound yet.
  if (token != 0) button->onClick.RemoveListener(token);
  token = button->onClick.AddListener(std::move(listener));
}

void ResultsPanelUI::BindRunner(IQuizRunner* runner, std::function<void()> onMistakes) {
  _runner = runner;
  _onMistakes = std::move(onMistakes);
  // The listeners look up _runner and _onMistakes at the click, so a runner that has gone by then
  // is skipped.
  Rebind(buttonToMap, _toMapToken, [this] {
    if (_runner) _runner->AcceptResultsAndReturnToMap();
  });
  Rebind(buttonCloseX, _closeToken, [this] {
    if (_runner) _runner->AbortAndReturnToMap();
  });
  Rebind(buttonMistakes, _mistakesToken, [this] {
    if (_onMistakes) _onMistakes();
  });
}

void ResultsPanelUI::Show(int raw, int max, int score200, bool endedByTime) {
  if (scoreText) scoreText->SetText(ScoreLine(raw, max));
  if (score200Text) score200Text->SetText(Score200Line(score200));
  if (reasonText) reasonText->SetText(ReasonLine(endedByTime));
}

// The buttons may outlive the panel.
void ResultsPanelUI::OnDestroy() {
  const std::pair<const engine::Handle<engine::Button>*, int*> bound[] = {
      {&buttonToMap, &_toMapToken}, {&buttonCloseX, &_closeToken}, {&buttonMistakes, &_mistakesToken}};
  for (auto [button, token] : bound) {
    // A button destroyed before the panel is skipped, but its token is still cleared.
    if (*button && *token != 0) (*button)->onClick.RemoveListener(*token);
    *token = 0;
  }
}
