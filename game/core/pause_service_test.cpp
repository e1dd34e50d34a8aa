/*
 * Checks the pause chain from end to end: marked panels change the registry's count, the count
 * drives the service's flag, and the overlay shows or hides its blocker to match. The fixture
 * records each raised pause state. Many tests build objects inactive, because a component added to
 * an active object is enabled before its fields can be set.
 */
#include "game/core/pause_service.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/runtime.h"
#include "engine/scene/time.h"
#include "game/core/pause_panel_marker.h"
#include "game/core/pause_panel_registry.h"
#include "game/core/testing/core_test.h"
#include "game/core/world_blocker_overlay.h"

namespace {

using core_testing::CoreTest;
using engine::LogLevel;

class PauseTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    PauseService::OnPauseChanged.Subscribe([this](bool p) { events.push_back(p); });
  }
  PauseService* StartPauseService() {
    PauseService::AutoCreate();
    return PauseService::Instance();
  }
  // The panel is inactive before the marker is added, so nothing is counted until the test
  // activates it.
  engine::Entity* Panel(const char* name) {
    engine::Entity* panel = Make(name);
    panel->SetActive(false);
    panel->AddComponent<PausePanelMarker>();
    return panel;
  }
  std::vector<bool> events;
};

TEST_F(PauseTest, TheServiceLivesAcrossLoadsAndASecondOneRemovesItself) {
  PauseService* service = StartPauseService();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->GetEntity().Name(), "[PauseService]");
  EXPECT_TRUE(service->GetEntity().SurvivesLoads());
  EXPECT_FALSE(service->IsPaused());
  engine::Entity* other = Make("Other");
  other->AddComponent<PauseService>();
  // The newcomer takes its whole entity with it, not just the component, and the first service
  // stays the instance.
  EXPECT_FALSE(other->IsAlive());
  EXPECT_EQ(PauseService::Instance(), service);
}

TEST_F(PauseTest, OnlyAChangeRaisesAndTheLastCallWins) {
  PauseService* service = StartPauseService();
  // The service starts unpaused, so this call changes nothing and leaves no event in the list.
  service->SetPaused(false);
  service->SetPaused(true);
  service->SetPaused(true);
  PausePanelRegistry::RegisterOpen();  // a panel opens: still paused, no event
  service->SetPaused(false);           // no owners kept: this lifts it anyway
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  EXPECT_FALSE(service->IsPaused());
  EXPECT_EQ(engine::Time::Scale(), 1.0f);  // pausing leaves game time running
}

TEST_F(PauseTest, MarkedPanelsPauseWhileAnyIsShown) {
  PauseService* service = StartPauseService();
  engine::Entity* a = Panel("A");
  engine::Entity* b = Panel("B");
  struct Move {
    engine::Entity* panel;
    bool show;
    bool paused;
  };
  // The open count runs 1, 2, 1, 0. Hiding A leaves B shown, so the pause lifts only at the last
  // move, and the four moves raise just two events.
  const Move moves[] = {{a, true, true}, {b, true, true}, {a, false, true}, {b, false, false}};
  for (const Move& m : moves) {
    m.panel->SetActive(m.show);
    EXPECT_EQ(service->IsPaused(), m.paused);
  }
  EXPECT_EQ(events, (std::vector<bool>{true, false}));

  // If the count fell to -1 here, the next shown panel would only bring it back to 0 and would not
  // pause the game.
  PausePanelRegistry::RegisterClose();  // none open: stays at zero, nothing raised
  EXPECT_EQ(PausePanelRegistry::OpenCount(), 0);
  EXPECT_EQ(events.size(), 2u);

  // A shown panel that is destroyed counts itself down.
  a->SetActive(true);
  engine::Destroy(a);
  Step(1);
  EXPECT_EQ(PausePanelRegistry::OpenCount(), 0);
  EXPECT_FALSE(service->IsPaused());
}

TEST_F(PauseTest, WithoutAServiceTheCountIsKeptAndTakesEffectAtTheNextRegister) {
  engine::Entity* a = Panel("A");
  a->SetActive(true);
  EXPECT_EQ(PausePanelRegistry::OpenCount(), 1);
  PauseService* service = StartPauseService();
  // A is already counted, but creating the service does not read the count.
  EXPECT_FALSE(service->IsPaused());
  // Raises the count to 2 and passes it on to the service. The close below brings it to 1, which
  // is A alone, and hiding A brings it to 0.
  PausePanelRegistry::RegisterOpen();
  EXPECT_TRUE(service->IsPaused());
  PausePanelRegistry::RegisterClose();
  EXPECT_TRUE(service->IsPaused());  // A is still shown
  a->SetActive(false);
  EXPECT_FALSE(service->IsPaused());
}

