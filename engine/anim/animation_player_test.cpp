// The animator on the state machine and clips in testdata/: normalized time, transitions,
// events, state behaviours, curves on properties, and the calls the game makes of it.
#include "engine/anim/animation_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/state_behaviour.h"
#include "engine/assets/assets.h"
#include "engine/scene/registry.h"
#include "engine/world/sprite.h"
#include "engine/world/testing/world_fixture.h"

namespace engine {
namespace {

// Runs the player on test assets and checks what it reports, what it calls and what it writes to
// the scene. The probe component and behaviour pass each call to Note, which appends it to the
// list gCalls points at, the fixture's own for the length of a test. Most cases reset the player,
// enter a state with a zero advance, clear the list and then step by chosen times. Tests that need
// other transitions, clips or behaviours change a copy of the machine and assign it, which makes
// the player rebuild.
std::vector<std::string>* gCalls = nullptr;

void Note(const std::string& s) {
  // Outside a test there is no list, and calls are dropped.
  if (gCalls) gCalls->push_back(s);
}

// Receives clip events with a text, a number and no argument, one method for each.
class AnimEventProbe : public Component {
 public:
  void Hit(std::string what) { Note("Hit " + what); }
  void Count(int n) { Note("Count " + std::to_string(n)); }
  void Ping() { Note("Ping"); }
  static void DescribeMethods(MethodList<AnimEventProbe>& m) {
    m.Method("Hit", &AnimEventProbe::Hit)
        .Method("Count", &AnimEventProbe::Count)
        .Method("Ping", &AnimEventProbe::Ping);
  }
};
// FireEvents finds methods through the component registry, so an unregistered probe would receive
// nothing.
NMT_REGISTER_COMPONENT(AnimEventProbe);

// Records each callback with its label and the state's normalized time, as in "idle exit 80".
class ProbeBehaviour : public StateBehaviour {
 public:
  std::string label;
  static void DescribeFields(FieldList<ProbeBehaviour>& f) { f.Field("label", &ProbeBehaviour::label); }
  void OnEnter(AnimationPlayer&, const StateInfo& s, int) override { Note(label + " enter " + Fmt(s)); }
  void OnUpdate(AnimationPlayer&, const StateInfo& s, int) override { Note(label + " update " + Fmt(s)); }
  void OnExit(AnimationPlayer&, const StateInfo& s, int) override { Note(label + " exit " + Fmt(s)); }
  static std::string Fmt(const StateInfo& s) {
    // Hundredths of a pass, rounded, so 0.8 reads as 80 in spite of small float errors.
    return std::to_string(static_cast<int>(std::lround(s.normalizedTime * 100)));
  }
};
NMT_REGISTER_STATE_BEHAVIOUR(ProbeBehaviour);

class AnimationPlayerTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Assets::SetRoot(std::filesystem::path(NMT_SOURCE_DIR) / "engine/anim/testdata");
    Assets::ClearCache();
    // Set before the player exists, so that the first callback is already recorded.
    gCalls = &calls;
    obj = Make("Lamp");
    glow = Make("Glow", obj);
    body = Make("Body", obj);
    // Starts inactive, so that CurvesDriveTheirProperties can see a curve switch it on.
    body->SetActive(false);
    glow->AddComponent<Sprite>();
    obj->AddComponent<Sprite>();
    obj->AddComponent<AnimEventProbe>();
    anim = obj->AddComponent<AnimationPlayer>();
    anim->stateMachine = Assets::Load<StateMachine>("Anim/Machine");
    ASSERT_NE(anim->stateMachine, nullptr);
  }
  void TearDown() override {
    // The list is a member of the fixture, so the pointer is dropped before the world comes down;
    // later calls are then ignored.
    gCalls = nullptr;
    WorldTest::TearDown();
  }
  std::string State(int layer = 0) const {
    // StateInfo holds only a hash, so the known names are tried in turn. A state missing from this
    // list, such as one a test adds, reads as "?".
    for (const char* n : {"Idle", "Walk", "Reveal", "Static", "Done", "death"})
      if (anim->CurrentState(layer).IsName(n)) return n;
    return "?";
  }
  // Only the calls that are not per-update noise.
  std::vector<std::string> Calls(bool withUpdates = false) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (withUpdates || c.find(" update ") == std::string::npos) out.push_back(c);
    return out;
  }
  Entity* obj = nullptr;
  Entity* glow = nullptr;
  Entity* body = nullptr;
  AnimationPlayer* anim = nullptr;
  std::vector<std::string> calls;
};

