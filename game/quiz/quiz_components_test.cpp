// The pieces of the quiz screen on their own: close buttons, words and slots, the flow layout
// and slot sizes, the mistake row and rule popup, the hints panel, the reference popup and the
// links that open it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/render/picture.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_rebuilder.h"
#include "game/core/game_difficulty_settings.h"
#include "game/quiz/close_button_ui.h"
#include "game/quiz/close_panel_button.h"
#include "game/quiz/flow_layout_group.h"
#include "game/quiz/hints_panel_ui.h"
#include "game/quiz/mistake_item_ui.h"
#include "game/quiz/reference_image_popup_ui.h"
#include "game/quiz/rule_popup_ui.h"
#include "game/quiz/slot_sizer.h"
#include "game/quiz/testing/quiz_fixture.h"
#include "game/quiz/tmp_link_opener.h"

// A runner that is also a closeable panel, and counts what it was asked.
class FakeRunner : public engine::Component, public IQuizRunner, public UICommon::ICloseablePanel {
 public:
  // This and the next method do nothing, since the tests here only look at how a button ends a
  // run.
  void SetCurrentLamp(LampQuizTrigger*) override {}
  void StartQuizFromFile(std::string_view) override {}
  void AcceptResultsAndReturnToMap() override { ++accepts; }
  void AbortAndReturnToMap() override { ++aborts; }
  void Close() override { ++closes; }
  int accepts = 0, aborts = 0, closes = 0;
};
NMT_REGISTER_COMPONENT(FakeRunner);

class FakePanel : public engine::Component, public UICommon::ICloseablePanel {
 public:
  void Close() override { ++closes; }
  int closes = 0;
};
NMT_REGISTER_COMPONENT(FakePanel);

// Implements neither interface. It fits a field typed as a plain Component, so the tests can see
// what happens when the assigned object turns out to be the wrong kind.
class NotAPanel : public engine::Component {};
NMT_REGISTER_COMPONENT(NotAPanel);