TEST_F(PauseTest, FreezingTimeRestoresTheScaleItFound) {
  PauseService* service = StartPauseService();
  service->freezeTimeScale = true;
  struct Case {
    float before, restored;
  };
  // A scale of 0.5 comes back as found. A scale of 0 found before the pause comes back as 1, so
  // that unpausing always lets time run.
  for (Case c : {Case{0.5f, 0.5f}, Case{0.0f, 1.0f}}) {
    engine::Time::SetScale(c.before);
    service->SetPaused(true);
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    service->SetPaused(false);
    EXPECT_EQ(engine::Time::Scale(), c.restored);
  }
}

class BlockerTest : public PauseTest {};

TEST_F(BlockerTest, TheBlockerFollowsThePauseFromTheMomentTheOverlayIsEnabled) {
  PauseService* service = StartPauseService();
  service->SetPaused(true);
  engine::Entity* blocker = Make("Blocker");
  blocker->SetActive(false);
  engine::Entity* holder = Make("Overlay");
  holder->SetActive(false);
  // The blocker is set while the holder is inactive, so the overlay already has it when it is
  // enabled on the next line.
  holder->AddComponent<WorldBlockerOverlay>()->worldBlocker = blocker;
  holder->SetActive(true);
  EXPECT_TRUE(blocker->ActiveSelf());  // shown at once: the game was already paused
  service->SetPaused(false);
  EXPECT_FALSE(blocker->ActiveSelf());
  holder->SetActive(false);  // disabled: no longer listens
  service->SetPaused(true);
  // The blocker stays as it was left while the service itself is paused, so the overlay really has
  // stopped listening.
  EXPECT_FALSE(blocker->ActiveSelf());
}

TEST_F(BlockerTest, WithoutAServiceTheBlockerIsHidden) {
  engine::Entity* blocker = Make("Blocker");
  Make("Overlay")->AddComponent<WorldBlockerOverlay>()->worldBlocker = blocker;
  // Added to an active object, the overlay was enabled before the field was set; enable again.
  auto* overlay = runtime().FindFirst<WorldBlockerOverlay>();
  // Switching the component off and on runs its enabling again, this time with the blocker set.
  overlay->SetEnabled(false);
  overlay->SetEnabled(true);
  EXPECT_FALSE(blocker->ActiveSelf());
}

TEST_F(BlockerTest, NoBlockerSetDoesNothing) {
  PauseService* service = StartPauseService();
  engine::Entity* holder = Make("Overlay");
  holder->AddComponent<WorldBlockerOverlay>();
  service->SetPaused(true);
  service->SetPaused(false);
  EXPECT_TRUE(holder->ActiveSelf());
  // An overlay without a blocker passes both pause changes without a warning or an error.
  EXPECT_EQ(log->Count(LogLevel::Warning) + log->Count(LogLevel::Error), 0);
}

// A blocker that is the overlay's own object or above it is still hidden as the pause
// demands (which switches the overlay off with it), but the scene's author is told why.
TEST_F(BlockerTest, ABlockerThatHoldsTheOverlayIsReportedAtEnable) {
  StartPauseService();
  enum class Where { OwnObject, Parent, Child };
  struct Case {
    const char* name;
    Where where;
    int warnings;
  };
  for (const Case& c : {Case{"own object", Where::OwnObject, 1}, Case{"parent", Where::Parent, 1},
                        Case{"child", Where::Child, 0}}) {
    SCOPED_TRACE(c.name);
    engine::Entity* parent = Make("Parent");
    engine::Entity* holder = Make("Overlay", parent);
    engine::Entity* child = Make("Child", holder);
    // Keeps the overlay from being enabled until its blocker is chosen, since the check under test
    // happens at that moment.
    holder->SetActive(false);
    auto* overlay = holder->AddComponent<WorldBlockerOverlay>();
    engine::Entity* blocker =
        c.where == Where::OwnObject ? holder : c.where == Where::Parent ? parent : child;
    overlay->worldBlocker = blocker;
    // Clears the log so that each case counts only its own warnings.
    log->Clear();
    holder->SetActive(true);
    EXPECT_EQ(log->Count(LogLevel::Warning, "[WorldBlockerOverlay]"), c.warnings);
    EXPECT_FALSE(blocker->ActiveSelf());  // running: hidden, as for any blocker
  }
}

}  // namespace