TEST_F(AnimationPlayerTest, NormalizedTimeTable) {
  struct Case {
    std::string name;
    std::string state;
    float from;  // normalized start
    float animatorSpeed;
    float advance;  // seconds
    float normalized;
    float length;
    bool walking = false;  // holds the walk state
  };
  // Normalized time is the start plus seconds times both speeds over the length: Walk gives 0.5 *
  // 2 / 0.5 = 2, and Reveal, two seconds long, gives 0.25 + 0.5 / 2 = 0.5.
  const std::vector<Case> cases = {
      {"one second of a one-second clip", "Idle", 0, 1, 1, 1, 1},
      {"keeps counting passes", "Idle", 0, 1, 2.5f, 2.5f, 1},
      {"state speed 2 on a half-second clip", "Walk", 0, 1, 0.5f, 2, 0.5f, true},
      {"animator speed halves it", "Idle", 0, 0.5f, 1, 0.5f, 1},
      {"started part way", "Reveal", 0.25f, 1, 0.5f, 0.5f, 2},
      {"a state without a clip still has a clock", "Static", 0, 1, 0.5f, 0.5f, 0},
      {"speed 0 stands still", "Idle", 0.3f, 0, 5, 0.3f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come first, because it throws away parameters and a pending Play. It leaves speed
    // alone, which is why each case sets its own.
    anim->ResetToDefault();
    anim->speed = c.animatorSpeed;
    anim->SetBool("IsWalking", c.walking);
    anim->Play(c.state, 0, c.from);
    // Applies the Play without moving time, so the start can be checked by itself.
    anim->Advance(0);
    EXPECT_EQ(State(), c.state);
    EXPECT_NEAR(anim->CurrentState(0).normalizedTime, c.from, 1e-5f);
    anim->Advance(c.advance);
    EXPECT_NEAR(anim->CurrentState(0).normalizedTime, c.normalized, 1e-4f);
    // The state without a clip reports length 0 here, although its clock counted as if the length
    // were 1.
    EXPECT_NEAR(anim->CurrentState(0).length, c.length, 1e-6f);
  }
}

TEST_F(AnimationPlayerTest, TransitionsTable) {
  struct Case {
    std::string name;
    std::function<void(AnimationPlayer&)> set;
    std::vector<float> advances;
    std::string state;
    bool inTransition;
  };
  // An advance moves time before it tries transitions, so the step that starts a blend adds
  // nothing to it. In the second blend case 0.1 only starts it, and 0.15 + 0.05 then fill its 0.2
  // s.
  const std::vector<Case> cases = {
      {"nothing set: stays", [](AnimationPlayer&) {}, {0.1f, 1}, "Idle", false},
      {"bool starts a 0.2 s blend",
       [](AnimationPlayer& a) { a.SetBool("IsWalking", true); },
       {0.1f},
       "Idle",
       true},
      {"... and ends after its duration",
       [](AnimationPlayer& a) { a.SetBool("IsWalking", true); },
       {0.1f, 0.15f, 0.05f},
       "Walk",
       false},
      {"float above the threshold: at once",
       [](AnimationPlayer& a) { a.SetFloat("Speed", 0.5f); },
       {0},
       "Walk",
       false},
      {"float at the threshold is not above it",
       [](AnimationPlayer& a) { a.SetFloat("Speed", 0.1f); },
       {0.1f},
       "Idle",
       false},
      {"trigger", [](AnimationPlayer& a) { a.SetTrigger("Finish"); }, {0}, "Done", false},
      {"trigger reset before the update",
       [](AnimationPlayer& a) {
         // No advance runs between the two calls, so the machine has no chance to see the trigger.
         a.SetTrigger("Finish");
         a.ResetTrigger("Finish");
       },
       {0.1f},
       "Idle",
       false},
      {"from any state",
       [](AnimationPlayer& a) {
         // Brings the machine into a state other than the default before the trigger is pulled.
         a.Play("Reveal");
         a.Advance(0.1f);
         a.SetTrigger("Die");
       },
       {0},
       "death",
       false},
      {"exit time: not before the clip's end",
       [](AnimationPlayer& a) { a.Play("Reveal"); },
       {0, 1.9f},
       "Reveal",
       false},
      {"exit time: at the clip's end",
       [](AnimationPlayer& a) { a.Play("Reveal"); },
       {0, 1.9f, 0.2f},
       "Static",
       false},
      {"no condition and no exit time: never",
       [](AnimationPlayer& a) { a.Play("Static"); },
       {0, 5},
       "Static",
       false},
      {"all conditions must hold",
       [](AnimationPlayer& a) {
         // Goes to Walk by the float, then lowers the float but sets the bool. One of the
         // conditions for going back now fails, so a whole second later it is still Walk.
         a.SetFloat("Speed", 1);
         a.Advance(0);
         a.SetFloat("Speed", 0);
         a.SetBool("IsWalking", true);
       },
       {1},
       "Walk",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    anim->ResetToDefault();
    // Enters the default state first, so that every case sets its values on a machine already
    // running in Idle.
    anim->Advance(0);
    c.set(*anim);
    for (float dt : c.advances) anim->Advance(dt);
    EXPECT_EQ(State(), c.state);
    EXPECT_EQ(anim->InTransition(0), c.inTransition);
  }
}

TEST_F(AnimationPlayerTest, TriggerIsUsedUpByTheTransitionItStarts) {
  anim->SetTrigger("Finish");
  // GetBool reads a trigger as well, which shows it set before the advance and used up after it.
  EXPECT_TRUE(anim->GetBool("Finish"));
  anim->Advance(0);
  EXPECT_EQ(State(), "Done");
  EXPECT_FALSE(anim->GetBool("Finish"));
}

TEST_F(AnimationPlayerTest, BlendTimeInLengthsOfTheStateItLeaves) {
  anim->SetFloat("Speed", 1);
  anim->Advance(0);
  ASSERT_EQ(State(), "Walk");
  anim->SetFloat("Speed", 0);
  anim->Advance(0.1f);  // starts: half a length of the half-second clip is 0.25 s
  EXPECT_TRUE(anim->InTransition(0));
  EXPECT_TRUE(anim->NextState(0).IsName("Idle"));
  auto clips = anim->PlayingClips(0);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].clip->Name(), "Walk");
  // The blend started at the end of that advance, so none of it has elapsed and the old clip keeps
  // its full weight.
  EXPECT_NEAR(clips[0].weight, 1, 1e-5f);
  anim->Advance(0.1f);
  // 0.1 s of 0.25 s has passed: 1 - 0.4 = 0.6.
  EXPECT_NEAR(anim->PlayingClips(0)[0].weight, 0.6f, 1e-4f);
  // Brings the elapsed time to 0.3 s, past the 0.25 s, so Idle becomes the current state.
  anim->Advance(0.2f);
  EXPECT_FALSE(anim->InTransition(0));
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimationPlayerTest, EventsTable) {
  struct Case {
    std::string name;
    std::string state;
    float from;
    std::vector<float> advances;
    std::vector<std::string> expected;
  };
  // The two passes run from 0.25 to 2.25 s, so the start at 0 is left out while those at 1 and 2
  // fire, each after the end that shares its time. Reveal begins at 0.9 of two seconds, 1.8 s, and
  // its first step passes the end at 2 s.
  const std::vector<Case> cases = {
      {"the start fires on the first advance", "Idle", 0, {0.1f}, {"Hit start"}},
      {"a zero advance fires nothing", "Idle", 0, {0, 0}, {}},
      {"a middle one with an int argument", "Idle", 0, {0.4f, 0.2f}, {"Hit start", "Count 7"}},
      {"end then the next pass's start, in order", "Idle", 0.6f, {0.5f}, {"Hit end", "Hit start"}},
      {"two passes in one advance",
       "Idle",
       0.25f,
       {2},
       {"Count 7", "Hit end", "Hit start", "Count 7", "Hit end", "Hit start"}},
      {"from a normalized time past an event", "Idle", 0.75f, {0.2f}, {}},
      {"a clip that plays once: its last event once", "Reveal", 0.9f, {0.3f, 0.5f, 2}, {"Ping"}},
      {"a step that lands on the end: the end's event then, the next start after",
       "Idle",
       0,
       {1, 0.5f},
       {"Hit start", "Count 7", "Hit end", "Hit start"}},
      {"a clip that plays once, left by its exit time just as the step lands on its end",
       "Reveal",
       0,
       {2},
       {"Ping"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    anim->ResetToDefault();
    anim->Play(c.state, 0, c.from);
    anim->Advance(0);
    // Clears what entering the state recorded; the zero advance itself fires no events.
    calls.clear();
    for (float dt : c.advances) anim->Advance(dt);
    // Behaviour notes are filtered out, so the table depends on the clips' events alone.
    std::vector<std::string> events;
    for (const auto& s : calls)
      if (s.find(" update ") == std::string::npos && s.find(" enter ") == std::string::npos &&
          s.find(" exit ") == std::string::npos)
        events.push_back(s);
    EXPECT_EQ(events, c.expected);
  }
}

TEST_F(AnimationPlayerTest, EndEventOfAClipThatPlaysOnceFiresOnce) {
  struct Case {
    std::string name;
    bool exitTransition;
    std::vector<float> advances;
  };
  // The times are exact in binary, so 1.5 + 0.5 lands on the two-second end with no rounding.
  const std::vector<Case> cases = {
      {"two steps that meet the end exactly", true, {1.5f, 0.5f}},
      {"staying at the end", false, {2, 1, 1}},
      {"passing the end", false, {2.5f, 1}},
  };
  const auto shared = anim->stateMachine;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The loaded machine is shared and const, so each case changes a copy of its own.
    auto machine = std::make_shared<StateMachine>(*shared);
    // Without its way out the state stays at the end of its clip, where the later steps could fire
    // the event again.
    if (!c.exitTransition)
      std::erase_if(machine->layers[0].transitions, [](auto& t) { return t.from == "Reveal"; });
    // No reset is needed: Play finds a machine other than the one in use and rebuilds.
    anim->stateMachine = machine;
    anim->Play("Reveal");
    anim->Advance(0);
    calls.clear();
    for (float dt : c.advances) anim->Advance(dt);
    // The whole record is compared, so a second Ping or any behaviour call would fail the case.
    EXPECT_EQ(calls, (std::vector<std::string>{"Ping"}));
    EXPECT_EQ(State(), c.exitTransition ? "Static" : "Reveal");
  }
}

TEST_F(AnimationPlayerTest, ExitPointBelowOneComesRoundOnEveryPass) {
  // Idle plays a looping one-second clip; leaving it for Done waits for 0.9 of a pass.
  auto machine = std::make_shared<StateMachine>(*anim->stateMachine);
  StateTransition exit;
  exit.from = "Idle";
  exit.to = "Done";
  exit.hasExitTime = true;
  exit.exitTime = 0.9f;
  // Lets a case hold the transition back by setting IsWalking. The threshold plays no part in
  // ifNot.
  exit.conditions = {{"IsWalking", "ifNot", 0}};
  // Replaces the whole list, so nothing else can take the machine out of Idle.
  machine->layers[0].transitions = {exit};
  anim->stateMachine = machine;
  struct Case {
    std::string name;
    float from;
    std::vector<float> advances;
    bool walkingUntilLastStep;
    std::string state;
  };
  // The held-off case stands at 1.95 while held and at 2.15 once let go: its point at 1.9 was
  // passed by an earlier step, and the one at 2.9 is still ahead. The last case steps from 1.7 to
  // 2.0, over the point at 1.9, with the hold already lifted.
  const std::vector<Case> cases = {
      {"before the point", 0, {0.85f}, false, "Idle"},
      {"inside the rest of the pass", 0, {0.85f, 0.1f}, false, "Done"},
      {"a step over the point and the end of the pass", 0, {0.85f, 0.2f}, false, "Done"},
      {"one long step over the point", 0, {1.5f}, false, "Done"},
      {"a later pass, before its point", 0, {1.5f, 0.2f}, true, "Idle"},
      {"a later pass, held off at its point and let go after it", 0, {1.5f, 0.45f, 0.2f}, true, "Idle"},
      {"a later pass, let go as it passes its point", 1.2f, {0.5f, 0.3f}, true, "Done"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    anim->ResetToDefault();
    anim->Play("Idle", 0, c.from);
    anim->SetBool("IsWalking", c.walkingUntilLastStep);
    anim->Advance(0);
    for (std::size_t i = 0; i < c.advances.size(); ++i) {
      // Lifted before the last step, so only that step can start the transition; an exit point
      // passed earlier does not count.
      if (i + 1 == c.advances.size()) anim->SetBool("IsWalking", false);
      anim->Advance(c.advances[i]);
    }
    EXPECT_EQ(State(), c.state);
  }
}

TEST_F(AnimationPlayerTest, AnIntEventGetsTheDefaultForANumberNoIntHolds) {
  struct Case {
    float argument;
    std::string expected;
  };
  // A fraction is cut off, not rounded. -2147483648 is the lowest int and passes; 2147483648 is
  // one above the highest, so the method gets 0, as it does for the far larger values.
  const std::vector<Case> cases = {
      {7.9f, "Count 7"},
      {-2147483648.0f, "Count -2147483648"},
      {2147483648.0f, "Count 0"},
      {3e20f, "Count 0"},
      {-3e20f, "Count 0"},
  };
  const auto shared = anim->stateMachine;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    auto machine = std::make_shared<StateMachine>(*shared);
    // Copying the machine still shares its clips, so the clip is copied too before its events are
    // replaced.
    auto clip = std::make_shared<AnimationClip>(*machine->layers[0].states[0].clip);  // Idle's
    clip->events = {ClipEvent{.time = 0, .method = "Count", .argument = {c.argument}}};
    machine->layers[0].states[0].clip = clip;
    anim->stateMachine = machine;
    anim->ResetToDefault();
    // Enters Idle without firing the event at time 0, which is left for the step after the record
    // is cleared.
    anim->Advance(0);
    calls.clear();
    anim->Advance(0.1f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{c.expected}));
  }
}