namespace {

using quiz_testing::QuizTest;
using UICommon::CloseAction;

// Reports a failed load with the path and the loader's error, yet still returns, because a gtest
// ASSERT cannot be used in a function that returns a value. A caller may therefore get null after
// the failure is recorded.
std::shared_ptr<const engine::Picture> Pic(const std::string& path) {
  std::string error;
  auto p = engine::Assets::Load<engine::Picture>(path, &error);
  EXPECT_TRUE(p) << path << ": " << error;
  return p;
}

// ---- close buttons ----

class CloseButtonsTest : public QuizTest {
 protected:
  // The Button is added here, before the tests add a closing component to the same object, so that
  // the component finds it there.
  engine::Entity* ButtonObject(engine::Entity* parent) {
    engine::Entity* e = MakeRect("Cross", parent, {0, 0}, {60, 60});
    e->AddComponent<engine::Image>();
    e->AddComponent<engine::Button>();
    return e;
  }
  int Warnings() const { return log->Count(engine::LogLevel::Warning); }
};

// Each case builds a fresh screen with the runner on top and the button two levels below it, so
// the runner has to be found through the object in between. The three counters and the two
// visibility flags are all checked, so an action that does its own work and something else besides
// also fails.
TEST_F(CloseButtonsTest, ACloseButtonUnderARunnerActsByItsAction) {
  struct Case {
    int action;
    bool withTarget;
    int aborts, accepts, closes;
    bool targetHidden, selfHidden;
  };
  // The action is kept as a number so that 7, which matches none of the named actions used here,
  // can be cast into the field. In that case neither abort nor accept runs and the target stays
  // visible; the runner's Close is called through its other interface.
  const Case cases[] = {
      {0, true, 1, 0, 0, false, false},  // Auto aborts
      {1, true, 1, 0, 0, false, false},
      {2, true, 0, 1, 0, false, false},
      {3, true, 0, 0, 0, true, false},
      {3, false, 0, 0, 0, false, false},  // ClosePanelOnly without a target: nothing at all
      {7, true, 0, 0, 1, false, false},   // no action of that number: the panel above closes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.action) + (c.withTarget ? " with target" : ""));
    engine::Entity* screen = MakeRect("Screen", canvasEntity, {0, 0}, {400, 400});
    auto* runner = screen->AddComponent<FakeRunner>();
    engine::Entity* target = MakeRect("Target", screen, {0, 0}, {10, 10});
    engine::Entity* self = ButtonObject(MakeRect("Inner", screen, {0, 0}, {100, 100}));
    auto* close = self->AddComponent<UICommon::CloseButtonUI>();
    close->action = static_cast<CloseAction>(c.action);
    if (c.withTarget) close->targetPanel = target;
    self->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(runner->aborts, c.aborts);
    EXPECT_EQ(runner->accepts, c.accepts);
    EXPECT_EQ(runner->closes, c.closes);
    EXPECT_EQ(!target->ActiveSelf(), c.targetHidden);
    EXPECT_EQ(!self->ActiveSelf(), c.selfHidden);
    // Removed at once, so that the next case starts without the previous runner, target and
    // button.
    runtime().DestroyImmediate(screen);
  }
}

// Goes down the order of fallbacks, one button for each. The target is shared by the first two: it
// must still be visible after the first press, which proves that the panel was preferred, and is
// then hidden by the second.
TEST_F(CloseButtonsTest, ACloseButtonWithoutARunnerClosesThePanelElseItsTargetElseItself) {
  // ClosePanelOnly on a panel with no runner above: Close, not the target.
  engine::Entity* panelObject = MakeRect("Panel", canvasEntity, {0, 0}, {400, 400});
  auto* panel = panelObject->AddComponent<FakePanel>();
  engine::Entity* target = MakeRect("Target", canvasEntity, {0, 0}, {10, 10});
  engine::Entity* self = ButtonObject(panelObject);
  auto* close = self->AddComponent<UICommon::CloseButtonUI>();
  close->action = CloseAction::ClosePanelOnly;
  close->targetPanel = target;
  self->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(panel->closes, 1);
  EXPECT_TRUE(target->ActiveSelf());

  // Sits directly on the canvas, so no panel is above it and the target is the next choice. The
  // button itself has to stay visible.
  engine::Entity* alone = ButtonObject(canvasEntity);
  auto* byTarget = alone->AddComponent<UICommon::CloseButtonUI>();
  byTarget->targetPanel = target;
  alone->GetComponent<engine::Button>()->Press();
  EXPECT_FALSE(target->ActiveSelf());
  EXPECT_TRUE(alone->ActiveSelf());

  // With no panel above and no target, the button hides its own object. This is an accepted setup,
  // so no warning or error may be logged.
  engine::Entity* bare = ButtonObject(canvasEntity);
  bare->AddComponent<UICommon::CloseButtonUI>();
  bare->GetComponent<engine::Button>()->Press();
  EXPECT_FALSE(bare->ActiveSelf());
  EXPECT_EQ(Warnings(), 0);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

// Our click lists do not know a listener died: the close button takes its own off.
TEST_F(CloseButtonsTest, ARemovedCloseButtonNoLongerHearsItsButton) {
  engine::Entity* screen = MakeRect("Screen", canvasEntity, {0, 0}, {400, 400});
  auto* runner = screen->AddComponent<FakeRunner>();
  engine::Entity* self = ButtonObject(screen);
  engine::Destroy(self->AddComponent<UICommon::CloseButtonUI>());
  // Destroy takes effect with the frame, not at the call, so the press must come after one has
  // run.
  Frame();
  self->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(runner->aborts, 0);
  // Checked besides the runner's counter: a listener still attached that found no runner would
  // hide the button instead.
  EXPECT_TRUE(self->ActiveSelf());
}

TEST_F(CloseButtonsTest, APanelButtonClosesItsTargetElseHidesItsListElseWarns) {
  engine::Entity* a = MakeRect("A", canvasEntity, {0, 0}, {10, 10});
  engine::Entity* b = MakeRect("B", canvasEntity, {0, 0}, {10, 10});
  // The panel is not a parent of the button, so a close can only come through closeTarget.
  auto* panel = Make("Panel")->AddComponent<FakePanel>();
  auto* other = Make("Other")->AddComponent<NotAPanel>();
  struct Case {
    engine::Component* target;
    std::vector<engine::Handle<engine::Entity>> list;
    int closes;
    bool hidden;
    int warnings;
  };
  // A target that can close wins over the list, which then stays visible. A target of the wrong
  // kind falls through to the list. The third list holds two empty handles: nothing is hidden, but
  // as the list is not empty there is no warning either. Only the last case, with no usable target
  // and an empty list, warns.
  const Case cases[] = {
      {panel, {a, b}, 1, false, 0},
      {other, {a, b}, 0, true, 0},
      {nullptr, {engine::Handle<engine::Entity>(), engine::Handle<engine::Entity>()}, 0, false, 0},
      {other, {}, 0, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    // The second case hides both objects and the panel keeps its count, so the state is reset
    // before each case.
    a->SetActive(true);
    b->SetActive(true);
    panel->closes = 0;
    log->Clear();
    engine::Entity* self = ButtonObject(canvasEntity);
    auto* button = self->AddComponent<UICommon::ClosePanelButton>();
    button->closeTarget = c.target;
    button->objectsToDisable = c.list;
    self->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(panel->closes, c.closes);
    EXPECT_EQ(!a->ActiveSelf() && !b->ActiveSelf(), c.hidden);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning,
                         "[ClosePanelButton] Nothing to close: assign closeTarget or objectsToDisable."),
              c.warnings);
    // Compared with the same number as the exact message above, so a second warning with other
    // words would fail too.
    EXPECT_EQ(Warnings(), c.warnings);
  }
}

// ---- words and slots ----

class WordsAndSlotsTest : public QuizTest {
 protected:
  // The question has two right and two extra words, which gives the tests the two slots and four
  // bank words they index. The difficulty is shared by the whole program, so it is set here,
  // before the quiz starts, and not left to whatever an earlier test chose.
  void SetUp() override {
    QuizTest::SetUp();
    WriteQuiz("three", R"({"questions": [{"questionText": "?", "correctAnswers": ["a", "b"],
                          "extraWords": ["c", "d"]}]})");
    MakeQuiz();
    GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Zero;
    quiz->StartQuizFromFile("three");
    Frame();  // the layouts place the new words and slots
  }
  int HeardCount(const std::string& prefix) const {
    int n = 0;
    // rfind with position 0 matches only at the start of the name, so a clip whose name goes on
    // after the prefix is counted as well.
    for (const std::string& clip : Heard()) n += clip.rfind(prefix, 0) == 0;
    return n;
  }
};

