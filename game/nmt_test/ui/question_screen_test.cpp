// The question screen as shipped (Templates/Nmt/TestController): option rows, the grid, Save,
// Next and Back, on sessions over small question lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "game/nmt_test/core/testing/question_builders.h"
#include "game/nmt_test/core/user_answers.h"
#include "game/nmt_test/testing/nmt_fixture.h"
#include "game/nmt_test/ui/matching_matrix_panel_ui.h"
#include "game/nmt_test/ui/question_presenter.h"
#include "game/nmt_test/ui/single_choice_panel_ui.h"
#include "engine/audio/audio.h"

namespace {

using ::testing::ElementsAre;
using ::NmtTest::Core::QuestionList;
using ::NmtTest::Core::QuestionPtr;
using ::NmtTest::Core::QuizSession;
namespace qb = ::NmtTest::Core::testing;

// Changes the question it is given and returns the same pointer, so pass one that nothing else
// shares. Duplicate keys are kept as they come.
QuestionPtr WithOptions(QuestionPtr q, std::vector<std::pair<std::string, std::string>> options) {
  q->options.clear();
  for (auto& [key, text] : options) q->options.push_back({key, text, ""});
  return q;
}

// A matrix with the given row keys and column keys.
QuestionPtr Grid(std::string id, std::vector<std::string> rows, std::vector<std::string> cols) {
  // No correct map is filled in: these tests look at ticks and stored answers, not at marks.
  auto q = std::make_shared<::NmtTest::Core::QuestionDto>();
  q->id = std::move(id);
  q->type = "MatchingMatrix";
  q->subtype = "4x5";
  q->prompt = "Відповідність";
  for (auto& r : rows) q->rows.push_back({r, "р" + r, ""});
  for (auto& c : cols) q->cols.push_back({c, "к" + c, ""});
  return q;
}

// Puts the shipped template on screen and reaches its panels through the presenter's own handles,
// so the wiring of the template is tested too. Tests call Open with their own questions, act
// through Tap and Press, and then compare the screen with the session.
class QuestionScreenTest : public nmt_testing::NmtTest {
 protected:
  ::NmtTest::NmtTestController* controller = nullptr;
  ::NmtTest::UI::QuestionPresenter* presenter = nullptr;
  ::NmtTest::UI::SingleChoicePanelUI* single = nullptr;
  ::NmtTest::UI::MatchingMatrixPanelUI* matrix = nullptr;
  // The same object the controller runs, so a test can read what Save stored.
  std::shared_ptr<QuizSession> session;

  void SetUp() override {
    NmtTest::SetUp();
    controller = MakeShippedController();
    ASSERT_NE(controller, nullptr);
    presenter = controller->presenter.Get();
    ASSERT_NE(presenter, nullptr);
    single = presenter->singleChoiceUI.Get();
    matrix = presenter->matchingMatrixUI.Get();
    // The helpers use these pointers unchecked. A fatal failure in SetUp keeps the test body from
    // running.
    ASSERT_TRUE(single && matrix);
  }

  // A running test over exactly these questions, the first one on screen.
  void Open(QuestionList questions) {
    controller->StartQuiz("fixture");
    // Replaces the session that StartQuiz made. This must come before ShowQuestion, since the
    // presenter asks the controller for the session when it looks up saved answers and sets its
    // buttons.
    session = std::make_shared<QuizSession>(std::make_shared<const QuestionList>(std::move(questions)));
    ::NmtTest::NmtTestControllerTesting::SetSession(*controller, session);
    presenter->ShowQuestion(session->CurrentQuestion());
    // The strip was sized for the file's questions; this sizes it for the new list.
    presenter->InitNav();
    Step(5);
    // Sounds and log lines from the opening are dropped, so a test counts only what it causes
    // itself.
    engine::Audio::ClearPlayed();
    log->Clear();
  }