TEST_F(AnimationPlayerTest, EventWithoutAReceiverIsReported) {
  obj->GetComponent<AnimEventProbe>()->SetEnabled(false);  // switched off still receives
  Destroy(obj->GetComponent<AnimEventProbe>());            // gone does not
  // The step covers the start of Idle's clip, whose event calls Hit, a method only the probe had.
  anim->Advance(0.1f);
  EXPECT_TRUE(log->Contains("[AnimationPlayer] Animation event 'Hit' of clip 'Bob' has no receiver"));
}

TEST_F(AnimationPlayerTest, BehavioursHearEnterUpdateAndExitAroundABlend) {
  anim->Advance(0.5f);
  anim->SetBool("IsWalking", true);
  anim->Advance(0.1f);  // the blend starts after this advance: walk enters
  anim->Advance(0.2f);  // and ends with this one: idle exits
  // Events fire before transitions are tried, so the clip's calls stand ahead of walk's entry.
  // Idle keeps running through the blend and leaves at 0.5 + 0.1 + 0.2 = 0.8.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"idle enter 0", "Hit start", "Count 7", "walk enter 0",
                                               "idle exit 80"}));
  EXPECT_EQ(Calls(true).back(), "walk update 80");  // 0.2 s at speed 2 of a 0.5 s clip
}

