/*
 * Drives the runtime through entities, components and whole frames, and checks the exact sequence
 * of callbacks. Recorder and the other test components append short strings to one journal owned
 * by the fixture; a test performs a step, then compares what Take returns with the expected list,
 * so an unexpected callback fails it too. Entries left by the setup are discarded with an extra
 * Take before the step of interest. The journal pointers are static, so they must be set before
 * components run and cleared before the fixture goes away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/scene/testing/engine_test.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

using V = std::vector<std::string>;

// Writes "<tag>:<callback>" for every callback into a shared journal.
class Recorder : public Component {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  std::string tag = "r";
  int order = 0;
  std::function<void(Recorder&)> onEnable;
  std::function<void(Recorder&)> onCreate;
  std::function<void(Recorder&)> onFrame;
  std::function<void(Recorder&)> onDisable;

  int ExecutionOrder() const override { return order; }
  void Note(const char* what) {
    if (journal) journal->push_back(tag + ":" + what);
  }
  void OnCreate() override {
    Note("create");
    if (onCreate) onCreate(*this);
  }
  void OnEnable() override {
    Note("enable");
    if (onEnable) onEnable(*this);
  }
  void OnDisable() override {
    Note("disable");
    if (onDisable) onDisable(*this);
  }
  void OnFirstFrame() override { Note("first"); }
  void OnFixedStep() override { Note("fixed"); }
  void OnFrame() override {
    Note("frame");
    if (onFrame) onFrame(*this);
  }
  void OnLateFrame() override { Note("late"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "paused" : "resumed"); }
  void OnQuit() override { Note("quit"); }
  void OnDestroy() override { Note("destroy"); }
};

class LifecycleTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Recorder::journal = &journal;
    Time::SetFixedDelta(100.0f);  // no fixed steps unless a test asks for them
  }
  void TearDown() override {
    // The base teardown runs first, so any callback it sets off still finds a journal to write to.
    EngineTest::TearDown();
    Recorder::journal = nullptr;
  }
  // Switching the entity off and on also disables and re-enables the recorders it already has, so
  // adding a second one leaves extra entries in the journal. Callers Take those away, and an
  // enable or disable hook belongs after the last Add on that entity. An entity that was inactive
  // stays so, and its new recorder waits for activation.
  Recorder* Add(Entity* e, std::string tag, int order = 0) {
    // Built inactive so that the order is set before creation and enable run.
    const bool was = e->ActiveSelf();
    e->SetActive(false);
    auto* r = e->AddComponent<Recorder>();
    r->tag = std::move(tag);
    r->order = order;
    e->SetActive(was);
    return r;
  }
  std::vector<std::string> Take() {
    auto out = std::move(journal);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    journal.clear();
    return out;
  }
  std::vector<std::string> journal;
};

TEST_F(LifecycleTest, AddingToAnActiveObjectCreatesAndEnablesInsideTheCall) {
  Entity* e = Make("e");
  auto* r = e->AddComponent<Recorder>();
  // The tag is still the default r, because both callbacks ran before AddComponent returned.
  EXPECT_EQ(Take(), (V{"r:create", "r:enable"}));
  EXPECT_TRUE(r->IsActiveAndEnabled());
}

TEST_F(LifecycleTest, InactiveObjectWaitsUntilFirstActivated) {
  Entity* parent = Make("p");
  Entity* child = Make("c", parent);
  parent->SetActive(false);
  // The child's own flag is on, yet its parent is off, so creation waits and the tag set after
  // AddComponent is the one recorded.
  child->AddComponent<Recorder>()->tag = "c";
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (V{"c:create", "c:enable"}));
  parent->SetActive(false);
  parent->SetActive(true);
  // Creation runs once only.
  EXPECT_EQ(Take(), (V{"c:disable", "c:enable"}));
}

TEST_F(LifecycleTest, NeverEnabledComponentGetsNoDisable) {
  Entity* e = Make("e");
  e->SetActive(false);
  auto* r = e->AddComponent<Recorder>();
  // Activation still creates a disabled component, but CreateAndEnable stops before marking it
  // live, and Disable ignores whatever is not live.
  r->SetEnabled(false);
  e->SetActive(true);
  e->SetActive(false);
  EXPECT_EQ(Take(), (V{"r:create"}));
}

TEST_F(LifecycleTest, FrameRunsCallbacksInOrderWithExecutionOrderFirst) {
  Entity* e = Make("e");
  Add(e, "late", 10);
  Add(e, "early", -5);
  Take();
  // Replaces the 100-second step from SetUp, so that this one frame owes a fixed step.
  Time::SetFixedDelta(1.0f / 60.0f);
  Step(1);
  EXPECT_EQ(Take(), (V{"early:first", "late:first", "early:fixed", "late:fixed", "early:frame",
                       "late:frame", "early:late", "late:late"}));
}

TEST_F(LifecycleTest, BatchRunsCreationAndEnableInExecutionOrderThenSceneOrder) {
  runtime().BeginBatch();
  Entity* a = Make("a");
  Entity* b = Make("b");
  a->AddComponent<Recorder>()->tag = "a0";
  auto* b1 = b->AddComponent<Recorder>();
  b1->tag = "b-1";
  // Set after the component was added, yet it counts: the order is read when the batch closes. -1
  // sorts b-1 ahead of both zeros, and a0 precedes b0 because equal orders fall back to Sequence.
  b1->order = -1;
  b->AddComponent<Recorder>()->tag = "b0";
  EXPECT_TRUE(Take().empty());
  runtime().EndBatch();
  EXPECT_EQ(Take(), (V{"b-1:create", "b-1:enable", "a0:create", "a0:enable", "b0:create",
                       "b0:enable"}));
}

TEST_F(LifecycleTest, CallbackSwitchingItsOwnObjectOffIsReentrantSafe) {
  Entity* e = Make("e");
  e->SetActive(false);
  auto* first = e->AddComponent<Recorder>();
  first->tag = "first";
  // This runs inside first's enable, in the middle of the activation loop. When the loop reaches
  // second, the object is inactive and CreateAndEnable returns before creating it, so second
  // leaves no entry at all.
  first->onEnable = [](Recorder& r) { r.GetEntity().SetActive(false); };
  e->AddComponent<Recorder>()->tag = "second";
  e->SetActive(true);
  // The second component is created (creation runs before enables of later ones would)...
  // but never enabled, so it gets no disable.
  EXPECT_EQ(Take(), (V{"first:create", "first:enable", "first:disable"}));
  EXPECT_FALSE(e->ActiveSelf());
  Step(2);
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ADisableCallbackMayAddComponentsToItsObjectOnTheWayOut) {
  struct Case {
    const char* name;
    std::function<void(Entity*)> takeOff;
    V expected;
  };
  const Case cases[] = {
      {"deactivated", [](Entity* e) { e->SetActive(false); }, V{"a:disable", "b:disable"}},
      {"destroyed",
       [](Entity* e) {
         Destroy(e);
         Runtime::Get().StepFrame(0);
       },
       V{"a:disable", "b:disable", "a:destroy", "b:destroy"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    Entity* e = Make("e");
    auto* a = Add(e, "a");
    // b goes in before the hook is set, since this Add switches the object off and on and would
    // already fire it.
    Add(e, "b");
    // Enough additions to move the object's component list while it is being walked.
    a->onDisable = [](Recorder& r) {
      // DeactivateSubtree walks the components by index, so it survives the list being
      // reallocated. None of the added recorders gets a callback, because the object is already
      // inactive or dead and they are not created.
      for (int i = 0; i < 16; ++i) r.GetEntity().AddComponent<Recorder>()->tag = "added";
    };
    Take();
    c.takeOff(e);
    EXPECT_EQ(Take(), c.expected);
  }
}

TEST_F(LifecycleTest, ADisableCallbackSwitchingItsObjectBackOnLeavesEveryoneEnabled) {
  Entity* e = Make("e");
  auto* first = Add(e, "first");
  auto* second = Add(e, "second");
  first->onDisable = [](Recorder& r) { r.GetEntity().SetActive(true); };
  Take();
  e->SetActive(false);
  // first is no longer live when its callback runs, so the reactivation enables it afresh. second
  // is still live at that point: the reactivation skips it, and the outer walk then finds the
  // object active and does not disable it. Hence second leaves no entry.
  EXPECT_EQ(Take(), (V{"first:disable", "first:enable"}));
  EXPECT_TRUE(e->ActiveSelf());
  EXPECT_TRUE(first->IsActiveAndEnabled());
  EXPECT_TRUE(second->IsActiveAndEnabled());
}

TEST_F(LifecycleTest, FirstFrameWaitsForTheNextFrameAndPrecedesFrame) {
  Entity* e = Make("e");
  Step(1);
  auto* spawner = Add(e, "spawner");
  spawner->onFrame = [this](Recorder& self) {
    // Stops a second spawn: the new tag makes later frames return here, and shows up as done:late
    // in this same frame.
    if (self.tag != "spawner") return;
    self.tag = "done";
    Add(Make("x"), "x");
  };
  Take();
  Step(1);
  // x is created and enabled at once but joins no pass of the frame that made it; even its late
  // callback waits.
  EXPECT_EQ(Take(), (V{"spawner:first", "spawner:frame", "x:create", "x:enable", "done:late"}));
  Step(1);
  EXPECT_EQ(Take(), (V{"x:first", "done:frame", "x:frame", "done:late", "x:late"}));
}

TEST_F(LifecycleTest, DeferredDestroyEmptiesHandlesAtOnceAndRemovesAfterLateFrame) {
  Entity* parent = Make("p");
  Entity* child = Make("c", parent);
  Add(parent, "p");
  auto* c = Add(child, "c");
  Step(1);
  Take();
  Handle<Entity> hp = parent;
  Handle<Recorder> hc = c;
  // Destroys from inside the frame pass: both objects lose their late callback, and removal then
  // disables the whole subtree, parent first, before anything is destroyed.
  c->onFrame = [&](Recorder&) { runtime().Destroy(parent); };
  Step(1);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_EQ(runtime().FindEntity("c"), nullptr);
  EXPECT_EQ(Take(), (V{"p:frame", "c:frame", "p:disable", "c:disable", "p:destroy",
                       "c:destroy"}));
  EXPECT_TRUE(runtime().SceneRoots().empty());
  EXPECT_THROW((void)hc->tag, DeadHandleError);
}

TEST_F(LifecycleTest, ImmediateDestroyTakesWhatWaitsForRemovalBelowIt) {
  Entity* parent = Make("p");
  Entity* child = Make("c", parent);
  Add(child, "c");
  Add(parent, "p");
  Entity* other = Make("o", parent);
  auto* lone = Add(other, "o");
  Take();
  // Two removals are left pending, one of an object and one of a lone component. Destroying the
  // parent takes both along in hierarchy order, although c was added before p, and the next frame
  // must find nothing left to remove a second time.
  runtime().Destroy(child);
  runtime().Destroy(lone);
  runtime().DestroyImmediate(parent);
  EXPECT_EQ(Take(), (V{"p:disable", "c:disable", "o:disable", "p:destroy", "c:destroy",
                       "o:destroy"}));
  Step(1);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(runtime().SceneRoots().empty());
}

TEST_F(LifecycleTest, ComponentDestroyedAloneLeavesItsEntity) {
  Entity* e = Make("e");
  auto* a = Add(e, "a");
  Add(e, "b");
  Take();
  runtime().Destroy(a);
  // a is already left out of lookups, though its disable and destroy run only after the late pass.
  EXPECT_EQ(e->GetComponents<Recorder>().size(), 1u);
  Step(1);
  EXPECT_EQ(Take(), (V{"b:first", "b:frame", "b:late", "a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, PauseAndQuitReachLiveComponentsIncludingSurvivors) {
  Entity* keep = Make("keep");
  Add(keep, "keep");
  runtime().KeepAcrossLoads(keep);
  Add(Make("plain"), "plain");
  Take();
  runtime().SendApplicationPause(true);
  runtime().SendApplicationPause(false);
  runtime().SendQuit();
  runtime().SendQuit();
  EXPECT_EQ(Take(), (V{"keep:paused", "plain:paused", "keep:resumed", "plain:resumed",
                       "keep:quit", "plain:quit"}));
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  auto* a = Add(Make("thrower"), "a");
  Add(Make("other"), "b");
  a->onFrame = [](Recorder&) { throw std::runtime_error("boom"); };
  Take();
  Step(1);
  // The throw costs a only the rest of that one callback: b still gets its frame, and a its late
  // call.
  EXPECT_EQ(Take(), (V{"a:first", "b:first", "a:frame", "b:frame", "a:late", "b:late"}));
  EXPECT_TRUE(log->Contains("boom"));
  EXPECT_TRUE(log->Contains("thrower"));
}

// A method called by name that schedules more calls (so the pending list grows and moves)
// and then throws.
class Rescheduler : public Component {
 public:
  static inline V* journal = nullptr;
  void Spread() {
    // A zero delay makes the calls due on the next pass, not the one that is running.
    for (int i = 0; i < 64; ++i) CallLater("Landed", 0);
    throw std::runtime_error("spread broke");
  }
  void Landed() { journal->push_back("landed"); }
  static void DescribeMethods(MethodList<Rescheduler>& m) {
    m.Method("Spread", &Rescheduler::Spread);
    m.Method("Landed", &Rescheduler::Landed);
  }
};
NMT_REGISTER_COMPONENT_AS(Rescheduler, "LifecycleTestRescheduler");

TEST_F(LifecycleTest, ACallThatSchedulesCallsAndThrowsIsLoggedByNameAndTheNewCallsRun) {
  Rescheduler::journal = &journal;
  auto* r = Make("spreader")->AddComponent<Rescheduler>();
  r->CallLater("Spread", 0);
  Step(1);
  EXPECT_EQ(log->Count(LogLevel::Error, "Exception in Spread: spread broke"), 1);
  EXPECT_TRUE(journal.empty());  // scheduled during the pass: their turn is the next frame
  Step(1);
  Rescheduler::journal = nullptr;
  EXPECT_EQ(journal, V(64, "landed"));
  EXPECT_FALSE(r->IsCallPending("Spread"));
}

TEST_F(LifecycleTest, LookupsWalkAncestorsNearestFirstAndDescendantsDepthFirst) {
  Entity* root = Make("root");
  Entity* a = Make("a", root);
  Entity* a1 = Make("a1", a);
  Entity* b = Make("b", root);
  auto* rr = Add(root, "root");
  auto* ra = Add(a, "a");
  Add(a1, "a1");
  auto* rb = Add(b, "b");
  b->SetActive(false);
  EXPECT_EQ(a1->GetComponentInParent<Recorder>()->tag, "a1");
  EXPECT_EQ(a->GetComponentInParent<Recorder>(), ra);
  EXPECT_EQ(b->GetComponentInParent<Recorder>(), rr);  // b itself is inactive
  auto tags = [](const std::vector<Recorder*>& v) {
    V out;
    for (auto* r : v) out.push_back(r->tag);
    return out;
  };
  // Depth first puts a1 before b. b is off, so it appears only when inactive objects are asked
  // for.
  EXPECT_EQ(tags(root->GetComponentsInChildren<Recorder>()), (V{"root", "a", "a1"}));
  EXPECT_EQ(tags(root->GetComponentsInChildren<Recorder>(true)), (V{"root", "a", "a1", "b"}));
  EXPECT_EQ(runtime().FindAll<Recorder>(true).size(), 4u);
  EXPECT_EQ(root->FindChild("a/a1"), a1);
  (void)rb;
}

TEST_F(LifecycleTest, SiblingOrderAndReparentingKeepWorldPosition) {
  Entity* root = Make("root");
  Entity* x = Make("x", root);
  Entity* y = Make("y", root);
  Entity* z = Make("z", root);
  x->SetAsLastSibling();
  EXPECT_EQ(root->Child(0), y);
  EXPECT_EQ(root->Child(2), x);
  z->SetSiblingIndex(0);
  EXPECT_EQ(z->SiblingIndex(), 0);
  root->GetTransform().SetLocalPosition({10, 0, 0});
  root->GetTransform().SetLocalScale({2, 2, 1});
  y->GetTransform().SetLocalPosition({1, 1, 0});
  // Parent offset plus scaled local position: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
  EXPECT_EQ(y->GetTransform().Position(), (Vec3{12, 2, 0}));
  y->SetParent(nullptr);
  EXPECT_EQ(y->GetTransform().Position(), (Vec3{12, 2, 0}));
  EXPECT_EQ(root->ChildCount(), 2);
}

// One of every kind of step, each writing into the journal, to see a whole frame's order.
class Stepper : public Component {
 public:
  static inline V* journal = nullptr;
  Entity* doomedInLateFrame = nullptr;
  Entity* doomedAtEndOfFrame = nullptr;
  void Called() { journal->push_back("call"); }
  static void DescribeMethods(MethodList<Stepper>& m) { m.Method("Called", &Stepper::Called); }
  void OnFirstFrame() override { journal->push_back("first"); }
  void OnFixedStep() override { journal->push_back("fixed"); }
  void OnFrame() override { journal->push_back("frame"); }
  void OnLateFrame() override {
    journal->push_back("late");
    Destroy(doomedInLateFrame);
  }
  // Resumes once after the frame pass, then again after drawing, which places the second removal
  // at the very end of the frame.
  Routine Waits() {
    co_await NextFrame();
    journal->push_back("routine");
    co_await EndOfFrame();
    journal->push_back("end of frame");
    Destroy(doomedAtEndOfFrame);
  }
};
NMT_REGISTER_COMPONENT_AS(Stepper, "LifecycleTestStepper");

// Records only its removal.
class Doomed : public Component {
 public:
  void OnDisable() override { Stepper::journal->push_back(GetEntity().Name() + ":disable"); }
  void OnDestroy() override { Stepper::journal->push_back(GetEntity().Name() + ":destroy"); }
};

TEST_F(LifecycleTest, AFrameRunsItsStepsInOrderAndRemovesTwice) {
  Stepper::journal = &journal;
  Time::SetFixedDelta(1.0f / 60.0f);
  auto* s = Make("stepper")->AddComponent<Stepper>();
  s->doomedInLateFrame = Make("a");
  s->doomedInLateFrame->AddComponent<Doomed>();
  s->doomedAtEndOfFrame = Make("b");
  s->doomedAtEndOfFrame->AddComponent<Doomed>();
  s->StartRoutine(s->Waits());
  s->CallLater("Called", 0);
  int tokens[] = {
      runtime().AddPhaseHook(FramePhase::Input, [&] { journal.push_back("input"); }),
      runtime().AddPhaseHook(FramePhase::Physics, [&] { journal.push_back("physics"); }),
      runtime().AddPhaseHook(FramePhase::BeforeDraw, [&] { journal.push_back("layout"); }),
      runtime().AddPhaseHook(FramePhase::Draw, [&] { journal.push_back("draw"); }),
  };
  Step(1);
  // The hooks refer to this fixture's journal and must not outlive it.
  for (int t : tokens) runtime().RemovePhaseHook(t);
  Stepper::journal = nullptr;
  // a is removed between the late pass and layout, b after the end-of-frame routine, so one frame
  // removes objects at two points.
  EXPECT_EQ(Take(), (V{"input", "first", "fixed", "physics", "frame", "routine", "call", "late",
                       "a:disable", "a:destroy", "layout", "draw", "end of frame", "b:disable",
                       "b:destroy"}));
}

TEST_F(LifecycleTest, StartupHooksRunOnceInOrderAndAThrowingHookStopsNoOther) {
  // Hooks are process-wide: these act only while this test listens.
  static V* heard = nullptr;
  // The static initialiser registers the hooks once per process, even if the test is repeated.
  // They capture nothing, so they reach the vector through the static pointer and keep quiet while
  // it is null.
  static const bool registered = [] {
    Runtime::RegisterStartupHook([] { if (heard) heard->push_back("first"); });
    Runtime::RegisterStartupHook([] { if (heard) throw std::runtime_error("hook broke"); });
    Runtime::RegisterStartupHook([] { if (heard) heard->push_back("last"); });
    return true;
  }();
  ASSERT_TRUE(registered);
  V out;
  heard = &out;
  runtime().RunStartupHooks();
  runtime().RunStartupHooks();
  // An int is not a std::exception, yet the hook after it must still run and one error be logged.
  const int hook = runtime().AddPhaseHook(FramePhase::Input, [] { throw 7; });
  const int after = runtime().AddPhaseHook(FramePhase::Input, [&] { out.push_back("input"); });
  Step(1);
  runtime().RemovePhaseHook(hook);
  runtime().RemovePhaseHook(after);
  // The startup hooks stay registered after out is gone.
  heard = nullptr;
  EXPECT_EQ(out, (V{"first", "last", "input"}));
  EXPECT_EQ(log->Count(LogLevel::Error, "hook broke"), 1);
  EXPECT_EQ(log->Count(LogLevel::Error, "frame hook"), 1);
}

TEST_F(LifecycleTest, ADeltaIsCappedAndTimeScaleZeroOwesNoFixedStep) {
  struct Case {
    const char* name;
    float scale;
    float realDelta;
    float expectedDelta;
    int expectedFixedSteps;  // of 0.1 s
  };
  const float cap = Time::MaxDelta();
  // A 30-second stall at scale 0.5 gives half the cap; scaling before capping would compare 15
  // seconds with the cap instead. The cast drops the unfinished part of a fixed step.
  const Case cases[] = {
      {"a stall counts as the cap", 1, 30, cap, static_cast<int>(cap / 0.1f)},
      {"scaled after the cap", 0.5f, 30, cap * 0.5f, static_cast<int>(cap * 0.5f / 0.1f)},
      {"time scale 0", 0, 1.0f / 60.0f, 0, 0},
      {"a negative delta is none", 1, -1, 0, 0},
      {"not a number is none", 1, std::numeric_limits<float>::quiet_NaN(), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    Time::SetFixedDelta(0.1f);
    Time::SetScale(c.scale);
    Entity* e = Make("e");
    Add(e, "r");
    Step(1, 0);  // the first-frame callback goes first
    Take();
    Step(1, c.realDelta);
    EXPECT_FLOAT_EQ(Time::Delta(), c.expectedDelta);
    EXPECT_LE(Time::UnscaledDelta(), cap);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:fixed"), c.expectedFixedSteps);
  }
}

}  // namespace
}  // namespace engine
