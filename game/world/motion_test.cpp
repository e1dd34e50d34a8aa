// Procedural motion, the beam, the copy on enable, the animator helpers and the simple scene
// scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/anim/animation_player.h"
#include "engine/anim/state_machine.h"
#include "engine/platform/random.h"
#include "engine/render/picture.h"
#include "engine/scene/runtime.h"
#include "engine/scene/time.h"
#include "engine/serial/json_record.h"
#include "engine/world/line_strip.h"
#include "engine/world/sprite.h"
#include "game/world/animation_loop_counter.h"
#include "game/world/animator_helpers.h"
#include "game/world/beam_2d.h"
#include "game/world/copy_transform_on_enable.h"
#include "game/world/simple_scripts.h"
#include "game/world/sine_behavior.h"
#include "game/world/testing/world_scene.h"

namespace {

using engine::Entity;
using engine::Vec3;
using Kind = SineBehavior::SineType;

class MotionTest : public world_testing::WorldSceneTest {
 protected:
  // The positions and scales expected in the sine tests are offsets from this start pose. The
  // fields are filled in after AddComponent, so callers set any others they need before running a
  // frame.
  SineBehavior* Sine(Kind kind, float amplitude, float frequency) {
    Entity* e = Point("Moving", {1, 2, 3});
    e->GetTransform().SetLocalScale({2, 2, 1});
    auto* s = e->AddComponent<SineBehavior>();
    s->sineType = kind;
    s->amplitude = amplitude;
    s->frequency = frequency;
    return s;
  }
};

TEST_F(MotionTest, PeriodicKindsFollowTheFixedStepClock) {
  struct Case {
    Kind kind;
    std::function<void(const engine::Transform&, float s, float wave)> check;
  };
  const Case cases[] = {
      {Kind::PositionX, [](const engine::Transform& t, float s, float) {
         EXPECT_NEAR(t.LocalPosition().x, 1 + s, 1e-4f);
         EXPECT_EQ(t.LocalPosition().y, 2);
       }},
      {Kind::PositionY, [](const engine::Transform& t, float s, float) {
         EXPECT_NEAR(t.LocalPosition().y, 2 + s, 1e-4f);
         EXPECT_EQ(t.LocalPosition().z, 3);
       }},
      {Kind::PositionY_UpOnly, [](const engine::Transform& t, float, float wave) {
         // The wave is first moved from -1..1 to 0..1 and then scaled by the amplitude 0.5, so y
         // stays between 2 and 2.5; a wave of 0 gives 2.25.
         EXPECT_NEAR(t.LocalPosition().y, 2 + (wave + 1) * 0.5f * 0.5f, 1e-4f);
       }},
      {Kind::Rotation, [](const engine::Transform& t, float s, float) {
         const float z = t.LocalEuler().z;
         // Brings an angle reported as 0 to 360 back to a signed one: 359.6 becomes -0.4, which
         // can be compared with s.
         EXPECT_NEAR(z > 180 ? z - 360 : z, s, 1e-2f);
       }},
      {Kind::Scale, [](const engine::Transform& t, float s, float) {
         EXPECT_NEAR(t.LocalScale().x, 2 + s, 1e-4f);
         EXPECT_EQ(t.LocalScale().z, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    engine::Runtime::Reset();
    SineBehavior* s = Sine(c.kind, 0.5f, -2);  // a negative frequency runs the wave backwards
    Seconds(0.7f);
    // The expected wave comes from the fixed clock itself, not from 0.7, because whole steps need
    // not add up to exactly the time asked for. The assertion below makes sure the clock has run:
    // at time 0 a component that never moves could pass.
    const float t = static_cast<float>(engine::Time::FixedTime());
    ASSERT_GT(t, 0.5f);
    const float wave = std::sin(t * -2);
    c.check(s->GetTransform(), 0.5f * wave, wave);
  }
}

TEST_F(MotionTest, OpacityClampsTheAlphaAndNeedsASprite) {
  SineBehavior* s = Sine(Kind::Opacity, 1, 1);
  auto* sprite = s->GetEntity().AddComponent<engine::Sprite>();
  sprite->color = engine::Color(0.2f, 0.4f, 0.6f, 1);
  bool sawOne = false, sawZero = false;
  // Seven seconds at 60 frames a second cover a full period of sin(t), about 6.28 seconds, so both
  // crest and trough are seen.
  for (int i = 0; i < 60 * 7; ++i) {
    Frame();
    const float wave = std::sin(static_cast<float>(engine::Time::FixedTime()));
    const float a = sprite->color.a;
    // Alpha has to reach its limit by the time the wave passes 0.5 either way; between -0.5 and
    // 0.5 its value is left open.
    if (wave > 0.5f) {
      EXPECT_EQ(a, 1) << wave;
    }
    if (wave < -0.5f) {
      EXPECT_EQ(a, 0) << wave;
    }
    sawOne |= a == 1;
    sawZero |= a == 0;
    EXPECT_FLOAT_EQ(sprite->color.r, 0.2f);
  }
  EXPECT_TRUE(sawOne && sawZero);

  engine::Runtime::Reset();
  Sine(Kind::Opacity, 1, 1);
  Seconds(1);  // nothing to fade: nothing happens
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(MotionTest, OneShotsStopAtTheirTargetAndStayFinished) {
  struct Case {
    const char* name;
    Kind kind;
    // For one-shots the frequency is a rate per second; ax and ay give the diagonal kind its
    // offset in place of amplitude.
    float amplitude, frequency, ax, ay;
    float at1s;              // progress after one second (y, or x, or scale x)
    Vec3 end;                // local position, or scale for the grow-in
    // An upper limit with some slack: 2 units at 1 a second need 120 frames and get 140; the
    // diagonal (3, 4) is 5 long, needs 60 at 5 a second and gets 70.
    int framesToFinish;      // at most
  };
  // A grow-in ends at the start scale times the amplitude without its sign: (2, 2, 1) times 0.5 is
  // (1, 1, 0.5). The moves keep the sign, hence y going from 2 down to 0.
  const Case cases[] = {
      {"down 2 at 1 a second", Kind::MoveY_Once, -2, 1, 0, 0, 1, {1, 0, 3}, 140},
      {"right 1 at 2 a second", Kind::MoveX_Once, 1, 2, 0, 0, 2, {2, 2, 3}, 40},
      {"a diagonal", Kind::MoveXY_Once, 0, 5, 3, 4, 2, {4, 6, 3}, 70},
      {"a diagonal of length 0 finishes at once", Kind::MoveXY_Once, 0, 5, 0, 0, 2, {1, 2, 3}, 2},
      {"a grow-in to half size", Kind::Scale_Once, -0.5f, 0.25f, 0, 0, 2, {1, 1, 0.5f}, 140},
      {"a grow-in of 0 snaps to nothing", Kind::Scale_Once, 0, 1, 0, 0, 0, {0, 0, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime::Reset();
    SineBehavior* s = Sine(c.kind, c.amplitude, c.frequency);
    s->amplitudeX = c.ax;
    s->amplitudeY = c.ay;
    const engine::Transform& t = s->GetTransform();
    int frames = 0;
    // The cap of 300 frames turns a one-shot that never finishes into a failed check below instead
    // of an endless loop.
    while (!s->Finished() && frames < 300) {
      Frame();
      ++frames;
    }
    EXPECT_LE(frames, c.framesToFinish);
    const Vec3 got = c.kind == Kind::Scale_Once ? t.LocalScale() : t.LocalPosition();
    EXPECT_NEAR(got.x, c.end.x, 1e-5f);
    EXPECT_NEAR(got.y, c.end.y, 1e-5f);
    EXPECT_NEAR(got.z, c.end.z, 1e-5f);
    // Finished stays finished, across a switch off and on too.
    s->SetEnabled(false);
    s->SetEnabled(true);
    Seconds(1);
    const Vec3 later = c.kind == Kind::Scale_Once ? t.LocalScale() : t.LocalPosition();
    EXPECT_EQ(later, got);
  }

  // Half-way: MoveY_Once at 1 a second has gone 1 unit down after a second.
  engine::Runtime::Reset();
  SineBehavior* s = Sine(Kind::MoveY_Once, -2, 1);
  Seconds(1);
  EXPECT_NEAR(s->GetTransform().LocalPosition().y, 1, 0.03f);
  // The grow-in starts from nothing before its first step.
  engine::Runtime::Reset();
  s = Sine(Kind::Scale_Once, 1, 1);
  Frame();
  // One frame grows it by about a sixtieth of the base scale 2, some 0.03.
  EXPECT_LT(s->GetTransform().LocalScale().x, 0.1f);
}

// At +1 a second each of these would be done within the 3 seconds; at -1 they may neither finish
// nor drift backwards. A grow-in holds at scale 0, where it starts.
TEST_F(MotionTest, ANegativeRateLeavesAOneShotWhereItIs) {
  for (Kind kind : {Kind::MoveX_Once, Kind::MoveY_Once, Kind::MoveXY_Once, Kind::Scale_Once}) {
    SCOPED_TRACE(static_cast<int>(kind));
    engine::Runtime::Reset();
    SineBehavior* s = Sine(kind, 2, -1);
    s->amplitudeX = 1;
    s->amplitudeY = 1;
    Seconds(3);
    EXPECT_FALSE(s->Finished());
    const engine::Transform& t = s->GetTransform();
    EXPECT_EQ(kind == Kind::Scale_Once ? t.LocalScale() : t.LocalPosition(),
              kind == Kind::Scale_Once ? Vec3(0, 0, 0) : Vec3(1, 2, 3));
  }
}

// ------------------------------------------------------------------ beam

TEST_F(MotionTest, TheBeamJoinsItsEndsAndNeverDrawsThinnerThanAHundredth) {
  Entity* e = Make("Beam");
  auto* line = e->AddComponent<engine::LineStrip>();
  auto* beam = e->AddComponent<Beam2D>();
  // The pulse amplitude is larger than the base width, so an unlimited width could drop to 0.12 -
  // 0.2, below zero; that brings out the floor of 0.01.
  beam->baseWidth = 0.12f;
  beam->pulseAmplitude = 0.2f;
  Entity* a = Point("A", {-1, 0, 0});
  Entity* b = Point("B", {2, 1, 0});
  beam->SetEndpoints(a, b);
  ASSERT_EQ(line->PointCount(), 2);
  EXPECT_EQ(line->Point(1), Vec3(2, 1, 0));
  float thinnest = 1;
  for (int i = 0; i < 300; ++i) {
    Frame();
    thinnest = std::min(thinnest, line->startWidth);
    EXPECT_EQ(line->startWidth, line->endWidth);
  }
  EXPECT_FLOAT_EQ(thinnest, 0.01f);
  b->GetTransform().SetPosition({5, 5, 0});
  Frame();
  EXPECT_EQ(line->Point(1), Vec3(5, 5, 0));
  beam->SetVisible(false);
  EXPECT_FALSE(line->Enabled());
  engine::Destroy(b);
  Frame(2);  // an end gone: the line stays as it was
  EXPECT_EQ(line->Point(1), Vec3(5, 5, 0));

  // With no LineStrip beside it the beam reports one error; the count of 1 also shows that the
  // beam above logged none.
  Make("Bare")->AddComponent<Beam2D>();
  EXPECT_EQ(log->Count(engine::LogLevel::Error, "[Beam2D]"), 1);
}

// ------------------------------------------------------------------ copy on enable

class CopyTest : public world_testing::WorldSceneTest {
 protected:
  void SetUp() override {
    WorldSceneTest::SetUp();
    Build();
  }
  // Kept apart from SetUp because a test that resets the runtime must build again: source, copier
  // and copy point into the scene and have to be set anew before use.
  void Build() {
    Entity* holder = Point("Holder", {10, 0, 0});
    source = Point("Source", {0, 0, 0}, holder);
    source->GetTransform().SetLocalPosition({1, 2, 0});  // world (11, 2)
    source->GetTransform().SetLocalEuler({0, 0, 30});
    source->GetTransform().SetLocalScale({2, 3, 1});
    Entity* parent = Point("Parent", {-5, 0, 0});
    copier = Point("Hint", {-5, 0, 0}, parent);  // local (0, 0)
    // Inactive before the component goes on, so the first enable happens when a test asks for it,
    // with source and offset already set.
    copier->SetActive(false);
    copy = copier->AddComponent<CopyTransformOnEnable>();
    copy->source = source;
    copy->offsetY = 1.5f;
  }
  Entity *source = nullptr, *copier = nullptr;
  CopyTransformOnEnable* copy = nullptr;
};

TEST_F(CopyTest, ItCopiesAtTheEndOfTheFrameInLocalOrWorldSpace) {
  for (bool local : {true, false}) {
    SCOPED_TRACE(local ? "local" : "world");
    engine::Runtime::Reset();
    Build();
    copy->useLocalSpace = local;
    copier->SetActive(true);
    EXPECT_EQ(copier->GetTransform().LocalPosition(), Vec3(0, 0, 0));  // not yet
    Frame();
    // World x 11 under a parent at -5 is local 16. Neither parent is shifted in y, so both modes
    // give 2 + 1.5 = 3.5.
    const engine::Transform& t = copier->GetTransform();
    // Local: the source's local place (1, 2) under another parent; world: its world place.
    EXPECT_NEAR(t.LocalPosition().x, local ? 1 : 16, 1e-4f);
    EXPECT_NEAR(t.LocalPosition().y, 3.5f, 1e-4f);
    EXPECT_NEAR(t.LocalEuler().z, 30, 1e-3f);
    EXPECT_EQ(t.LocalScale(), Vec3(2, 3, 1));
    EXPECT_TRUE(copy->Copied());
  }
}

TEST_F(CopyTest, OnceMeansOnceUntilANewSourceAndAVanishedSourceCopiesNothing) {
  copier->SetActive(true);
  Frame();
  // Moved so that a second copy would show: it would put the copier at (4, 5.5).
  source->GetTransform().SetLocalPosition({4, 4, 0});
  copier->SetActive(false);
  copier->SetActive(true);
  Frame();
  EXPECT_EQ(copier->GetTransform().LocalPosition(), Vec3(1, 3.5f, 0));  // copyOnce: kept

  // The source destroyed in the frame it was enabled: nothing copied, nothing marked.
  engine::Runtime::Reset();
  Build();
  copier->SetActive(true);
  // The copy is still pending here, since it runs at the end of the frame; by then the source is
  // gone, so the component stays uncopied and open to a later copy.
  engine::Destroy(source);
  Frame();
  EXPECT_FALSE(copy->Copied());
  EXPECT_EQ(copier->GetTransform().LocalPosition(), Vec3(0, 0, 0));
  Entity* other = Point("Other", {7, 7, 0});
  copy->SetSource(other);
  Frame();
  EXPECT_EQ(copier->GetTransform().LocalPosition(), Vec3(0, 0, 0));  // SetSource does not copy
  copier->SetActive(false);
  copier->SetActive(true);
  Frame();
  // x is 7 and not 12, as it would be in world space under the parent at -5, so the default is
  // local space; y is 7 + 1.5.
  EXPECT_EQ(copier->GetTransform().LocalPosition(), Vec3(7, 8.5f, 0));

  // Without copyOnce every enable copies.
  copy->copyOnce = false;
  other->GetTransform().SetLocalPosition({1, 1, 0});
  copier->SetActive(false);
  copier->SetActive(true);
  Frame();
  EXPECT_EQ(copier->GetTransform().LocalPosition(), Vec3(1, 2.5f, 0));
}

// ------------------------------------------------------------------ animator helpers

std::shared_ptr<engine::StateMachine> Machine() {
  // The transition from * leads to Wave from any state once the trigger Finish is set, which is
  // how the tests see that trigger.
  auto machine = std::make_shared<engine::StateMachine>();
  // EXPECT and not ASSERT: gtest's fatal checks return without a value and do not compile in a
  // function that returns one.
  EXPECT_TRUE(engine::FromJson(R"({
    "parameters": [{ "name": "IsWalking", "type": "bool" }, { "name": "Finish", "type": "trigger" }],
    "layers": [{ "defaultState": "Idle Blinking",
      "states": [{ "name": "Idle Blinking" }, { "name": "Walk Blinking" }, { "name": "death" },
                 { "name": "Wave" }],
      "transitions": [{ "from": "*", "to": "Wave",
                        "conditions": [{ "parameter": "Finish", "mode": "if" }] }] }] })",
                               *machine).ok);
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->length = 1;
  clip->loop = true;
  // The states exist only once the JSON is read. They share one looping clip of 1 second, so a
  // normalized time of 1 is one loop.
  for (auto& s : machine->layers[0].states) s.clip = clip;
  return machine;
}

class AnimatorHelpersTest : public world_testing::WorldSceneTest {
 protected:
  engine::AnimationPlayer* Animated() {
    // As a scene builds it: the machine is set before the player is created.
    object = Make("Npc");
    object->SetActive(false);
    auto* a = object->AddComponent<engine::AnimationPlayer>();
    a->stateMachine = Machine();
    object->SetActive(true);
    return a;
  }
  static bool In(const engine::AnimationPlayer* a, const char* state) {
    return a->CurrentState(0).IsName(state);
  }
  Entity* object = nullptr;
};

TEST_F(AnimatorHelpersTest, TheLoopCounterFinishesAtTheTargetAndAtEveryLoopAfter) {
  engine::AnimationPlayer* a = Animated();
  Frame();
  AnimationLoopCounter counter;  // as the state machine would call it
  engine::StateInfo info;
  counter.OnEnter(*a, info, 0);
  // 1.0 and 2.0 each complete a loop and 2.99 is still inside the third, so the count is 2 and,
  // with a target of 3, the trigger is not yet set.
  for (float t : {0.5f, 1.0f, 1.5f, 2.0f, 2.99f}) {
    info.normalizedTime = t;
    counter.OnUpdate(*a, info, 0);
  }
  EXPECT_EQ(counter.CurrentLoop(), 2);
  // Advancing by 0 lets the machine act on a trigger without moving its time.
  a->Advance(0);
  EXPECT_TRUE(In(a, "Idle Blinking"));
  info.normalizedTime = 3;
  counter.OnUpdate(*a, info, 0);  // the third loop
  a->Advance(0);
  EXPECT_TRUE(In(a, "Wave"));
  a->Play("Idle Blinking");
  info.normalizedTime = 4;
  counter.OnUpdate(*a, info, 0);  // the fourth: again
  a->Advance(0);
  EXPECT_TRUE(In(a, "Wave"));

  counter.OnEnter(*a, info, 0);  // a new entry counts afresh
  EXPECT_EQ(counter.CurrentLoop(), 0);
  info.normalizedTime = 10;  // however far time jumped, one loop per update
  counter.OnUpdate(*a, info, 0);
  EXPECT_EQ(counter.CurrentLoop(), 1);
}

TEST_F(AnimatorHelpersTest, RandomStartWithoutDelayAppliesSpeedAndPlaceInTheFirstFrame) {
  auto run = [&] {
    engine::Runtime::Reset();
    engine::Random::Seed(7);
    engine::AnimationPlayer* a = Animated();
    auto* r = object->AddComponent<AnimatorRandomStart>();
    r->maxDelay = 0;
    Frame();
    EXPECT_GE(a->GetSpeed(), 0.85f);
    EXPECT_LE(a->GetSpeed(), 1.25f);
    return std::pair{a->GetSpeed(), a->CurrentState(0).normalizedTime};
  };
  const auto first = run();
  EXPECT_GT(first.second, 0);  // a random place in the clip
  EXPECT_LT(first.second, 1.3f);
  EXPECT_EQ(run(), first);  // the same seed, the same start
}

TEST_F(AnimatorHelpersTest, StartModeSetsWalkingWhenCreated) {
  engine::AnimationPlayer* a = Animated();
  // Switched off around AddComponent so that startWalking is set before the component is created.
  // No frame runs before the check, so the parameter has to be set during activation.
  object->SetActive(false);
  object->AddComponent<AnimatorStartMode>()->startWalking = true;
  object->SetActive(true);
  EXPECT_TRUE(a->GetBool("IsWalking"));
  // Without a state machine the helpers do nothing, and say nothing.
  Entity* bare = Make("Bare");
  bare->AddComponent<AnimatorStartMode>();
  bare->AddComponent<SimpleAnimBrain>();
  bare->AddComponent<AnimatorRandomStart>();
  Frame(3);
  EXPECT_EQ(log->Count(engine::LogLevel::Error) + log->Count(engine::LogLevel::Warning), 0);
}

TEST_F(AnimatorHelpersTest, TheBrainPlaysItsModeAtTheEndOfTheFrameOrAtOnce) {
  engine::AnimationPlayer* a = Animated();
  object->SetActive(false);
  auto* brain = object->AddComponent<SimpleAnimBrain>();
  brain->mode = SimpleAnimBrain::Mode::Death;
  object->SetActive(true);
  EXPECT_TRUE(In(a, "Idle Blinking"));  // not yet
  Frame();
  EXPECT_TRUE(In(a, "death"));

  brain->applyAtEndOfFrame = false;
  brain->SetMode(SimpleAnimBrain::Mode::Walk);
  a->Advance(0);  // what the player shows once it next runs
  EXPECT_TRUE(In(a, "Walk Blinking"));

  brain->SetEnabled(false);
  // The number 2 picks Death, as the last check shows. Enabling applies the remembered mode, and
  // because applyAtEndOfFrame is still off it needs no frame.
  brain->SetMode(2);  // while switched off: only remembered
  Frame();
  EXPECT_TRUE(In(a, "Walk Blinking"));
  brain->SetEnabled(true);
  a->Advance(0);
  EXPECT_TRUE(In(a, "death"));
}

// ------------------------------------------------------------------ simple scripts

TEST_F(MotionTest, TheRotatorSpeedsUpToItsLimitAndTurnsTheOtherWay) {
  Entity* e = Make("Windmill");
  auto* r = e->AddComponent<ObjectRotator>();
  Frame();
  engine::Input::KeyDown("Right");
  // The limit of 200 is reached between 17.9 and 18.1 seconds of holding the key, which pins down
  // the acceleration as well as the cap.
  Seconds(17.9f);
  EXPECT_LT(r->rotationSpeed, 200);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(r->rotationSpeed, 200);
  Seconds(2);
  EXPECT_FLOAT_EQ(r->rotationSpeed, 200);
  engine::Input::KeyDown("Left");  // both: both changes, no net change
  const float before = r->rotationSpeed;
  Seconds(1);
  EXPECT_NEAR(r->rotationSpeed, before, 1e-3f);
  engine::Input::Reset();
  // A positive speed turns clockwise: a negative angle about z.
  const float z0 = e->GetTransform().LocalEuler().z;
  Frame();
  const float z1 = e->GetTransform().LocalEuler().z;
  // Takes the short way round across the 0/360 seam: from 1 to 357.67 the difference 356.67
  // becomes -3.33, one frame's share of 200 degrees a second.
  const float turned = std::remainder(z1 - z0, 360.0f);
  EXPECT_NEAR(turned, -200 / 60.0f, 0.01f);
}

TEST_F(MotionTest, TheCameraScriptMovesRightWhenBothArrowsAreHeld) {
  Entity* e = Point("Camera", {0, 0, -10});
  e->AddComponent<CameraMovement>();
  Frame();
  engine::Input::KeyDown("Right");
  engine::Input::KeyDown("Left");
  // Right wins over Left at 5 units a second; with Right let go, a second of Left brings it back
  // to 0. The tolerance is just over one frame's step, 5 / 60.
  Seconds(1);
  EXPECT_NEAR(e->GetTransform().Position().x, 5, 0.1f);
  engine::Input::KeyUp("Right");
  Seconds(1);
  EXPECT_NEAR(e->GetTransform().Position().x, 0, 0.1f);
}

TEST_F(MotionTest, TheBulletStartsWhereItStandsAndWavesAcrossItsWorldAxis) {
  for (bool onY : {true, false}) {
    SCOPED_TRACE(onY);
    engine::Runtime::Reset();
    Entity* e = Point("Plane", {1, 1, 0});
    e->GetTransform().SetLocalEuler({0, 0, 90});  // flies up
    auto* b = e->AddComponent<WavyBullet>();
    b->waveOnY = onY;
    Frame();
    // The first frame sets the starting point and must not move the bullet; flight and wave are
    // counted from here.
    const Vec3 start = e->GetTransform().Position();
    EXPECT_NEAR(start.x, 1, 1e-4f);
    EXPECT_NEAR(start.y, 1, 1e-4f);
    Seconds(0.5f);
    const float t = 0.5f;
    // w is sin(2.5) * 0.5, about 0.3. With the wave on y the bullet is near (1, 3.8), otherwise
    // near (1.3, 3.5), whatever way it is turned.
    const float w = std::sin(t * 5) * 0.5f;
    const Vec3 p = e->GetTransform().Position();
    EXPECT_NEAR(p.x, 1 + (onY ? 0 : w), 0.02f);
    EXPECT_NEAR(p.y, 1 + 5 * t + (onY ? w : 0), 0.1f);
  }
}

TEST_F(MotionTest, TheScrollingBackgroundSlidesOneTileAndJumpsBack) {
  Entity* e = Point("Clouds", {3, 1, 0});
  auto* s = e->AddComponent<ScrollingBackground2D>();
  s->tileSizeX = 4;
  Frame();
  const double t0 = engine::Time::SinceStart();
  auto expected = [&] {
    // Speed 2 over a tile of 4 gives a period of 2 seconds; the travel v, wrapped to 0..4, is
    // taken off the start x of 3.
    const double v = engine::Time::SinceStart() * 2;
    return 3 - static_cast<float>(v - std::floor(v / 4) * 4);
  };
  EXPECT_NEAR(e->GetTransform().Position().x, expected(), 1e-4f);
  (void)t0;
  // With the first frame this makes about 1.97 seconds: v is 3.93 and x about -0.93. A tenth of a
  // second later v is 4.13, wraps to 0.13, and x is 2.87.
  Seconds(1.95f);
  EXPECT_NEAR(e->GetTransform().Position().x, expected(), 1e-4f);
  EXPECT_LT(e->GetTransform().Position().x, 0);  // nearly a tile to the left
  Seconds(0.1f);
  EXPECT_GT(e->GetTransform().Position().x, 2.5f);  // back near the start
  EXPECT_EQ(e->GetTransform().Position().y, 1);
}

TEST_F(MotionTest, AScrollingBackgroundWithoutATileWidthStaysWithOneWarning) {
  Entity* e = Point("Sky", {3, 1, 0});
  e->AddComponent<ScrollingBackground2D>();  // tileSizeX left at 0
  // Wrapping by a width of 0 would divide by zero, so the component has to stay put; two seconds
  // of frames yield a single warning, not one per frame.
  Seconds(2);
  EXPECT_EQ(e->GetTransform().Position(), Vec3(3, 1, 0));
  EXPECT_EQ(log->Count(engine::LogLevel::Warning, "[ScrollingBackground2D] Sky: tileSizeX = 0"), 1);
}

}  // namespace