// Counts passes through its state and pulls a trigger after the second, as a game behaviour may.
class TwoPasses : public StateBehaviour {
 public:
  int passes = 0;
  // The same instance serves each visit to the state, so the count has to start again on entry.
  void OnEnter(AnimationPlayer&, const StateInfo&, int) override { passes = 0; }
  void OnUpdate(AnimationPlayer& a, const StateInfo& s, int) override {
    // The count goes up only once the next pass is complete, by at most one per update: 1 at
    // normalized time 1, then 2 at time 2, which pulls the trigger.
    if (s.normalizedTime >= passes + 1 && ++passes >= 2) a.SetTrigger("Finish");
  }
};
NMT_REGISTER_STATE_BEHAVIOUR(TwoPasses);

TEST_F(AnimationPlayerTest, BehaviourMayPullATrigger) {
  auto machine = std::make_shared<StateMachine>(*anim->stateMachine);
  // The first state is Idle, the default, so the behaviour runs without a Play.
  machine->layers[0].states[0].behaviours = {{"TwoPasses", Json::object()}};
  anim->stateMachine = machine;
  for (int i = 0; i < 19; ++i) anim->Advance(0.1f);
  EXPECT_EQ(State(), "Idle");
  anim->Advance(0.1f);  // the second pass ends: trigger set during the update
  // Updates come after transitions within an advance, so the trigger is first seen by the next
  // one, for which a zero step is enough.
  anim->Advance(0);
  EXPECT_EQ(State(), "Done");
}

