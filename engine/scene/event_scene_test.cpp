/*
 * Tests the event type against changes made during a raise, then the order of a scene load from
 * teardown to first frame. The scene tests swap in a builder that makes one entity per scene,
 * carrying a component that writes its callbacks into a shared journal. Several tests bring a
 * scene in, clear the journal, trigger a second load and compare the journal as a whole, so a
 * missing, extra or misplaced callback fails them. Others check which requests are refused or
 * ignored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/platform/event.h"
#include "engine/scene/runtime.h"
#include "engine/scene/testing/engine_test.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

struct Listener {
  std::vector<std::string>* out;
  std::string name;
  void On(int v) { out->push_back(name + std::to_string(v)); }
};

TEST(EventTest, SubscriptionChangesDuringARaiseAreSafe) {
  Event<int> ev;
  std::vector<std::string> out;
  Listener a{&out, "a"}, b{&out, "b"};
  int selfToken = 0;
  // The lambda captures selfToken by reference because Subscribe returns the token only after the
  // lambda exists; by the first raise it holds the real value.
  selfToken = ev.Subscribe([&](int v) {
    out.push_back("self" + std::to_string(v));
    ev.Unsubscribe(selfToken);                // removes itself
    ev.Unsubscribe(&b, &Listener::On);        // removes a later one: not called
    ev.Subscribe([&](int w) { out.push_back("new" + std::to_string(w)); });  // next raise
  });
  ev.Subscribe(&a, &Listener::On);
  ev.Subscribe(&b, &Listener::On);
  ev.Subscribe([](int) { throw std::runtime_error("listener broke"); });
  ev.Subscribe(&a, &Listener::On);
  LogCapture log;
  Log::SetStderrEnabled(false);
  ev.Raise(1);
  ev.Raise(2);
  Log::SetStderrEnabled(true);
  // Raise 1 runs self, which drops b, then both a entries; new waits. Raise 2 has no self left and
  // ends with new. The throwing listener sits between the two a entries and stops neither.
  EXPECT_EQ(out, (std::vector<std::string>{"self1", "a1", "a1", "a2", "a2", "new2"}));
  EXPECT_EQ(log.Count(LogLevel::Error, "listener broke"), 2);
  ev.Unsubscribe(&a, &Listener::On);  // the last of two identical subscriptions goes
  out.clear();
  ev.Raise(3);
  EXPECT_EQ(out, (std::vector<std::string>{"a3", "new3"}));
}

// Scenes built by a test builder: each scene is a list of entity names.
class SceneLoadTest : public testing::EngineTest {
 protected:
  class Probe : public Component {
   public:
    // Static because the scene builder creates probes without access to the fixture; SetUp must
    // point it at the journal before a probe gets a callback.
    static inline std::vector<std::string>* journal = nullptr;
    void OnCreate() override { journal->push_back(GetEntity().Name() + ":create"); }
    void OnEnable() override { journal->push_back(GetEntity().Name() + ":enable"); }
    void OnFirstFrame() override { journal->push_back(GetEntity().Name() + ":first"); }
    void OnDisable() override { journal->push_back(GetEntity().Name() + ":disable"); }
    void OnDestroy() override { journal->push_back(GetEntity().Name() + ":destroy"); }
  };

  // Asks for a scene load in its per-frame callback and waits for the end of that frame.
  class Requester : public Component {
   public:
    std::function<void()> Request;
    void OnFrame() override {
      if (!Request) return;
      Request();
      Request = nullptr;
      StartRoutine(AtEndOfFrame());
    }
    Routine AtEndOfFrame() {
      co_await EndOfFrame();
      Probe::journal->push_back("end of frame");
    }
  };

  void SetUp() override {
    EngineTest::SetUp();
    Probe::journal = &journal;
    // Only the build list is read from disk: a load by name needs a known name.
    std::filesystem::create_directories(dataDir / "assets" / "Scenes");
    std::ofstream(dataDir / "assets" / "Scenes" / "scenes.json") << R"({"scenes": ["A", "B"]})";
    Assets::SetRoot(dataDir / "assets");
    Assets::ClearCache();
    // The builder works in two steps: the call itself can fail with an error text, and the
    // function it returns creates the entities. The previous builder is kept for TearDown to put
    // back.
    old = Runtime::SetSceneBuilder([](std::string_view name, std::string* error)
                                       -> std::function<void()> {
      if (name == "Broken") {
        *error = "bad file";
        return nullptr;
      }
      // Copied because the returned function can run after the view's text is gone.
      std::string n(name);
      return [n] { Runtime::Get().CreateEntity(n)->AddComponent<Probe>(); };
    });
  }
  void TearDown() override {
    Runtime::SetSceneBuilder(std::move(old));
    EngineTest::TearDown();
  }
  Runtime::SceneBuilder old;
  std::vector<std::string> journal;
};

TEST_F(SceneLoadTest, OldSceneGoesThenNewIsBuiltThenNotifiedBeforeFirstFrame) {
  ASSERT_TRUE(runtime().LoadSceneNow("A"));
  Entity* keeper = Make("keeper");
  keeper->AddComponent<Probe>();
  runtime().KeepAcrossLoads(keeper);
  runtime().SceneLoaded.Subscribe([&](const std::string& s) {
    journal.push_back("loaded " + s + " active=" + runtime().ActiveSceneName());
  });
  // Lets A and keeper get their first-frame callbacks now, so that B:first is the only one in the
  // journal later.
  Step(1);
  journal.clear();
  runtime().LoadSceneNow("B");
  Step(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"A:disable", "A:destroy", "B:create",
                                               "B:enable", "loaded B active=B", "B:first"}));
  EXPECT_TRUE(Handle<Entity>(keeper));
  // The two are keeper and B's entity; keeper wrote nothing to the journal, so the load neither
  // disabled nor recreated it.
  EXPECT_EQ(runtime().Roots().size(), 2u);
}

TEST_F(SceneLoadTest, ObjectsMadeWhileTheOldSceneGoesGoWithIt) {
  ASSERT_TRUE(runtime().LoadSceneNow("A"));
  struct Spawner : Component {
    // Creates an entity during teardown. It is active at once, so it gets create and enable, and
    // must then be torn down before B is built; no frame runs in between, hence no spawned:first.
    void OnDestroy() override { Runtime::Get().CreateEntity("spawned")->AddComponent<Probe>(); }
  };
  runtime().FindEntity("A")->AddComponent<Spawner>();
  journal.clear();
  ASSERT_TRUE(runtime().LoadSceneNow("B"));
  EXPECT_EQ(journal, (std::vector<std::string>{"A:disable", "A:destroy", "spawned:create",
                                               "spawned:enable", "spawned:disable",
                                               "spawned:destroy", "B:create", "B:enable"}));
  EXPECT_EQ(runtime().FindEntity("spawned"), nullptr);
  Step(1);
}

TEST_F(SceneLoadTest, ARequestedLoadWaitsForTheEndOfTheFrame) {
  ASSERT_TRUE(runtime().LoadSceneNow("A"));
  Time::SetScale(0.5f);
  Step(1);
  journal.clear();
  const int draw = runtime().AddPhaseHook(FramePhase::Draw, [&] { journal.push_back("draw"); });
  runtime().FindEntity("A")->AddComponent<Requester>()->Request = [&] {
    // Only queues the load, so the active scene is still A on the next line.
    runtime().LoadScene("B");
    journal.push_back("requested active=" + runtime().ActiveSceneName());
  };
  Step(1);
  runtime().RemovePhaseHook(draw);
  // The old scene stays through drawing and the end-of-frame routines.
  EXPECT_EQ(journal, (std::vector<std::string>{"requested active=A", "draw", "end of frame",
                                               "A:disable", "A:destroy", "B:create", "B:enable"}));
  EXPECT_EQ(runtime().ActiveSceneName(), "B");
  EXPECT_EQ(Time::Scale(), 0.5f);  // the time scale survives the load
}

TEST_F(SceneLoadTest, TheFirstRequestOfAFrameWins) {
  ASSERT_TRUE(runtime().LoadSceneNow("A"));
  EXPECT_FALSE(runtime().IsSceneLoadPending());
  runtime().LoadScene("NotAScene");  // refused, so it holds no place
  EXPECT_FALSE(runtime().IsSceneLoadPending());
  runtime().LoadScene("B");
  runtime().LoadScene("A");
  EXPECT_TRUE(runtime().IsSceneLoadPending());
  // The one error is for NotAScene; the later request for A is dropped without an error.
  EXPECT_EQ(log->Count(LogLevel::Error), 1);
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "B");
  EXPECT_FALSE(runtime().IsSceneLoadPending());
  runtime().LoadScene("A");  // a new frame takes a new request
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "A");
}

TEST_F(SceneLoadTest, AnUnknownNameChangesNothing) {
  ASSERT_TRUE(runtime().LoadSceneNow("A"));
  runtime().LoadScene("NotAScene");
  EXPECT_EQ(log->Count(LogLevel::Error, "NotAScene"), 1);
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "A");
  EXPECT_NE(runtime().FindEntity("A"), nullptr);
}

TEST_F(SceneLoadTest, ASceneThatCannotLoadIsNotEntered) {
  ASSERT_TRUE(runtime().LoadSceneNow("A"));
  // Broken is missing from scenes.json too, yet this call reaches the builder, whose error text
  // must end up in the log. The failure has to come before A is touched.
  EXPECT_FALSE(runtime().LoadSceneNow("Broken"));
  EXPECT_EQ(runtime().ActiveSceneName(), "A");
  EXPECT_NE(runtime().FindEntity("A"), nullptr);
  EXPECT_TRUE(log->Contains("bad file"));
}

}  // namespace
}  // namespace engine
