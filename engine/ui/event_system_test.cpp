/*
 * Pins down which objects receive pointer events and in what order. Small handler components
 * append "Name:event" to the shared list gEvents; each test builds a scene, clears the list, plays
 * pointer input through the fixture and compares the log. The comparisons are mostly of the entire
 * sequence, so an extra or misplaced event fails as surely as a lacking one.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/testing/ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

// Shared by the whole file and not reset by the fixture, so each test clears it just before the
// input it wants to judge.
std::vector<std::string> gEvents;

void Note(const Component& c, const char* what) {
  gEvents.push_back(c.GetEntity().Name() + ":" + what);
}

class Pressable : public Component,
                  public PointerDownHandler,
                  public PointerUpHandler,
                  public PointerClickHandler {
 public:
  void OnPointerDown(PointerEvent&) override { Note(*this, "down"); }
  void OnPointerUp(PointerEvent&) override { Note(*this, "up"); }
  void OnPointerClick(PointerEvent&) override { Note(*this, "click"); }
};

class Hoverable : public Component, public PointerEnterHandler, public PointerExitHandler {
 public:
  void OnPointerEnter(PointerEvent&) override { Note(*this, "enter"); }
  void OnPointerExit(PointerEvent&) override { Note(*this, "exit"); }
};

class Draggable : public Component,
                  public BeginDragHandler,
                  public DragHandler,
                  public EndDragHandler {
 public:
  void OnBeginDrag(PointerEvent&) override { Note(*this, "begin"); }
  void OnDrag(PointerEvent& e) override {
    Note(*this, "drag");
    // Copied out because the event is the system's own record, rewritten as the pointer moves on.
    lastDelta = e.delta;
  }
  void OnEndDrag(PointerEvent&) override { Note(*this, "end"); }
  Vec2 lastDelta;
};

class DropTarget : public Component, public DropHandler {
 public:
  // Lets the target deactivate the dragged entity inside OnDrop, which runs before the end-drag
  // call.
  bool hideDragged = false;
  void OnDrop(PointerEvent& e) override {
    Note(*this, "drop");
    dropped = e.drag.Get();
    if (hideDragged && dropped) dropped->SetActive(false);
  }
  Entity* dropped = nullptr;
};

class EventOrder : public UiTest {
 protected:
  Entity* Box(const char* name, Vec2 centre, Entity* parent = nullptr) {
    // The Image added below gives the pointer something to hit; the handlers are added by each
    // test.
    Entity* e = MakeRect(name, parent, centre, {100, 100});
    e->AddComponent<Image>();
    return e;
  }
};

TEST_F(EventOrder, PressDragAndReleaseOverDifferentHandlers) {
  // A and B pressable, D draggable (and pressable), T a drop target whose child L has no
  // handler, S a draggable panel holding the pressable P.
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    std::vector<std::string> events;
  };
  // Drags are played in four steps and each yields one drag event. The begin event comes right
  // before the first of them, so the first step alone must pass the threshold.
  const Case cases[] = {
      {"tap", "A", "A", {"A:down", "A:up", "A:click"}},
      {"released elsewhere: no click", "A", "B", {"A:down", "A:up"}},
      {"a drag from a pressable drag handler",
       "D",
       "T",
       {"D:down", "D:begin", "D:drag", "D:drag", "D:drag", "D:drag", "D:up", "T:drop", "D:end"}},
      {"a drop on a child reaches the target's handler",
       "D",
       "L",
       {"D:down", "D:begin", "D:drag", "D:drag", "D:drag", "D:drag", "D:up", "T:drop", "D:end"}},
      {"a drag taken by an ancestor ends the press: no click",
       "P",
       "P2",
       {"P:down", "S:begin", "P:up", "S:drag", "S:drag", "S:drag", "S:drag", "S:end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is rebuilt by hand because all cases share one test body; otherwise entities and
    // pointer state would carry over from case to case.
    TearDown();
    SetUp();
    Box("A", {-300, 200})->AddComponent<Pressable>();
    Box("B", {-150, 200})->AddComponent<Pressable>();
    Entity* d = Box("D", {0, 200});
    d->AddComponent<Pressable>();
    d->AddComponent<Draggable>();
    Entity* t = Box("T", {200, 0});
    t->AddComponent<DropTarget>();
    // L lies on top of T and takes the hit, but has no drop handler, so the drop has to climb to
    // T.
    Entity* l = MakeRect("L", t, {0, 0}, {50, 50});
    l->AddComponent<Image>();
    Entity* s = Box("S", {0, -180});
    // Widened so that P and P2 both lie inside it. P has no drag handler of its own, so a drag
    // begun on P belongs to S.
    s->GetComponent<UiRect>()->SetExtraSize({400, 200});
    s->AddComponent<Draggable>();
    Entity* p = MakeRect("P", s, {-100, 0}, {80, 80});
    p->AddComponent<Image>();
    p->AddComponent<Pressable>();
    // P2 has an image but no handlers: a place inside S, away from P, to let go over.
    Entity* p2 = MakeRect("P2", s, {100, 0}, {80, 80});
    p2->AddComponent<Image>();
    Frame();
    auto at = [&](const char* name) { return CentreOf(Runtime::Get().FindEntity(name)); };
    // Cleared after the frame, so that nothing logged while the scene was set up counts.
    gEvents.clear();
    if (std::string(c.from) == c.to) {
      Tap(at(c.from));
    } else {
      Drag(at(c.from), at(c.to), 4);
    }
    EXPECT_EQ(gEvents, c.events);
  }
}

TEST_F(EventOrder, SmallMovesStayAClickAndDragDeltasPointUp) {
  Entity* d = Box("D", {0, 0});
  d->AddComponent<Pressable>();
  auto* drag = d->AddComponent<Draggable>();
  Frame();
  ScreenPoint c = CentreOf(d);
  gEvents.clear();
  // The whole move is 6 pixels, and 36 is below 100, so no drag begins and the release still
  // counts as a click.
  Drag(c, {c.x + 6, c.y}, 2);  // under the 10-pixel threshold
  EXPECT_EQ(gEvents, (std::vector<std::string>{"D:down", "D:up", "D:click"}));

  gEvents.clear();
  Down(c);
  // A single move of 30 pixels passes the threshold, so begin and the first drag fall in the same
  // frame. Screen y drops by 30, which the handler sees as +30.
  MoveTo({c.x, c.y - 30});  // up the screen
  EXPECT_EQ(gEvents, (std::vector<std::string>{"D:down", "D:begin", "D:drag"}));
  EXPECT_EQ(drag->lastDelta, Vec2(0, 30));
  Up({c.x, c.y - 30});
}

TEST_F(EventOrder, ADraggedObjectHiddenByTheDropGetsNoEndDrag) {
  Entity* d = Box("D", {-200, 0});
  d->AddComponent<Draggable>();
  d->AddComponent<CanvasGroup>()->blocksRaycasts = false;  // the pointer sees what lies below
  Entity* t = Box("T", {200, 0});
  auto* target = t->AddComponent<DropTarget>();
  target->hideDragged = true;
  Frame();
  gEvents.clear();
  // Raycasts pass through D, but its drag handler still came from the press on it.
  d->GetComponent<CanvasGroup>()->blocksRaycasts = true;
  // D must be hit at this moment, because the press is what records it as the drag handler.
  Down(CentreOf(d));
  // From here on rays pass through D; the drag goes on because its handler was stored at the
  // press.
  d->GetComponent<CanvasGroup>()->blocksRaycasts = false;
  MoveTo(CentreOf(t));
  Up(CentreOf(t));
  // D is inactive once the drop returns and Send skips inactive entities, hence no "D:end". D has
  // no down or up handler, so those are absent too.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"D:begin", "D:drag", "T:drop"}));
  EXPECT_EQ(target->dropped, d);
}

TEST_F(EventOrder, HoverEntersAndExitsUpToTheCommonAncestor) {
  Entity* panel = Box("Panel", {0, 0});
  panel->GetComponent<UiRect>()->SetExtraSize({400, 200});
  panel->AddComponent<Hoverable>();
  Entity* a = MakeRect("A", panel, {-100, 0}, {80, 80});
  a->AddComponent<Image>();
  a->AddComponent<Hoverable>();
  Entity* b = MakeRect("B", panel, {100, 0}, {80, 80});
  b->AddComponent<Image>();
  b->AddComponent<Hoverable>();
  gEvents.clear();
  // Enter runs from the inside out, A before Panel.
  MoveTo(CentreOf(a));
  // Panel is the common ancestor of A and B, so it gets neither exit nor enter on this move.
  MoveTo(CentreOf(b));
  // A point off the panel: nothing is shared any more, so both B and Panel get their exit.
  MoveTo({5, 5});
  EXPECT_EQ(gEvents, (std::vector<std::string>{"A:enter", "Panel:enter", "A:exit", "B:enter",
                                               "B:exit", "Panel:exit"}));
}

TEST_F(EventOrder, OverTheUiByPointerIdAndTouchesApart) {
  Entity* a = Box("A", {-200, 0});
  a->AddComponent<Pressable>();
  Entity* b = Box("B", {200, 0});
  b->AddComponent<Pressable>();
  Frame();
  gEvents.clear();
  // Two fingers at once, each on its own button.
  Input::BeginFrame();
  Input::PointerDown(0, CentreOf(a), true);
  // The second finger goes down on empty screen, so its press has no target.
  Input::PointerDown(1, {400, 550}, true);
  Step();
  EXPECT_TRUE(events->IsPointerOverUi(0));
  EXPECT_FALSE(events->IsPointerOverUi(1));
  // An id that was never seen is simply not over the UI.
  EXPECT_FALSE(events->IsPointerOverUi(7));
  Input::BeginFrame();
  // Sliding onto B makes this finger count as over the UI, though it did not press there.
  Input::PointerMove(1, CentreOf(b));
  Input::PointerUp(0, CentreOf(a));
  Step();
  EXPECT_TRUE(events->IsPointerOverUi(0));  // lifted this frame, over A
  EXPECT_TRUE(events->IsPointerOverUi(1));
  Up(CentreOf(b), 1);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"A:down", "A:up", "A:click"}));  // B: not pressed on it
  // The lifted finger is no longer listed in this frame, so its record is erased.
  Frame();
  EXPECT_FALSE(events->IsPointerOverUi(0));  // gone
}

TEST_F(EventOrder, WithoutAnEventSystemNothingIsDispatched) {
  Box("A", {0, 0})->AddComponent<Pressable>();
  // Disabling takes the system out of the set that Current searches.
  events->SetEnabled(false);
  EXPECT_EQ(UiEventSystem::Current(), nullptr);
  gEvents.clear();
  Tap(Screen({0, 0}));
  EXPECT_TRUE(gEvents.empty());
  events->SetEnabled(true);
  // The same tap now logs down, up and click, which shows that the silence before came from the
  // disabled system and not from a missed target.
  Tap(Screen({0, 0}));
  EXPECT_EQ(gEvents.size(), 3u);
}

TEST_F(EventOrder, AThrowingHandlerIsLoggedAndTheRestGoOn) {
  struct Thrower : Component, PointerDownHandler {
    void OnPointerDown(PointerEvent&) override { throw std::runtime_error("broken"); }
  };
  Entity* a = Box("A", {0, 0});
  // Added ahead of Pressable on the same entity, so the test covers a handler that still has to
  // run after one has thrown.
  a->AddComponent<Thrower>();
  a->AddComponent<Pressable>();
  gEvents.clear();
  Tap(CentreOf(a));
  EXPECT_EQ(log->Count(LogLevel::Error, "[UiEventSystem] Exception in pointer handler: broken"), 1);
  // The press outlives the exception: the up and the click follow as usual.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"A:down", "A:up", "A:click"}));
}

}  // namespace
}  // namespace engine