// Asks for the reset from inside its own callback. Rebuilding on the spot would destroy this
// object while its method runs.
class ResetOnEnter : public StateBehaviour {
 public:
  void OnEnter(AnimationPlayer& a, const StateInfo&, int) override { a.ResetToDefault(); }
};
NMT_REGISTER_STATE_BEHAVIOUR(ResetOnEnter);

TEST_F(AnimationPlayerTest, ResetAskedDuringAnAdvanceHappensAsItEnds) {
  auto clip = std::make_shared<AnimationClip>();
  clip->length = 1;
  clip->loop = false;
  ClipEvent reset;
  // Lies inside the single step of 0.6 s that the test takes.
  reset.time = 0.5f;
  reset.method = "ResetToDefault";
  clip->events = {reset};
  auto machine = std::make_shared<StateMachine>(*anim->stateMachine);
  // Added at the end, so the existing states keep their places. This one has no clip; its
  // behaviour alone asks for the reset.
  machine->layers[0].states.push_back({"Eager", nullptr, 1, {{"ResetOnEnter", Json::object()}}});
  machine->layers[0].states.push_back({"Busy", clip, 1, {}});
  anim->stateMachine = machine;
  struct Case {
    std::string name;
    std::string state;
  };
  const std::vector<Case> cases = {{"by an animation event", "Busy"}, {"by a state behaviour", "Eager"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    anim->ResetToDefault();
    // Changed from its default, so that the check below can tell a real reset from a mere change
    // of state.
    anim->SetBool("IsWalking", true);
    anim->Play(c.state);
    // One step applies the Play, reaches the request and carries out the reset as it ends.
    anim->Advance(0.6f);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(anim->GetBool("IsWalking"));
    calls.clear();
    anim->Advance(0);
    // The reset leaves the default state waiting to be entered, so idle's OnEnter comes with this
    // advance and not with the one before.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"idle enter 0"}));
  }
}

TEST_F(AnimationPlayerTest, CurvesDriveTheirProperties) {
  anim->Advance(0.25f);
  EXPECT_NEAR(obj->GetTransform().LocalPosition().y, 0.5f, 1e-5f);
  EXPECT_NEAR(glow->GetComponent<Sprite>()->color.a, 0.75f, 1e-5f);
  EXPECT_EQ(glow->GetTransform().LocalScale().x, 1);  // constant until its next key
  anim->Advance(0.5f);
  EXPECT_EQ(glow->GetTransform().LocalScale().x, 3);

  anim->Play("Reveal");
  anim->Advance(0);
  // The curve has Body still off at the start of the clip and on by 0.6 s.
  EXPECT_FALSE(body->ActiveSelf());
  auto* sprite = obj->GetComponent<Sprite>();
  ASSERT_NE(sprite->picture, nullptr);
  EXPECT_EQ(sprite->picture->PixelAt(0, 0).r, 1);
  anim->Advance(0.6f);
  EXPECT_TRUE(body->ActiveSelf());
  anim->Advance(0.6f);
  EXPECT_EQ(sprite->picture->PixelAt(0, 0).b, 1);
  EXPECT_NEAR(obj->GetTransform().LocalPosition().x, 2.4f, 1e-4f);
  anim->Advance(5);  // past the end: on to the next state, in the clip's last pose
  EXPECT_EQ(State(), "Static");
  // Static has no clip to move the object, so 4 is what Reveal left at its end: a cut draws the
  // old clip once more before leaving it.
  EXPECT_NEAR(obj->GetTransform().LocalPosition().x, 4, 1e-4f);
}

TEST_F(AnimationPlayerTest, BlendMixesTheTwoClips) {
  anim->Advance(0.5f);  // Bob at its top: y 1
  anim->SetBool("IsWalking", true);
  // A zero step starts the blend without moving Bob from 0.5 s, so the next 0.1 s is exactly half
  // of the 0.2 s blend.
  anim->Advance(0);            // blend starts
  anim->Advance(0.1f);         // half way: Bob 0.8 ... Walk 10
  const float bob = 1 - 0.2f;  // y at 0.6 s of Bob
  // Half of each clip: (0.8 + 10) / 2 = 5.4.
  EXPECT_NEAR(obj->GetTransform().LocalPosition().y, Lerp(bob, 10, 0.5f), 1e-3f);
  EXPECT_NEAR(obj->GetTransform().LocalEuler().z, 36, 0.01f);  // only Walk turns: its own value
}

TEST_F(AnimationPlayerTest, PlayByHashAndResetToDefault) {
  // The integer argument picks the hash overload. The start of 0.5 is in passes, not seconds.
  anim->Play(AnimationPlayer::NameHash("Walk"), 0, 0.5f);
  EXPECT_EQ(State(), "Idle");  // takes effect when the machine runs
  anim->Advance(0);
  EXPECT_EQ(State(), "Walk");
  EXPECT_NEAR(anim->CurrentState(0).normalizedTime, 0.5f, 1e-5f);
  anim->SetBool("IsWalking", true);
  anim->ResetToDefault();
  // Parameters are back at once, whereas the default state is entered only by the advance below.
  EXPECT_FALSE(anim->GetBool("IsWalking"));
  anim->Advance(0);
  EXPECT_EQ(State(), "Idle");

  // An unknown state leaves no request behind, so the advance further down stays in Idle.
  anim->Play("Nowhere");
  EXPECT_TRUE(log->Contains("[AnimationPlayer] State 'Nowhere' not found on layer 0"));
  anim->SetBool("Nothing", true);
  EXPECT_TRUE(log->Contains("[AnimationPlayer] No parameter 'Nothing'"));
  anim->Advance(0);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimationPlayerTest, RunsEveryFrameOnScaledTime) {
  Step(30);  // half a second at 60 frames per second
  EXPECT_NEAR(anim->CurrentState(0).normalizedTime, 0.5f, 1e-3f);
  // A switched-off player gets no more frames, so its clock stays at 0.5 but can still be read.
  anim->SetEnabled(false);
  Step(30);
  EXPECT_NEAR(anim->CurrentState(0).normalizedTime, 0.5f, 1e-3f);
}

TEST_F(AnimationPlayerTest, ClipAssetWithWrongTypesKeepsDefaultsAndSaysSo) {
  SerialContext ctx;
  AnimationClip clip;
  const Json json = Json::parse(R"({ "length": "long", "loop": false,
      "events": [ { "time": 0.5, "method": "Hit", "argument": [1] } ] })");
  // Wrong types do not make the read fail: each is noted in the context and its field keeps its
  // default.
  ASSERT_TRUE(Codec<AnimationClip>::Read(clip, json, ctx));
  EXPECT_EQ(clip.length, 0);
  EXPECT_FALSE(clip.loop);
  ASSERT_EQ(clip.events.size(), 1u);
  EXPECT_EQ(clip.Length(), 0.5f);  // taken from the last event
  // One for the text given as length, one for the array given as argument; the event itself is
  // kept.
  EXPECT_EQ(ctx.Problems().size(), 2u);
}

}  // namespace
}  // namespace engine