  engine::Toggle* Row(int i) const { return single->Items().at(static_cast<std::size_t>(i))->Toggle(); }
  engine::Toggle* Cell(int row, int col) const { return matrix->toggles.at(static_cast<std::size_t>(row * 5 + col)).Get(); }
  // A tap on a tick box flips it; a few frames pass, as between a pupil's taps.
  void Tap(engine::Toggle* t) {
    // Uses the notifying setter, so the panel's handler runs as it does for a real tap; the silent
    // one would skip the row rule and the sound.
    t->SetIsOn(!t->IsOn());
    Step(5);
  }
  void Press(const engine::Handle<engine::Button>& b) {
    b->Press();
    Step(5);
  }
  bool CanSave() const { return presenter->buttonSave->IsInteractable(); }
  std::vector<bool> RowStates() const {
    std::vector<bool> out;
    for (const auto& item : single->Items()) out.push_back(item->Toggle()->IsOn());
    return out;
  }
  std::vector<int> TickedCells() const {
    std::vector<int> out;
    // Row-major order, so the result is sorted by row and then by column.
    for (int i = 0; i < 20; ++i)
      if (matrix->toggles[static_cast<std::size_t>(i)]->IsOn()) out.push_back(i);
    return out;
  }
};

// Runs on StartQuiz alone, without Open, so the texts come from the quiz by the controller's own
// path.
TEST_F(QuestionScreenTest, ATestFromItsFileShowsItsFirstQuestionAsWritten) {
  controller->StartQuiz("fixture");
  EXPECT_EQ(presenter->questionTitleText->Text(), "Перше: a < b?");
  // The prompt holds a "<", which has to appear as written and not be taken for markup.
  EXPECT_FALSE(presenter->questionTitleText->richText);
  ASSERT_EQ(single->Items().size(), 4u);
  std::vector<std::string> captions;
  for (const auto& item : single->Items()) {
    captions.push_back(item->label->Text());
    EXPECT_FALSE(item->label->richText);
  }
  // Option C has an empty text, so its caption is just the key, the dot and the space.
  EXPECT_THAT(captions, ElementsAre("A. так", "B. ні", "C. ", "D. може"));
  EXPECT_TRUE(presenter->panelSingleChoice->ActiveSelf());
  EXPECT_FALSE(presenter->panelMatchingMatrix->ActiveSelf());
  EXPECT_FALSE(CanSave());
  EXPECT_TRUE(presenter->buttonNext->IsInteractable());
  // Back is off because the index is 0, while Next is on because more questions follow.
  EXPECT_FALSE(presenter->buttonBack->IsInteractable());
}

TEST_F(QuestionScreenTest, OneOptionAtATimeWithASoundForEachTick) {
  Open({qb::SingleChoice("s1")});
  // Within this test the name hides the fixture's Step function; Tap is defined in the class and
  // still calls that one.
  struct Step {
    int row;
    std::optional<std::string> selected;
    std::vector<bool> states;
    int sounds;
  };
  // The steps build on one another in one session, so the sound count runs on: two ticks make 2,
  // and the untick leaves it there.
  const Step steps[] = {{0, "A", {true, false, false, false}, 1},
                        {1, "B", {false, true, false, false}, 2},
                        {1, std::nullopt, {false, false, false, false}, 2}};  // untick: no sound
  for (const Step& s : steps) {
    Tap(Row(s.row));
    EXPECT_EQ(single->SelectedKey(), s.selected) << "row " << s.row;
    EXPECT_EQ(RowStates(), s.states) << "row " << s.row;
    EXPECT_EQ(SelectSounds(), s.sounds) << "row " << s.row;
    EXPECT_EQ(CanSave(), s.selected.has_value()) << "row " << s.row;
  }
}

TEST_F(QuestionScreenTest, ASavedChoiceComesBackSilentlyAndDuplicateKeysTickTogether) {
  // Two options share the key "A" to show what is lost when only a key is stored.
  Open({WithOptions(qb::SingleChoice("s1"), {{"A", "перше"}, {"A", "друге"}, {"B", "третє"}}),
        qb::SingleChoice("s2")});
  Tap(Row(1));
  // A tap ticks just the row that was hit, even though row 0 has the same key.
  EXPECT_EQ(RowStates(), (std::vector<bool>{false, true, false}));
  Press(presenter->buttonSave);
  auto saved = std::dynamic_pointer_cast<const ::NmtTest::Core::SingleChoiceAnswer>(session->GetSavedAnswer("s1"));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->chosenKey, "A");
  Press(presenter->buttonNext);
  EXPECT_EQ(session->CurrentIndex(), 1);
  // The second question has no saved answer, so it opens with no pick.
  EXPECT_FALSE(CanSave());
  // Drops the sound of the first tap; whatever is counted below would come from the restore.
  engine::Audio::ClearPlayed();
  Press(presenter->buttonBack);
  // The stored "A" fits both rows, so both come back ticked, unlike the single tick before saving.
  EXPECT_EQ(RowStates(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(single->SelectedKey(), "A");
  EXPECT_TRUE(CanSave());
  EXPECT_EQ(SelectSounds(), 0);
}

TEST_F(QuestionScreenTest, TheGridNeedsATickInEachOfItsFourRows) {
  struct Case {
    const char* name;
    QuestionPtr q;
    std::vector<std::pair<int, int>> taps;  // (row, col) in order
    std::vector<int> ticked;                // cells ticked after the taps
    bool canSave;
    std::map<std::string, std::string> stored;  // after Save, when it can
  };
  const std::vector<std::string> ad = {"A", "B", "C", "D"};
  const std::vector<std::string> ae = {"A", "B", "C", "D", "E"};
  // Cells are row * 5 + col, so taps (0,0), (1,1), (2,2) give 0, 6, 12. They leave the fourth grid
  // row empty and Save off, though that question has three rows. A tick in that row turns Save on
  // but has no key to be stored under.
  const Case cases[] = {
      {"three rows, three ticks", Grid("g", {"1", "2", "3"}, ae), {{0, 0}, {1, 1}, {2, 2}}, {0, 6, 12}, false, {}},
      {"three rows and the unlabelled fourth", Grid("g", {"1", "2", "3"}, ae),
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {0, 6, 12, 18}, true, {{"1", "A"}, {"2", "B"}, {"3", "C"}}},
      {"four rows", Grid("g", {"1", "2", "3", "4"}, ae), {{0, 4}, {1, 3}, {2, 2}, {3, 1}}, {4, 8, 12, 16}, true,
       {{"1", "E"}, {"2", "D"}, {"3", "C"}, {"4", "B"}}},
      {"an E tick counts but is not stored", Grid("g", {"1", "2", "3", "4"}, ad),
       {{0, 4}, {1, 0}, {2, 1}, {3, 2}}, {4, 5, 11, 17}, true, {{"2", "A"}, {"3", "B"}, {"4", "C"}}},
      {"a second tick moves the row's tick", Grid("g", {"1", "2", "3", "4"}, ae),
       {{0, 0}, {0, 1}, {1, 0}, {2, 0}, {3, 0}}, {1, 5, 10, 15}, true,
       {{"1", "B"}, {"2", "A"}, {"3", "A"}, {"4", "A"}}},
  };
  for (const Case& c : cases) {
    // Gives each case a fresh session and a cleared sound list, although the id "g" is the same
    // throughout.
    Open({c.q});
    for (auto [row, col] : c.taps) Tap(Cell(row, col));
    EXPECT_EQ(TickedCells(), c.ticked) << c.name;
    EXPECT_EQ(CanSave(), c.canSave) << c.name;
    // Holds for the moved tick as well: its case has five taps and five sounds, because the old
    // tick of the row is cleared silently.
    EXPECT_EQ(SelectSounds(), static_cast<int>(c.taps.size())) << c.name;
    // Pressed in the incomplete case too, where nothing may be stored.
    Press(presenter->buttonSave);
    auto saved = std::dynamic_pointer_cast<const ::NmtTest::Core::MatchingMatrixAnswer>(session->GetSavedAnswer("g"));
    if (c.canSave) {
      // Fatal, because the next line reads through the pointer.
      ASSERT_NE(saved, nullptr) << c.name;
      EXPECT_EQ(saved->map, c.stored) << c.name;
    } else {
      EXPECT_EQ(saved, nullptr) << c.name;
    }
  }
}

TEST_F(QuestionScreenTest, TheGridShowsItsCaptionsAndKeepsEveryCellTickable) {
  // The first question is short of a row and a column, and the second fills the grid, so moving on
  // shows whether blanked parts return.
  Open({Grid("g", {"1", "2", "3"}, {"A", "B", "C", "D"}), Grid("h", {"1", "2", "3", "4"}, {"A", "B", "C", "D", "E"})});
  EXPECT_EQ(matrix->row1->Text(), "1) р1");
  EXPECT_EQ(matrix->row4->Text(), "");
  EXPECT_EQ(matrix->colD->Text(), "D. кD");
  EXPECT_FALSE(matrix->colE->GetEntity().ActiveSelf());
  // Covers the fourth row and column E as well, which this question has no captions for.
  for (const auto& cell : matrix->toggles) {
    EXPECT_TRUE(cell->GetEntity().ActiveInHierarchy());
    EXPECT_TRUE(cell->IsInteractable());
  }
  Press(presenter->buttonNext);
  // A hidden E caption must not carry over to a question with five columns.
  EXPECT_TRUE(matrix->colE->GetEntity().ActiveSelf());
  EXPECT_EQ(matrix->colE->Text(), "E. кE");
}

TEST_F(QuestionScreenTest, AStoredMapPutsBackOnlyKeysTheQuestionHas) {
  Open({Grid("g", {"1", "2", "3", "4"}, {"A", "B", "C", "D"}), qb::SingleChoice("s")});
  // Written straight to the session, because the panel only gives keys of its question and could
  // never produce "9" or "Z".
  session->SaveAnswerMatchingMatrix("g", {{"1", "A"}, {"9", "B"}, {"2", "Z"}, {"3", "D"}});
  // Leaving the question and coming back makes the presenter draw it again from the stored map.
  Press(presenter->buttonNext);
  Press(presenter->buttonBack);
  // "1" to "A" is 0 * 5 + 0 = 0 and "3" to "D" is 2 * 5 + 3 = 13; the entries with "9" and "Z"
  // tick nothing.
  EXPECT_EQ(TickedCells(), (std::vector<int>{0, 13}));
  // The second and fourth rows are empty, so the restored grid is incomplete.
  EXPECT_FALSE(CanSave());
  EXPECT_EQ(SelectSounds(), 0);
}

TEST_F(QuestionScreenTest, NextOnTheLastQuestionShowsItAgainWithoutThePick) {
  Open({qb::SingleChoice("s1"), qb::SingleChoice("s2")});
  Press(presenter->buttonNext);
  EXPECT_FALSE(presenter->buttonNext->IsInteractable());
  // A pick that is never saved, so the redraw has nothing to put back.
  Tap(Row(2));
  presenter->OnNextClicked();  // its button is off there; the handler still redraws
  EXPECT_EQ(session->CurrentIndex(), 1);
  EXPECT_EQ(RowStates(), (std::vector<bool>{false, false, false, false}));
  EXPECT_FALSE(CanSave());
  presenter->OnBackClicked();
  // The second call happens at index 0 already and must leave it there.
  presenter->OnBackClicked();
  EXPECT_EQ(session->CurrentIndex(), 0);
}

TEST_F(QuestionScreenTest, ASaveWithoutIdIsRefusedAndLogged) {
  Open({qb::SingleChoice("")});
  // A valid pick gets past the panel checks, so the refusal comes from the empty id.
  Tap(Row(0));
  Press(presenter->buttonSave);
  // The throw does not reach the test; it shows up as a single error line in the log.
  EXPECT_THAT(Errors(), ElementsAre(::testing::HasSubstr("Answer has empty QuestionId.")));
  EXPECT_TRUE(session->GetAllSavedAnswers().empty());
  EXPECT_TRUE(CanSave());  // nothing refreshed
}

TEST_F(QuestionScreenTest, AnotherTypeShowsNoPanelAndCannotBeSaved) {
  auto other = std::make_shared<::NmtTest::Core::QuestionDto>();
  other->id = "x";
  other->type = "Essay";
  other->prompt = "Інше";
  // Neither panel handles this type, so only the title is drawn and the Save check falls through
  // to false.
  Open({other});
  EXPECT_EQ(presenter->questionTitleText->Text(), "Інше");
  EXPECT_FALSE(presenter->panelSingleChoice->ActiveSelf());
  EXPECT_FALSE(presenter->panelMatchingMatrix->ActiveSelf());
  EXPECT_FALSE(CanSave());
  Press(presenter->buttonSave);
  EXPECT_TRUE(session->GetAllSavedAnswers().empty());
}

TEST_F(QuestionScreenTest, NoQuestionWarnsAndKeepsTheScreen) {
  Open({qb::SingleChoice("s1")});
  // A text that no question has, so a redraw of the title would show.
  presenter->questionTitleText->SetText("стара");
  presenter->ShowQuestion(nullptr);
  EXPECT_THAT(Warnings(), ElementsAre("[Presenter] ShowQuestion: q is NULL"));
  EXPECT_EQ(presenter->questionTitleText->Text(), "стара");
  // The option rows of the earlier question are still there too.
  EXPECT_EQ(single->Items().size(), 4u);
}

}  // namespace