TEST_F(WordsAndSlotsTest, AWordDroppedOnAFilledSlotSendsTheOldOneBackToItsPlace) {
  auto slots = Slots();
  WordDraggable* first = BankWords().at(1);
  const std::string firstText = TextOf(first);
  engine::Entity* bank = &quiz->wordContentParent->GetEntity();
  Drop(first, slots[0]);
  EXPECT_FALSE(first->GetEntity().ActiveSelf());
  EXPECT_EQ(slots[0]->label->Text(), firstText);
  // Forgets the sounds of the first drop, so the counts at the end belong to the second drop
  // alone.
  engine::Audio::ClearPlayed();
  WordDraggable* second = BankWords().at(2);  // the bank without `first` still has it second
  Drop(second, slots[0]);
  EXPECT_TRUE(first->GetEntity().ActiveSelf());
  EXPECT_EQ(first->GetEntity().Parent(), bank);
  EXPECT_EQ(first->GetEntity().SiblingIndex(), 1);  // its own place, not the end of the bank
  // While this is off, pointer rays pass through the word, so a word returned with it still off
  // could not be picked up again.
  EXPECT_TRUE(first->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
  EXPECT_FALSE(second->GetEntity().ActiveSelf());
  EXPECT_EQ(slots[0]->currentWord.Get(), second);
  EXPECT_EQ(slots[0]->label->Text(), TextOf(second));
  // One sound for the whole swap: the word sent back makes none, and its return does not count as
  // a failed drop.
  EXPECT_EQ(HeardCount("Sounds/quiz_drop_ok"), 1);
  EXPECT_EQ(HeardCount("Sounds/quiz_word_drop_fail"), 0);
}

// Uses real pointer drags, so the raycast decides what lies under the release point. One word goes
// through all cases in turn, and each drag starts from where the last one left it, so a return
// that is slightly off would also upset the cases after it.
TEST_F(WordsAndSlotsTest, AWordLetGoOffTheSlotsReturnsToItsPlaceWithTheFailSound) {
  // Brings the canvas up to date before any screen point is computed from it.
  engine::Canvas::UpdateAll();
  auto words = BankWords();
  WordDraggable* word = words.at(1);
  engine::Entity* bank = &quiz->wordContentParent->GetEntity();
  // Taken before the first drag, so all three returns are compared with the same untouched
  // position.
  const engine::Vec2 home = word->GetComponent<engine::UiRect>()->AnchoredPosition();
  struct Case {
    const char* where;
    engine::ScreenPoint to;
  };
  const Case cases[] = {
      {"empty space", Screen({-380, -280})},
      {"another word", CentreOf(&words.at(3)->GetEntity())},
      {"the bank", Screen({300, -200})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    engine::Audio::ClearPlayed();
    Drag(CentreOf(&word->GetEntity()), c.to);
    EXPECT_EQ(word->GetEntity().Parent(), bank);
    EXPECT_EQ(word->GetEntity().SiblingIndex(), 1);
    EXPECT_EQ(word->GetComponent<engine::UiRect>()->AnchoredPosition(), home);
    EXPECT_TRUE(word->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    EXPECT_EQ(HeardCount("Sounds/quiz_word_drag_start"), 1);
    EXPECT_EQ(HeardCount("Sounds/quiz_word_drop_fail"), 1);
  }
}

TEST_F(WordsAndSlotsTest, ADragLetGoOnTheSlotsLabelReachesTheSlot) {
  engine::Canvas::UpdateAll();
  WordSlot* slot = Slots().at(1);
  // The label now catches the ray in place of the slot, so the drop has to travel from the label
  // up to the slot to be taken.
  slot->label->raycastTarget = true;
  WordDraggable* word = BankWords().at(0);
  Drag(CentreOf(&word->GetEntity()), CentreOf(&slot->label->GetEntity()), 6);
  EXPECT_EQ(slot->currentWord.Get(), word);
  EXPECT_EQ(slot->label->Text(), TextOf(word));
  EXPECT_EQ(HeardCount("Sounds/quiz_word_drop_fail"), 0);
}

TEST_F(WordsAndSlotsTest, ClearGivesTheWordBackAndShowsThePlaceholder) {
  WordSlot* slot = Slots().at(0);
  slot->Clear();  // on an empty slot too
  EXPECT_EQ(slot->label->Text(), "_");
  WordDraggable* word = BankWords().at(0);
  Drop(word, slot);
  slot->Clear();
  EXPECT_EQ(slot->currentWord.Get(), nullptr);
  EXPECT_TRUE(word->GetEntity().ActiveSelf());
  // The word was first in the bank, and it must be first again and not appended after the other
  // three.
  EXPECT_EQ(word->GetEntity().SiblingIndex(), 0);
  EXPECT_EQ(slot->label->Text(), "_");
}

// Fault: a word without a canvas group, or outside any canvas, broke its drag.
TEST_F(WordsAndSlotsTest, AWordWithoutGroupOrCanvasStillBehaves) {
  auto bare = engine::Assets::Load<engine::Template>("Fixtures/BareWord");
  ASSERT_TRUE(bare);
  engine::Entity* inBank = engine::Instantiate(bare, &quiz->wordContentParent->GetEntity());
  auto* word = inBank->GetComponent<WordDraggable>();
  ASSERT_NE(word->GetComponent<engine::CanvasGroup>(), nullptr);
  // Dropping needs the group checked just above, so that check is an ASSERT and stops the test
  // before the drop.
  Drop(word, Slots().at(0));
  EXPECT_FALSE(inBank->ActiveSelf());
  EXPECT_EQ(Slots().at(0)->label->Text(), "");  // the text of its label, empty as it is

  engine::Entity* outside = engine::Instantiate(bare, nullptr);
  auto* lost = outside->GetComponent<WordDraggable>();
  engine::Audio::ClearPlayed();
  // Without a canvas no pointer event would reach this word, so the three drag calls are made by
  // hand, in the order a real drag sends them.
  engine::PointerEvent e;
  e.drag = outside;
  // Not zero, so a word that did follow the pointer would end up away from its starting position.
  e.delta = {30, 40};
  const engine::Vec2 before = outside->GetComponent<engine::UiRect>()->AnchoredPosition();
  lost->OnBeginDrag(e);
  lost->OnDrag(e);
  lost->OnEndDrag(e);
  EXPECT_EQ(outside->GetComponent<engine::UiRect>()->AnchoredPosition(), before);
  // Neither the start sound nor the fail sound: with no canvas the drag does not begin at all.
  EXPECT_TRUE(Heard().empty());

}

// ---- slot sizes and the flow layout ----

class FlowLayoutTest : public QuizTest {
 protected:
  // Top and bottom differ by default, so an expected height or position would come out wrong if
  // the two were mixed up.
  FlowLayoutGroup* Group(float width, int left = 10, int right = 10, int top = 5, int bottom = 7) {
    engine::Entity* e = MakeRect("Flow", canvasEntity, {0, 0}, {width, 300});
    auto* g = e->AddComponent<FlowLayoutGroup>();
    g->padding.left = left;
    g->padding.right = right;
    g->padding.top = top;
    g->padding.bottom = bottom;
    return g;
  }
  engine::UiRect* Child(FlowLayoutGroup* g, float w, float h) {
    // The object's own size, 33 by 33, differs from the preferred sizes the tests pass in, so a
    // result shows which of the two was used.
    engine::Entity* c = MakeRect("Child", &g->GetEntity(), {0, 0}, {33, 33});
    auto* le = c->AddComponent<engine::LayoutElement>();
    le->preferredWidth = w;
    le->preferredHeight = h;
    return c->GetComponent<engine::UiRect>();
  }
  // The child's left and top edges from the group's left and top, and its size.
  static engine::Rect Placed(FlowLayoutGroup* g, engine::UiRect* child) {
    // Taking the difference of the bounds makes the result independent of where the group sits.
    // The tests compare it directly with layout units, so it relies on the canvas drawing one unit
    // as one pixel.
    const engine::Rect gb = g->GetRect()->ScreenBounds();
    const engine::Rect cb = child->ScreenBounds();
    return {cb.x - gb.x, cb.y - gb.y, cb.width, cb.height};
  }
};

// The first row is 120 tall, after its tallest child, so the second starts at 5 + 120 + 10 = 135.
// The wide child fills that row alone with its width cut from 500 to 380, and the last child wraps
// to 135 + 60 + 10 = 205.
TEST_F(FlowLayoutTest, ChildrenFlowIntoRowsThatWrapOnlyWhenTheyMustNot) {
  // Inner width 400 - 20 = 380.
  FlowLayoutGroup* g = Group(400);
  engine::UiRect* a = Child(g, 200, 80);
  engine::UiRect* b = Child(g, 170, 120);  // 10 + 200 + 10 + 170 = 390 = inner + left: stays
  engine::UiRect* c = Child(g, 500, 60);   // wider than a row: alone, cut to the row
  engine::UiRect* d = Child(g, 50, 40);
  engine::LayoutRebuilder::ForceRebuild(g->GetRect());
  struct Case {
    engine::UiRect* child;
    engine::Rect expected;
  };
  const Case cases[] = {
      {a, {10, 5, 200, 80}},
      {b, {220, 5, 170, 120}},
      {c, {10, 5 + 120 + 10, 380, 60}},
      {d, {10, 135 + 60 + 10, 50, 40}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(&k - cases);
    const engine::Rect r = Placed(g, k.child);
    EXPECT_FLOAT_EQ(r.x, k.expected.x);
    EXPECT_FLOAT_EQ(r.y, k.expected.y);
    EXPECT_FLOAT_EQ(r.width, k.expected.width);
    EXPECT_FLOAT_EQ(r.height, k.expected.height);
  }
  // The last row's top, its height and the bottom padding: 252, the same value the layout system
  // reads as the group's preferred height below.
  EXPECT_FLOAT_EQ(g->GetLayoutHeight(), 205 + 40 + 7);
  EXPECT_FLOAT_EQ(engine::layout::PreferredSize(*g->GetRect(), engine::Axis::Vertical), 252);

  // Without control of the children's sizes they keep their own, yet rows use preferred heights.
  g->controlChildWidth = g->controlChildHeight = false;
  // The first rebuild made this child 200 by 80, so its own size is put back by hand to see that
  // the next rebuild leaves it alone.
  a->SetExtraSize({33, 33});
  engine::LayoutRebuilder::ForceRebuild(g->GetRect());
  EXPECT_FLOAT_EQ(Placed(g, a).width, 33);
  // The second row still starts at 135, since the first row goes on counting the preferred height
  // of 120.
  EXPECT_FLOAT_EQ(Placed(g, c).y, 135);
}

TEST_F(FlowLayoutTest, AGroupNoWiderThanItsPaddingsIsOnlyItsPaddingsTallAndPlacesNothing) {
  // 20 - 12 - 8 leaves an inner width of exactly 0, the edge at which the walk gives up; the
  // height is then 5 + 7 = 12.
  FlowLayoutGroup* g = Group(20, 12, 8, 5, 7);
  engine::UiRect* a = Child(g, 100, 80);
  a->SetAnchoredPosition({3, 4});
  engine::LayoutRebuilder::ForceRebuild(g->GetRect());
  EXPECT_FLOAT_EQ(g->GetLayoutHeight(), 12);
  EXPECT_EQ(a->AnchoredPosition(), (engine::Vec2{3, 4}));
  // Being placed would have changed the size to the preferred 100 by 80, so both position and size
  // show that the child was not touched.
  EXPECT_EQ(a->Size(), (engine::Vec2{33, 33}));
}

TEST_F(FlowLayoutTest, ASlotIsAsWideAsItsTextWithinTheRowAndWrapsWhenWider) {
  FlowLayoutGroup* g = Group(500);  // inner 480
  auto slotTemplate = engine::Assets::Load<engine::Template>("Templates/Quiz/Slot");
  ASSERT_TRUE(slotTemplate);
  engine::Entity* slotObject = engine::Instantiate(slotTemplate, &g->GetEntity());
  auto* slot = slotObject->GetComponent<WordSlot>();
  auto* element = slotObject->GetComponent<engine::LayoutElement>();
  auto* sizer = slotObject->GetComponent<SlotSizer>();
  struct Case {
    std::string text;
    bool wraps;
  };
  const Case cases[] = {{"так", false},
                        {"дуже-дуже довге слово, що не вміщується в один рядок клітинки", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    slot->label->SetText(c.text);
    slot->RecalcSlotSizeForFlowLayout();
    // Updates the label's own layout, so that the measurements read below belong to the new text.
    slot->label->ForceLayout();
    if (!c.wraps) {
      // Guards the expected 200: that is the slot's smallest width only while the text is this
      // narrow, so a change of font should fail here and not in the line below.
      ASSERT_LT(slot->label->PreferredWidth(), 168);
      EXPECT_FLOAT_EQ(element->preferredWidth, 200);
      EXPECT_FLOAT_EQ(element->preferredHeight, 80);
    } else {
      EXPECT_FLOAT_EQ(element->preferredWidth, 480);
      EXPECT_TRUE(slot->label->wrap);
      // Measured at the width left for text, the row's 480 less the slot's side padding, since the
      // number of lines depends on it.
      const float wrapped = slot->label->PreferredHeightFor(480 - sizer->paddingX);
      EXPECT_GT(wrapped, 60);  // two lines at least
      // A wrapped height above 60 plus 20 is above 80, so the second term wins and the slot has
      // really grown taller than its minimum.
      EXPECT_FLOAT_EQ(element->preferredHeight, std::max(80.0f, wrapped + 20));
    }
    // The flow took the new size at once.
    EXPECT_FLOAT_EQ(slotObject->GetComponent<engine::UiRect>()->Size().x, element->preferredWidth);
  }
}

// ---- the mistake row and the rule popup ----

class ReviewPiecesTest : public QuizTest {
 protected:
  void SetUp() override {
    QuizTest::SetUp();
    MakeQuiz();
    quiz->quizCanvas->SetActive(true);  // the popup lives on the quiz screen
    row = engine::Instantiate(engine::Assets::Load<engine::Template>("Fixtures/MistakeRow"), canvasEntity);
    item = row->GetComponent<MistakeItemUI>();
    popup = quiz->rulePopup.Get();
  }
  std::string Text(const char* child) const {
    return row->FindChild(child)->GetComponent<engine::Label>()->Text();
  }
  engine::Entity* Help() const { return row->FindChild("Help"); }
  // The popup component sits on the parent of this object, so hiding the picture panel does not
  // switch the component itself off.
  engine::Entity* PopupRoot() const { return popup->GetEntity().FindChild("Popup"); }
  engine::Entity* Content() const { return PopupRoot()->FindChild("Content"); }

  engine::Entity* row = nullptr;
  MistakeItemUI* item = nullptr;
  RulePopupUI* popup = nullptr;
};

// One row is filled again and again, so each call must replace the earlier texts. Only an empty
// answer list gives the wording for nothing chosen; a list holding an unfilled slot's "_" is
// printed as it is.
TEST_F(ReviewPiecesTest, ARowShowsTheQuestionBothAnswerListsAndTheExplanation) {
  QuestionData q;
  q.questionText = "Оберіть a і b.";
  q.correctAnswers = {"a", "b"};
  q.explanation = "Бо так.";
  struct Case {
    std::vector<std::string> user;
    std::string line;
  };
  const Case cases[] = {{{}, "Твої відповіді: (нічого не обрано)"},
                        {{"a", "_"}, "Твої відповіді: a, _"},
                        {{"c"}, "Твої відповіді: c"}};
  for (const Case& c : cases) {
    item->SetData(q, c.user);
    EXPECT_EQ(Text("User"), c.line);
  }
  EXPECT_EQ(Text("Question"), "Оберіть a і b.");
  EXPECT_EQ(Text("Right"), "Правильні відповіді: a, b");
  EXPECT_EQ(Text("Why"), "Бо так.");
  q.correctAnswers.clear();
  item->SetData(q, {});
  EXPECT_EQ(Text("Right"), "Правильні відповіді: ");
  // No picture was ever given, so SetData alone must leave the button hidden while its caption is
  // already set.
  EXPECT_FALSE(Help()->ActiveSelf());
  EXPECT_EQ(Help()->FindChild("Caption")->GetComponent<engine::Label>()->Text(), "Натисни тут");
}

TEST_F(ReviewPiecesTest, TheHelpButtonShowsWithAPictureAndOpensItInThePopup) {
  auto picture = Pic("Rules/stress");
  // Without a popup of its own or from the caller, the row says so.
  item->SetHelpSprite(picture, nullptr);
  EXPECT_TRUE(Help()->ActiveSelf());
  Help()->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(log->Count(engine::LogLevel::Warning, "[MistakeItemUI] rulePopup == null"), 1);

  item->SetHelpSprite(picture, popup);
  // The null override must not wipe the popup set in the call before; if it did, the press below
  // would log the warning again and open nothing.
  item->SetHelpSprite(picture, nullptr);  // keeps the popup it was given
  Help()->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(PopupRoot()->ActiveSelf());
  ASSERT_EQ(Content()->Children().size(), 1u);
  EXPECT_EQ(Content()->Children()[0]->GetComponent<engine::Image>()->GetPicture(), picture);

  item->ClearHelpSprite();
  EXPECT_FALSE(Help()->ActiveSelf());
  EXPECT_EQ(Help()->FindChild("Caption")->GetComponent<engine::Label>()->Text(), "Натисни тут");
  // Called directly, because the button is hidden by now. The popup is still set, so the call gets
  // past the first check and stops at the missing picture.
  item->OpenRulePopup();
  EXPECT_EQ(log->Count(engine::LogLevel::Warning, "[MistakeItemUI] popupSprite == null"), 1);
}

// Follows the number of children under Content, because each shown picture is an object of its own
// there and old ones would otherwise pile up beneath the new one.
TEST_F(ReviewPiecesTest, ThePopupHoldsOnlyItsLatestPictureAndHidingClearsIt) {
  auto first = Pic("Rules/stress");
  auto second = Pic("Rules/doubling");
  popup->ShowSprite(first);
  popup->ShowSprite(second);
  // The first picture's object is gone only after a frame, so the children are counted after it.
  Frame();
  auto children = Content()->Children();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0]->GetComponent<engine::Image>()->GetPicture(), second);

  // A null picture is refused with a warning and changes nothing: the popup stays open with the
  // picture it had.
  popup->ShowSprite(nullptr);
  EXPECT_EQ(log->Count(engine::LogLevel::Warning, "[RulePopupUI] ShowSprite called with null sprite."), 1);
  EXPECT_TRUE(PopupRoot()->ActiveSelf());
  EXPECT_EQ(Content()->Children().size(), 1u);

  popup->GetEntity().FindChild("Popup")->FindChild("Close")->GetComponent<engine::Button>()->Press();
  EXPECT_FALSE(PopupRoot()->ActiveSelf());
  Frame();
  EXPECT_TRUE(Content()->Children().empty());
  // Hiding a hidden popup takes stray children with it.
  MakeRect("Stray", Content(), {0, 0}, {5, 5});
  // Already hidden here, so this shows that Hide clears the content without first asking whether
  // the popup is open.
  popup->Hide();
  Frame();
  EXPECT_TRUE(Content()->Children().empty());
}

// ---- hints, the reference popup and its links ----

class HintsTest : public QuizTest {
 protected:
  void SetUp() override {
    QuizTest::SetUp();
    panelObject = MakeRect("Hints", canvasEntity, {0, 0}, {800, 600});
    // Kept inactive while the fields are filled. OnCreate adds the listeners and draws the first
    // page, so it has to run after them, when the object is activated at the end.
    panelObject->SetActive(false);
    hints = panelObject->AddComponent<HintsPanelUI>();
    // A child of the outer object and not of the page panel, so it stays visible and can be
    // pressed while the panel is hidden.
    hints->hintsButton = MakeButton("Hints Button", panelObject, {-300, -250});
    dim = MakeRect("Pages", panelObject, {0, 50}, {400, 300});
    dim->AddComponent<engine::Image>();
    hints->dimRect = dim->GetComponent<engine::UiRect>();
    hints->hintImage = MakeRect("Page", dim, {0, 30}, {300, 200})->AddComponent<engine::Image>();
    hints->prevButton = MakeButton("Prev", dim, {-120, -110});
    hints->nextButton = MakeButton("Next", dim, {120, -110});
    hints->counterText = MakeRect("Counter", dim, {0, -110}, {80, 40})->AddComponent<engine::Label>();
    for (const char* page : {"Sprites/Quiz/hint_answer", "Sprites/Quiz/hint_stress", "Sprites/Quiz/hint_spelling"})
      hints->pages.push_back(Pic(page));
    panelObject->SetActive(true);
  }
  engine::Button* MakeButton(const char* name, engine::Entity* parent, engine::Vec2 at) {
    engine::Entity* e = MakeRect(name, parent, at, {100, 50});
    e->AddComponent<engine::Image>();
    return e->AddComponent<engine::Button>();
  }
  std::string Counter() const { return hints->counterText->Text(); }

  engine::Entity* panelObject = nullptr;
  engine::Entity* dim = nullptr;
  HintsPanelUI* hints = nullptr;
};

// Takes one panel through closed, first page, last page and closed again, calling both the methods
// and the buttons. Next and Prev must do nothing at the ends and while closed, and the arrows must
// show which ends have been reached.
TEST_F(HintsTest, PagesTurnWithinTheirBoundsAndTheCounterFollows) {
  EXPECT_FALSE(dim->ActiveSelf());
  hints->Next();  // closed: nothing
  EXPECT_EQ(hints->PageIndex(), 0);
  hints->Open();
  EXPECT_TRUE(hints->IsOpen());
  EXPECT_EQ(Counter(), "1/3");
  EXPECT_EQ(hints->hintImage->GetPicture(), hints->pages[0]);
  EXPECT_FALSE(hints->prevButton->Interactable());
  EXPECT_TRUE(hints->nextButton->Interactable());
  hints->Prev();
  EXPECT_EQ(Counter(), "1/3");
  hints->nextButton->Press();
  hints->nextButton->Press();
  EXPECT_EQ(Counter(), "3/3");
  EXPECT_FALSE(hints->nextButton->Interactable());
  hints->Next();
  EXPECT_EQ(hints->PageIndex(), 2);
  hints->Close();
  // Page 2 has a page before it, so only the closed state can be what stops this call.
  hints->Prev();
  EXPECT_EQ(hints->PageIndex(), 2);

  hints->Open();  // reset to the first page
  EXPECT_EQ(Counter(), "1/3");
  hints->Next();
  hints->Next();
  hints->Close();
  hints->resetToFirstOnOpen = false;
  // With the reset off the panel reopens on the page it was left at, index 2, shown as 3 of 3.
  hints->Open();
  EXPECT_EQ(Counter(), "3/3");
  hints->Close();
  hints->pages.pop_back();
  // The stored index 2 is now past the end of two pages, so opening pulls it back to 1.
  hints->Open();
  EXPECT_EQ(Counter(), "2/2");

  hints->pages.clear();
  hints->Close();
  // Without pages the panel still opens, with no picture, both arrows off and an empty counter.
  hints->Open();
  EXPECT_TRUE(hints->IsOpen());
  EXPECT_FALSE(hints->hintImage->Enabled());
  EXPECT_EQ(hints->hintImage->GetPicture(), nullptr);
  EXPECT_FALSE(hints->prevButton->Interactable());
  EXPECT_FALSE(hints->nextButton->Interactable());
  EXPECT_EQ(Counter(), "");
  hints->Close();
  EXPECT_FALSE(hints->IsOpen());
}

// Each Tap is a press and a release, so it tests both ways the panel can close: the polled press
// in OnFrame and the button's click.
TEST_F(HintsTest, APressOutsideThePanelAndItsButtonClosesIt) {
  engine::Canvas::UpdateAll();
  const auto button = CentreOf(&hints->hintsButton->GetEntity());
  Tap(button);  // opens; its own press does not close it again
  EXPECT_TRUE(hints->IsOpen());
  Tap(CentreOf(&hints->nextButton->GetEntity()));  // on a child of the panel
  EXPECT_TRUE(hints->IsOpen());
  EXPECT_EQ(Counter(), "2/3");
  Tap(CentreOf(dim));
  EXPECT_TRUE(hints->IsOpen());
  // The press must be ignored as an outside press. If it closed the panel, the click would open it
  // again and the check below would fail.
  Tap(button);  // closes through its click
  EXPECT_FALSE(hints->IsOpen());
  Tap(button);
  EXPECT_TRUE(hints->IsOpen());
  Tap(Screen({350, 270}));  // the world
  EXPECT_FALSE(hints->IsOpen());

  // Without an event system every press counts as outside.
  hints->Open();
  // With nothing to cast rays, even a press in the middle of the panel cannot be recognised as
  // being on it.
  runtime().DestroyImmediate(&events->GetEntity());
  Down(CentreOf(dim));
  EXPECT_FALSE(hints->IsOpen());
  // Lets the pointer go, so it is not left pressed after the test.
  Up(CentreOf(dim));
}

// Fault: with a mouse and a touchscreen both present the mouse press was tested at the touch.
TEST_F(HintsTest, AMousePressIsTestedWhereTheMouseIsNotWhereATouchRests) {
  engine::Canvas::UpdateAll();
  hints->Open();
  Down(Screen({350, 270}), 0);  // a finger resting outside the panel
  Frame();
  EXPECT_FALSE(hints->IsOpen());  // its own press closed it
  // The finger is still down from before, but its press did not begin in this frame, so it does
  // not close the reopened panel.
  hints->Open();
  // If the resting finger's place were tested instead, this press would count as outside and close
  // the panel before the page could turn.
  Tap(CentreOf(&hints->nextButton->GetEntity()));  // the mouse, on the panel
  EXPECT_TRUE(hints->IsOpen());
  EXPECT_EQ(Counter(), "2/3");
  // Ends the touch that was held through the whole test.
  Up(Screen({350, 270}), 0);
}

TEST_F(HintsTest, ALinkOpensItsPictureInTheScenesOnlyReferencePopup) {
  auto makePopup = [&](const char* name) {
    engine::Entity* holder = MakeRect(name, canvasEntity, {0, 0}, {800, 600});
    // Inactive until the root, the image and the scroll view are assigned, so the popup starts
    // with all its parts in place.
    holder->SetActive(false);
    auto* p = holder->AddComponent<ReferenceImagePopupUI>();
    p->root = MakeRect("Root", holder, {0, 0}, {800, 600});
    engine::Entity* scroll = MakeRect("Scroll", p->root.Get(), {0, 0}, {500, 300});
    engine::Entity* viewport = MakeRect("Viewport", scroll, {0, 0}, {500, 300});
    engine::Entity* content = MakeRect("Content", viewport, {0, 0}, {500, 300});
    // Starts at 10 by 10, so the later comparison with the picture's native size can only hold if
    // opening resized it.
    p->referenceImage = MakeRect("Picture", content, {0, 0}, {10, 10})->AddComponent<engine::Image>();
    auto* view = scroll->AddComponent<engine::ScrollView>();
    view->content = content->GetComponent<engine::UiRect>();
    view->viewport = viewport->GetComponent<engine::UiRect>();
    p->scrollRect = view;
    holder->SetActive(true);
    return p;
  };
  ReferenceImagePopupUI* first = makePopup("Popup 1");
  EXPECT_FALSE(first->root->ActiveSelf());
  makePopup("Popup 2");
  // Gives the second popup a frame to remove itself before the remaining ones are counted.
  Frame();
  EXPECT_EQ(ReferenceImagePopupUI::Instance(), first);
  EXPECT_EQ(runtime().FindAll<ReferenceImagePopupUI>(true).size(), 1u);

  auto linkLabel = [&](const char* name, float y, const char* markup) {
    engine::Entity* text = MakeRect(name, canvasEntity, {0, y}, {700, 60});
    auto* label = text->AddComponent<engine::Label>();
    // Puts the text against the label's left edge. The label is 700 wide and centred, so that edge
    // is at -350, and the taps land 12 units inside it, on the link.
    label->alignment = engine::Alignment::MiddleLeft;
    label->SetText(markup);
    auto* opener = text->AddComponent<TMPLinkOpener>();
    opener->stressStory21 = Pic("Sprites/Quiz/stress_story_21");
    opener->stressStory20 = Pic("Sprites/Quiz/stress_story_20");
    return opener;
  };
  TMPLinkOpener* opener = linkLabel("Hint", -200, "<link=\"stress_story_21\"><u>історію</u></link> далі");
  linkLabel("Other", -260, "<link=\"other\">інше</link> далі");
  engine::Canvas::UpdateAll();
  // Just inside the left end of each label: its link's first letter.
  auto linkPoint = [&](int index) { return Screen({-350 + 12, index == 0 ? -200.0f : -260.0f}); };
  // Tried while the popup is still closed, so opening it for the wrong id would be seen.
  Tap(linkPoint(1));  // an id no picture answers
  EXPECT_FALSE(first->root->ActiveSelf());
  Tap(linkPoint(0));
  EXPECT_TRUE(first->root->ActiveSelf());
  EXPECT_EQ(first->referenceImage->GetPicture(), opener->stressStory21);
  EXPECT_EQ(first->referenceImage->GetComponent<engine::UiRect>()->Size(),
            first->referenceImage->NativeSize());
  EXPECT_FLOAT_EQ(first->scrollRect->VerticalNormalizedPosition(), 1);
  first->Hide();
  EXPECT_FALSE(first->root->ActiveSelf());
}

}  // namespace

namespace {

// ---- the lamp as the quizzes see it ----

class LampTest : public QuizTest {};

// The failing cases come first and use the same lamp as the working one, so a failed tap must
// leave nothing behind that stops a later one. Each failure logs exactly one error and must have
// no other effect: no analytics, no sound and no current lamp on the quiz.
TEST_F(LampTest, ATapStartsTheQuizOrSaysWhyItCannot) {
  WriteNumberedQuiz("five", 5);
  MakeQuiz();
  engine::Entity* lampObject = Make("Lamp A");
  auto* lamp = lampObject->AddComponent<LampQuizTrigger>();
  auto* other = Make("Other")->AddComponent<NotAPanel>();
  struct Case {
    engine::Component* runner;
    std::string file;
    std::string error;
  };
  // In the first two cases the file name is good and only the runner is missing or of the wrong
  // kind; in the third the runner is good and only the name is empty. Each error therefore has a
  // single cause.
  const Case cases[] = {
      {nullptr, "five", "[LampQuizTrigger] quizControllerBehaviour не реалізує IQuizRunner на Lamp A"},
      {other, "five", "[LampQuizTrigger] quizControllerBehaviour не реалізує IQuizRunner на Lamp A"},
      {quiz, "", "[LampQuizTrigger] Не заповнено quizFileName на Lamp A"},
  };
  for (const Case& c : cases) {
    log->Clear();
    engine::Audio::ClearPlayed();
    lamp->quizControllerBehaviour = c.runner;
    lamp->quizFileName = c.file;
    lamp->OnTap();
    EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
    EXPECT_TRUE(Analytics().empty());
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(quiz->CurrentLamp(), nullptr);
  }
  // Drops the last failure's log, so the lines read below come from the successful tap alone.
  log->Clear();
  lamp->quizControllerBehaviour = quiz;
  lamp->quizFileName = "five";
  lamp->OnTap();
  EXPECT_EQ(quiz->CurrentLamp(), lamp);
  EXPECT_TRUE(quiz->IsRunning());
  ASSERT_FALSE(Heard().empty());
  EXPECT_EQ(Heard()[0], "Sounds/quiz_open");
  const auto lines = Analytics();
  // The two lines are read by index next, so the test stops here if there are fewer.
  ASSERT_GE(lines.size(), 2u);
  // An empty lampId: the lamp's own lines use its object's name, the quiz's the raw id.
  EXPECT_EQ(lines[0], "[Analytics] lamp_open | scene=, lamp_id=Lamp A, quiz_file=five, quiz_type=Practice");
  EXPECT_EQ(lines[1].rfind("[Analytics] quiz_start | scene=, quiz_file=five, lamp_id=, ", 0), 0u) << lines[1];
}

}  // namespace
