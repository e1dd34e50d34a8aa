#pragma once
// One row of a mistakes review: the question, the right answers, the player's answers, the
// explanation, and a help button, shown only when the row has a rule picture, that opens it
// in the rule popup. A caller fills it with SetData, then SetHelpSprite or ClearHelpSprite.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/picture.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/quiz/quiz_data.h"
#include "game/quiz/rule_popup_ui.h"

class MistakeItemUI : public engine::Component {
 public:
  void SetData(const QuestionData& q, const std::vector<std::string>& userAnswers);
  // `popupOverride`, when set, becomes the popup the row opens.
  void SetHelpSprite(std::shared_ptr<const engine::Picture> sprite, RulePopupUI* popupOverride);
  void ClearHelpSprite();
  void RefreshHelpButton();
  void OpenRulePopup();

  static void DescribeFields(engine::FieldList<MistakeItemUI>& f);
  static void DescribeMethods(engine::MethodList<MistakeItemUI>& m);

 private:
  // Texts
  engine::Handle<engine::Label> questionText;
  engine::Handle<engine::Label> correctText;
  engine::Handle<engine::Label> userText;
  engine::Handle<engine::Label> explanationText;
  // Popup
  engine::Handle<engine::Button> openHelpButton;
  engine::Handle<engine::Label> openHelpButtonText;
  engine::Handle<RulePopupUI> rulePopup;

  std::shared_ptr<const engine::Picture> popupSprite;
};
