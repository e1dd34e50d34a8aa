#pragma once
// The review of a finished NMT test: one mistake row for every question that is not wholly
// right (unanswered and partly right matrices included), in the test's order, with the right
// answers and the player's by their keys, the explanation and the rule picture.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/picture.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/template.h"
#include "engine/serial/fields.h"
#include "engine/ui/button.h"
#include "game/nmt_test/core/quiz_records.h"
#include "game/nmt_test/core/quiz_session.h"
#include "game/nmt_test/core/user_answers.h"
#include "game/quiz/quiz_data.h"
#include "game/quiz/rule_popup_ui.h"

namespace NmtTest {
class NmtTestController;
}


class NmtMistakesPanelUI : public engine::Component {
 public:
  // List
  engine::Handle<engine::Entity> contentParent;
  std::shared_ptr<const engine::Template> itemPrefab;  // a MistakeItemUI row
  // Buttons
  engine::Handle<engine::Button> buttonBack;
  // Popup
  engine::Handle<RulePopupUI> rulePopup;  // optional

  static void DescribeFields(engine::FieldList<NmtMistakesPanelUI>& f);

  // Replaces this panel's own listener on the back button; others stay.
  void BindBack(std::function<void()> onBack);
  // Rebuilds the rows from the controller's running session (none: an empty review).
  void Show(const NmtTest::NmtTestController* nmt);
  // Rebuilds the rows from a session that a finish left (none: an empty review).
  void Show(const std::shared_ptr<const NmtTest::Core::QuizSession>& session);

 protected:
  void OnDestroy() override;

 private:
  void Clear();
  static std::vector<std::string> BuildUserAnswers(const NmtTest::Core::QuestionDto* q,
                                                   const NmtTest::Core::IUserAnswer* ans);
  static std::vector<std::string> BuildCorrectAnswers(const NmtTest::Core::QuestionDto* q);
  static bool IsCorrect(const NmtTest::Core::QuestionDto* q, const NmtTest::Core::IUserAnswer* ans,
                        const std::vector<std::string>& correctAnswers);
  static QuestionData BuildQuestionDataAdapter(const NmtTest::Core::QuestionDto& q,
                                               std::vector<std::string> correctAnswers);
  static std::shared_ptr<const engine::Picture> LoadRuleSpriteFromQuestion(
      const NmtTest::Core::QuestionDto* q);

  std::function<void()> _onBack;
  int _backToken = 0;
};
