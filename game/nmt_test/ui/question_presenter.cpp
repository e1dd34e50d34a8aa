/*
 * Draws the session's current question and turns Save, Next and Back into session calls. Each move
 * ends in ShowQuestion, which picks the panel by question type, fills it, puts back the saved
 * answer and refreshes the buttons. Changes in the panels arrive as events that only re-check
 * whether Save is allowed; a pick enters the session through OnSaveClicked alone. The session is
 * fetched from the controller on each call, so a replaced one is used at once.
 */
#include "game/nmt_test/ui/question_presenter.h"

#include <memory>

#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "game/nmt_test/core/question_kinds.h"
#include "game/nmt_test/core/user_answers.h"
#include "game/nmt_test/nmt_test_controller.h"
#include "game/nmt_test/ui/matching_matrix_panel_ui.h"
#include "game/nmt_test/ui/question_nav_panel_ui.h"
#include "game/nmt_test/ui/single_choice_panel_ui.h"

NMT_REGISTER_COMPONENT_AS(NmtTest::UI::QuestionPresenter, "QuestionPresenter");

namespace NmtTest::UI {

// Defined here, where the panel classes that the header only forward-declares are complete.
QuestionPresenter::QuestionPresenter() = default;
QuestionPresenter::~QuestionPresenter() = default;

void QuestionPresenter::DescribeFields(engine::FieldList<QuestionPresenter>& f) {
  f.Field("controller", &QuestionPresenter::controller)
      .Field("questionTitleText", &QuestionPresenter::questionTitleText)
      .Field("panelSingleChoice", &QuestionPresenter::panelSingleChoice)
      .Field("panelMatchingMatrix", &QuestionPresenter::panelMatchingMatrix)
      .Field("singleChoiceUI", &QuestionPresenter::singleChoiceUI)
      .Field("matchingMatrixUI", &QuestionPresenter::matchingMatrixUI)
      .Field("buttonSave", &QuestionPresenter::buttonSave)
      .Field("buttonNext", &QuestionPresenter::buttonNext)
      .Field("buttonBack", &QuestionPresenter::buttonBack)
      .Field("navPanel", &QuestionPresenter::navPanel);
}

void QuestionPresenter::OnCreate() {
  const std::pair<engine::Handle<engine::Button>, void (QuestionPresenter::*)()> handlers[] = {
      {buttonSave, &QuestionPresenter::OnSaveClicked},
      {buttonNext, &QuestionPresenter::OnNextClicked},
      {buttonBack, &QuestionPresenter::OnBackClicked}};
  // The init capture copies the member pointer, because the local table is gone by the time a
  // button is pressed.
  for (const auto& [button, handler] : handlers)
    if (button)
      _listeners.emplace_back(button, button->onClick.AddListener([this, h = handler] { (this->*h)(); }));
  if (singleChoiceUI)
    _selectionToken =
        singleChoiceUI->SelectionChanged.Subscribe([this](const std::optional<std::string>&) { RefreshSaveState(); });
  if (matchingMatrixUI)
    _completenessToken = matchingMatrixUI->CompletenessChanged.Subscribe([this](bool) { RefreshSaveState(); });
  RefreshSaveState();
}

// The buttons and panels may outlive the presenter.
void QuestionPresenter::OnDestroy() {
  for (auto& [button, token] : _listeners)
    if (button) button->onClick.RemoveListener(token);
  _listeners.clear();
  if (singleChoiceUI) singleChoiceUI->SelectionChanged.Unsubscribe(_selectionToken);
  if (matchingMatrixUI) matchingMatrixUI->CompletenessChanged.Unsubscribe(_completenessToken);
}

void QuestionPresenter::ShowQuestion(const Core::QuestionPtr& q) {
  if (!q) {
    engine::Log::Warning("[Presenter] ShowQuestion: q is NULL");
    return;
  }
  if (questionTitleText) questionTitleText->SetText(q->prompt);
  // A question of any other type turns both panels off and leaves just its title.
  const bool single = q->type == Core::kSingleChoiceType;
  const bool matching = q->type == Core::kMatchingMatrixType;
  if (panelSingleChoice) panelSingleChoice->SetActive(single);
  if (panelMatchingMatrix) panelMatchingMatrix->SetActive(matching);
  if (matching && matchingMatrixUI) matchingMatrixUI->Show(q);
  if (single && singleChoiceUI) singleChoiceUI->Show(q);
  // Has to follow Show, which empties the grid and would wipe the restored ticks. RefreshSaveState
  // comes after both, as it reads what the panel finally holds.
  ApplySavedAnswer(q);
  RefreshSaveState();
  RefreshNavState();
  RefreshFooterState();
}

void QuestionPresenter::InitNav() {
  if (!navPanel || !controller) return;
  // Needs a session to be set already; without one the strip keeps the count it had.
  if (const auto& session = controller->Session()) navPanel->SetQuestionCount(session->TotalQuestions());
}

void QuestionPresenter::ApplySavedAnswer(const Core::QuestionPtr& q) {
  if (!controller || !q) return;
  const std::shared_ptr<Core::QuizSession> session = controller->Session();
  if (!session || q->id.empty()) return;
  const std::shared_ptr<const Core::IUserAnswer> saved = session->GetSavedAnswer(q->id);
  if (!saved) return;
  if (q->type == Core::kSingleChoiceType && singleChoiceUI) {
    // An answer of another kind stored under the same id is ignored, and the panel stays as Show
    // left it.
    if (auto* answer = dynamic_cast<const Core::SingleChoiceAnswer*>(saved.get()))
      singleChoiceUI->SetSelectedKey(answer->chosenKey);
  } else if (q->type == Core::kMatchingMatrixType && matchingMatrixUI) {
    if (auto* answer = dynamic_cast<const Core::MatchingMatrixAnswer*>(saved.get()))
      matchingMatrixUI->SetUserMap(answer->map);
  }
}

void QuestionPresenter::RefreshSaveState() {
  // Stays false without a session, a current question, the matching panel or a known type.
  bool canSave = false;
  const std::shared_ptr<Core::QuizSession> session =
      controller ? controller->Session() : std::shared_ptr<Core::QuizSession>();
  // Judged by the session's current question, not by the one last passed to ShowQuestion, so the
  // session must be moved before the screen is drawn.
  if (const Core::QuestionPtr q = session ? session->CurrentQuestion() : nullptr) {
    if (q->type == Core::kSingleChoiceType)
      canSave = singleChoiceUI && singleChoiceUI->SelectedKey() && !singleChoiceUI->SelectedKey()->empty();
    else if (q->type == Core::kMatchingMatrixType)
      canSave = matchingMatrixUI && matchingMatrixUI->IsComplete();
  }
  if (buttonSave) buttonSave->SetInteractable(canSave);
}

void QuestionPresenter::RefreshFooterState() {
  const std::shared_ptr<Core::QuizSession> session =
      controller ? controller->Session() : std::shared_ptr<Core::QuizSession>();
  if (buttonNext) buttonNext->SetInteractable(session && session->CanGoNext());
  if (buttonBack) buttonBack->SetInteractable(session && session->CurrentIndex() > 0);
}

void QuestionPresenter::RefreshNavState() {
  if (navPanel) navPanel->Refresh();
}

void QuestionPresenter::OnSaveClicked() {
  if (!controller) return;
  const std::shared_ptr<Core::QuizSession> session = controller->Session();
  const Core::QuestionPtr q = session ? session->CurrentQuestion() : nullptr;
  if (!q) return;
  if (q->type == Core::kSingleChoiceType) {
    // Repeats the test of RefreshSaveState, because this public handler can be called while its
    // button is off.
    if (!singleChoiceUI || !singleChoiceUI->SelectedKey() || singleChoiceUI->SelectedKey()->empty()) return;
    // An empty id is refused here by a throw: nothing is stored and nothing refreshed.
    session->SaveAnswer(std::make_shared<Core::SingleChoiceAnswer>(q->id, *singleChoiceUI->SelectedKey()));
  } else if (q->type == Core::kMatchingMatrixType) {
    if (!matchingMatrixUI || !matchingMatrixUI->IsComplete()) return;
    const auto map = matchingMatrixUI->GetUserMap();
    // A complete grid can still give an empty map: with four columns and all four ticks in column
    // E, GetUserMap drops each of them. Nothing is stored then.
    if (map.empty()) return;
    session->SaveAnswerMatchingMatrix(q->id, map);
  } else {
    return;
  }
  // The strip is repainted so that the question can show as saved; the panel itself keeps its
  // pick.
  RefreshNavState();
  RefreshSaveState();
}

void QuestionPresenter::OnNextClicked() {
  if (!controller) return;
  const std::shared_ptr<Core::QuizSession> session = controller->Session();
  if (!session) return;
  // The result is not checked: on the last question the index stays, and the redraw below puts
  // back the saved answer, so an unsaved pick is lost.
  session->GoNext();
  ShowQuestion(session->CurrentQuestion());
}

void QuestionPresenter::OnBackClicked() {
  if (!controller) return;
  const std::shared_ptr<Core::QuizSession> session = controller->Session();
  if (!session) return;
  // At the first question this likewise redraws the same one.
  session->GoBack();
  ShowQuestion(session->CurrentQuestion());
}

}  // namespace NmtTest::UI
