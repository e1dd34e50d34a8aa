#pragma once
// The question screen: the running test's current question with its answer panel, and the
// footer's Save, Next and Back. A pick lives only in the panel until it is saved; every display
// of a question puts back only its saved answer.
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/nmt_test/core/quiz_records.h"

namespace NmtTest {
class NmtTestController;
}

namespace NmtTest::UI {

class SingleChoicePanelUI;
class MatchingMatrixPanelUI;
class QuestionNavPanelUI;

class QuestionPresenter : public engine::Component {
 public:
  // Refs
  engine::Handle<NmtTestController> controller;
  // Question Title
  engine::Handle<engine::Label> questionTitleText;
  // Panels
  engine::Handle<engine::Entity> panelSingleChoice;
  engine::Handle<engine::Entity> panelMatchingMatrix;
  // SingleChoice
  engine::Handle<SingleChoicePanelUI> singleChoiceUI;
  engine::Handle<MatchingMatrixPanelUI> matchingMatrixUI;
  // Footer Buttons
  engine::Handle<engine::Button> buttonSave;
  engine::Handle<engine::Button> buttonNext;
  engine::Handle<engine::Button> buttonBack;
  // Nav
  engine::Handle<QuestionNavPanelUI> navPanel;

  QuestionPresenter();
  ~QuestionPresenter() override;

  static void DescribeFields(engine::FieldList<QuestionPresenter>& f);

  // None: a warning, and the screen stays as it was.
  void ShowQuestion(const Core::QuestionPtr& q);
  void InitNav();

  void OnSaveClicked();
  void OnNextClicked();
  void OnBackClicked();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void RefreshSaveState();
  void RefreshFooterState();
  void RefreshNavState();
  void ApplySavedAnswer(const Core::QuestionPtr& q);

  std::vector<std::pair<engine::Handle<engine::Button>, int>> _listeners;
  int _selectionToken = 0;
  int _completenessToken = 0;
};

}  // namespace NmtTest::UI
