// Window events as the desktop backend receives them, queued by hand.
#include "app/run/platform_events.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/platform/input.h"
#include "engine/scene/runtime.h"
#include "engine/scene/testing/engine_test.h"

namespace app {
namespace {

class PauseProbe : public engine::Component {
 public:
  // Must be set before the first pause event, as the handler writes through it unchecked. Probes
  // share one list, which therefore records the order between entities too.
  std::vector<std::string>* heard = nullptr;
  void OnApplicationPause(bool paused) override {
    heard->push_back(GetEntity().Name() + (paused ? ":paused" : ":resumed"));
  }
};

class PlatformEventsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The event subsystem alone is enough to queue and poll events; no window is made.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void TearDown() override {
    // The reverse of the set-up order. Shutting SDL down also drops events still in the queue, so
    // none reach the next test.
    SDL_Quit();
    EngineTest::TearDown();
  }
  static void PushWindowEvent(SDL_WindowEventID id) {
    // Zeroed first, since only the type and the window event are filled in.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
  }
};

TEST_F(PlatformEventsTest, MinimiseAndFocusLossPauseEveryComponentOnceAndCloseQuits) {
  std::vector<std::string> heard;
  engine::Entity* keeper = Make("keeper");
  keeper->AddComponent<PauseProbe>()->heard = &heard;
  // The probes cover both a kept entity and an ordinary one, and the expected lists have the kept
  // one first.
  runtime().KeepAcrossLoads(keeper);
  Make("plain")->AddComponent<PauseProbe>()->heard = &heard;

  struct Case {
    const char* name;
    std::vector<SDL_WindowEventID> events;
    std::vector<std::string> expected;
  };
  // The cases form one sequence: each starts from the pause state the one before left, so their
  // order matters.
  const Case cases[] = {
      {"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, {"keeper:paused", "plain:paused"}},
      {"focus back", {SDL_WINDOWEVENT_FOCUS_GAINED}, {"keeper:resumed", "plain:resumed"}},
      // Minimising also takes the focus: one pause, and one resume on the way back.
      {"minimised",
       {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST},
       {"keeper:paused", "plain:paused"}},
      {"restored",
       {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
       {"keeper:resumed", "plain:resumed"}},
  };
  // A null display will do, since no size change is queued.
  PlatformEvents events(nullptr);
  bool paused = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    // The events of a case are queued together, so a single pump meets both halves of a minimise.
    for (auto id : c.events) PushWindowEvent(id);
    events.Pump(paused);
    EXPECT_EQ(heard, c.expected);
  }
  // Pausing and resuming must not count as quitting; this also shows that the request below comes
  // from the quit event.
  EXPECT_FALSE(runtime().QuitRequested());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  events.Pump(paused);
  EXPECT_TRUE(runtime().QuitRequested());
}

TEST_F(PlatformEventsTest, KeysHeldWhenTheFocusGoesAreReleased) {
  // Set directly in the engine's input rather than queued, so the focus loss is the only event the
  // pump handles.
  engine::Input::KeyDown("Left");
  PlatformEvents events(nullptr);
  bool paused = false;
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  events.Pump(paused);
  EXPECT_TRUE(paused);
  EXPECT_FALSE(engine::Input::KeyHeld("Left"));
}

}  // namespace
}  // namespace app
