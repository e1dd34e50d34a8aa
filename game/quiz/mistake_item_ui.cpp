/*
 * Fills one row's labels from a question and the given answers, and ties the help button to a
 * stored picture. SetData, SetHelpSprite and ClearHelpSprite all end in RefreshHelpButton, so the
 * button's visibility follows popupSprite after each of them. SetData leaves popupSprite alone, so
 * a row that is filled again keeps its old picture until one of the other two is called.
 */
#include "game/quiz/mistake_item_ui.h"

#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"

NMT_REGISTER_COMPONENT(MistakeItemUI);

namespace {
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += ", ";
    out += item;
  }
  return out;
}
}  // namespace

void MistakeItemUI::DescribeFields(engine::FieldList<MistakeItemUI>& f) {
  f.Field("questionText", &MistakeItemUI::questionText)
      .Field("correctText", &MistakeItemUI::correctText)
      .Field("userText", &MistakeItemUI::userText)
      .Field("explanationText", &MistakeItemUI::explanationText)
      .Field("openHelpButton", &MistakeItemUI::openHelpButton)
      .Field("openHelpButtonText", &MistakeItemUI::openHelpButtonText)
      .Field("rulePopup", &MistakeItemUI::rulePopup);
}

void MistakeItemUI::DescribeMethods(engine::MethodList<MistakeItemUI>& m) {
  m.Method("OpenRulePopup", &MistakeItemUI::OpenRulePopup);
}

void MistakeItemUI::SetData(const QuestionData& q, const std::vector<std::string>& userAnswers) {
  if (questionText) questionText->SetText(q.questionText);
  if (correctText) correctText->SetText("Правильні відповіді: " + Joined(q.correctAnswers));
  if (userText)
    userText->SetText("Твої відповіді: " +
                      (userAnswers.empty() ? std::string("(нічого не обрано)") : Joined(userAnswers)));
  if (explanationText) explanationText->SetText(q.explanation);
  RefreshHelpButton();
}

void MistakeItemUI::SetHelpSprite(std::shared_ptr<const engine::Picture> sprite,
                                  RulePopupUI* popupOverride) {
  popupSprite = std::move(sprite);
  // A null override keeps the popup the row already has, from its fields or from an earlier call.
  if (popupOverride) rulePopup = popupOverride;
  RefreshHelpButton();
}

void MistakeItemUI::ClearHelpSprite() {
  popupSprite.reset();
  RefreshHelpButton();
}

void MistakeItemUI::RefreshHelpButton() {
  // Only the button depends on the picture; the caption is written even while it is hidden.
  if (openHelpButton) openHelpButton->GetEntity().SetActive(popupSprite != nullptr);
  if (openHelpButtonText) openHelpButtonText->SetText("Натисни тут");
}

void MistakeItemUI::OpenRulePopup() {
  // The method is also callable by name, without the button, so a missing popup or picture is
  // checked here and logged with the row's object name. The popup is checked first, so a row
  // lacking both logs only that.
  if (!rulePopup) {
    engine::Log::Warning("[MistakeItemUI] rulePopup == null", GetEntity().Name());
    return;
  }
  if (!popupSprite) {
    engine::Log::Warning("[MistakeItemUI] popupSprite == null", GetEntity().Name());
    return;
  }
  rulePopup->ShowSprite(popupSprite);
}
