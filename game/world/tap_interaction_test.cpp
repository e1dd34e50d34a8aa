// Taps on the world: the filter chain in front of OnTap, touch before mouse, one tap per press.
#include "game/world/tap_interaction.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/layers.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/core/pause_service.h"
#include "game/world/interactable.h"
#include "game/world/testing/world_scene.h"

namespace {

using engine::Input;
using engine::ScreenPoint;

// Stands in for a real interactable and counts its calls, so a test can tell one tap from a
// repeated one.
class TapCounter : public engine::Component, public IInteractable {
 public:
  void OnTap() override { ++taps; }
  int taps = 0;
};

// The pointers belong to the scene last built: after a runtime reset SetUpWorld must run again
// before they are used. Without the counter, `counter` is not set.
class TapInteractionTest : public world_testing::WorldSceneTest {
 protected:
  // A camera at the origin, a 2 x 2 tappable box at (2, 1) on "Interactable", and the reader.
  void SetUpWorld(bool withCounter = true) {
    MainCamera();
    engine::RectCollider* box = Box("Lamp", {2, 1}, {2, 2}, true);
    box->GetEntity().SetLayer(engine::Layers::Index("Interactable"));
    target = &box->GetEntity();
    if (withCounter) counter = target->AddComponent<TapCounter>();
    reader = Make("Taps")->AddComponent<TapInteraction>();
    reader->interactableLayer = engine::LayerMask::Of({"Interactable"});
  }
  // A full-screen interface panel that takes raycasts.
  void Overlay() {
    engine::Entity* canvas = Make("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Entity* panel = Make("Panel", canvas);
    auto* rect = panel->AddComponent<engine::UiRect>();
    rect->SetAnchors({0, 0}, {1, 1});
    panel->AddComponent<engine::Image>();
    // Lays out the panel at once, so it covers the screen before the tap that follows.
    engine::Canvas::UpdateAll();
  }
  ScreenPoint OnTarget() const { return ScreenOf({2, 1, 0}); }
  // The box covers x 1 to 3 and y 0 to 2, so (-3, -3) is well outside it.
  ScreenPoint OffTarget() const { return ScreenOf({-3, -3, 0}); }

  engine::Entity* target = nullptr;
  TapCounter* counter = nullptr;
  TapInteraction* reader = nullptr;
};

// Each row changes one thing about a scene in which a tap works, so a wrong count points at a
// single filter. Rows that expect a tap stand beside the blocked ones, to show that the set-up
// itself does not swallow it.
TEST_F(TapInteractionTest, EachFilterOfTheChainStopsTheTapSilently) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool onTarget;
    int taps;
  };
  // The lambdas read `target` and `reader` when they are called, not when the table is built, so
  // they act on the scene made for their own case.
  const Case cases[] = {
      {"a plain hit", [] {}, true, 1},
      {"no event system at all", [] {}, true, 1},
      {"a miss", [] {}, false, 0},
      {"paused",
       [] {
         PauseService::AutoCreate();
         PauseService::Instance()->SetPaused(true);
       },
       true, 0},
      {"over the interface",
       [this] {
         Make("Events")->AddComponent<engine::UiEventSystem>();
         Overlay();
       },
       true, 0},
      {"an event system, nothing of the interface under the finger",
       [this] { Make("Events")->AddComponent<engine::UiEventSystem>(); },
       true, 1},
      {"no main camera",
       [] { engine::Camera::Main()->GetEntity().SetTag("Untagged"); }, true,
       0},
      {"an empty mask", [this] { reader->interactableLayer = {}; }, true, 0},
      {"the target on another layer",
       [this] { target->SetLayer(engine::Layers::Index("Default")); }, true,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime::Reset();
    // Clears what earlier cases logged, since the checks below expect no warnings or errors at
    // all.
    log->Clear();
    SetUpWorld();
    // The screen point is taken before arrange runs, because one case takes the main camera away.
    const ScreenPoint where = c.onTarget ? OnTarget() : OffTarget();
    c.arrange();
    Frame();
    Tap(where, 0);  // a finger, then the mouse
    Tap(where);
    // `taps` is the count for one press, and two presses are made: a hit gives 2 and a blocked
    // case 0.
    EXPECT_EQ(counter->taps, 2 * c.taps);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
  }
}

// The layer matches but the hit object has no IInteractable, so the tap must end in one warning
// with that object's name. The counter on the child shows that the search does not go down the
// tree.
TEST_F(TapInteractionTest, AHitWithoutAnInteractableNamesTheObject) {
  SetUpWorld(/*withCounter=*/false);
  // A tappable parent or child does not stand in for the hit object itself.
  Make("Child", target)->AddComponent<TapCounter>();
  Frame();
  Tap(OnTarget());
  EXPECT_EQ(log->Count(engine::LogLevel::Warning,
                       "Обʼєкт Lamp має інтерактивний шар, але немає IInteractable"),
            1);
  EXPECT_EQ(target->FindChild("Child")->GetComponent<TapCounter>()->taps, 0);
}

// The second box covers x -2.5 to -1.5 and y -1.5 to -0.5, clear of the target, so each counter
// shows which pointer was used.
TEST_F(TapInteractionTest, ATouchBeatsAMouseClickAndAHeldFingerTapsOnce) {
  SetUpWorld();
  engine::Entity* other = &Box("Other", {-2, -1}, {1, 1}, true)->GetEntity();
  other->SetLayer(engine::Layers::Index("Interactable"));
  auto* otherCounter = other->AddComponent<TapCounter>();
  Frame();

  // Both in one frame: the touch on the target wins over the mouse on the other box.
  Input::PointerDown(0, OnTarget(), true);
  Input::PointerDown(Input::kMousePointer, ScreenOf({-2, -1, 0}), false);
  Frame();
  EXPECT_EQ(counter->taps, 1);
  EXPECT_EQ(otherCounter->taps, 0);
  // The finger stays down: no further taps.
  Frame(10);
  // The press counts in the frame it begins; ten more frames with the finger down must leave the
  // count at 1.
  EXPECT_EQ(counter->taps, 1);
  Input::PointerUp(0, OnTarget());
  Input::PointerUp(Input::kMousePointer, ScreenOf({-2, -1, 0}));
  Frame();
  // Lifting both pointers is no tap either, and the mouse press that lost to the touch must not be
  // delivered late.
  EXPECT_EQ(counter->taps, 1);
  EXPECT_EQ(otherCounter->taps, 0);
}

}  // namespace
