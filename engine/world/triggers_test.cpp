// Trigger enter and exit: who hears of them and when, including colliders that are switched off,
// deactivated or destroyed while they overlap a trigger.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/registry.h"
#include "engine/scene/time.h"
#include "engine/world/collider.h"
#include "engine/world/physics.h"
#include "engine/world/physics_body.h"
#include "engine/world/testing/world_fixture.h"
#include "engine/world/trigger_listener.h"

namespace engine {
namespace {

std::vector<std::string>* gHeard = nullptr;

// Writes "Own<Other" for an enter and "Own>Other" for an exit.
class TriggerRecorder : public Component, public TriggerListener {
 public:
  void OnTriggerEnter(Collider& other) override {
    if (gHeard) gHeard->push_back(GetEntity().Name() + "<" + other.GetEntity().Name());
  }
  void OnTriggerExit(Collider& other) override {
    if (gHeard) gHeard->push_back(GetEntity().Name() + ">" + other.GetEntity().Name());
  }
};

class TriggersTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    gHeard = &heard;
  }
  void TearDown() override {
    gHeard = nullptr;
    WorldTest::TearDown();
  }
  // A static trigger box 2 x 2 at the origin.
  Entity* Zone() {
    Entity* e = Make("Zone");
    e->AddComponent<RectCollider>()->size = {2, 2};
    e->GetComponent<RectCollider>()->SetTrigger(true);
    e->AddComponent<TriggerRecorder>();
    return e;
  }
  // A body with a small box at (x, 0); kinematic so that only we move it.
  Entity* Mover(const std::string& name, float x, BodyKind type = BodyKind::Kinematic) {
    Entity* e = Make(name);
    e->GetTransform().SetPosition({x, 0, 0});
    auto* rb = e->AddComponent<PhysicsBody>();
    rb->SetKind(type);
    rb->SetGravityScale(0);
    e->AddComponent<RectCollider>()->size = {0.5f, 0.5f};
    e->AddComponent<TriggerRecorder>();
    return e;
  }

 public:
  void Frames(int n) { Step(n); }
  std::vector<std::string> heard;
};

struct TriggerCase {
  std::string name;
  // Builds the scene and returns what happens after the first overlap was reported.
  std::function<void(TriggersTest&, Entity* zone, Entity* mover)> act;
  std::vector<std::string> expected;  // after the entry pair
};

TEST_F(TriggersTest, EnterAndExitTable) {
  const std::vector<TriggerCase> cases = {
      {"moved out again",
       [](TriggersTest& t, Entity*, Entity* m) {
         m->GetTransform().SetPosition({5, 0, 0});
         t.Frames(2);
       },
       {"Zone>Mover", "Mover>Zone"}},
      {"staying inside reports nothing more", [](TriggersTest& t, Entity*, Entity*) { t.Frames(10); }, {}},
      {"collider disabled inside: exit at once",
       [](TriggersTest& t, Entity*, Entity* m) {
         m->GetComponent<RectCollider>()->SetEnabled(false);
         t.heard.push_back("|");
         t.Frames(2);
       },
       {"Zone>Mover", "Mover>Zone", "|"}},
      {"object deactivated inside",
       [](TriggersTest& t, Entity*, Entity* m) {
         m->SetActive(false);
         t.Frames(2);
       },
       {"Zone>Mover"}},
      {"object destroyed inside: one exit, nothing after",
       [](TriggersTest& t, Entity*, Entity* m) {
         Destroy(m);
         t.Frames(3);
       },
       {"Zone>Mover"}},
      {"collider disabled and enabled again: exit then a new enter",
       [](TriggersTest& t, Entity*, Entity* m) {
         m->GetComponent<RectCollider>()->SetEnabled(false);
         m->GetComponent<RectCollider>()->SetEnabled(true);
         t.Frames(2);
       },
       {"Zone>Mover", "Mover>Zone", "Zone<Mover", "Mover<Zone"}},
      {"the trigger itself switched off",
       [](TriggersTest& t, Entity* z, Entity*) {
         z->GetComponent<RectCollider>()->SetEnabled(false);
         t.Frames(2);
       },
       {"Zone>Mover", "Mover>Zone"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    heard.clear();
    Entity* zone = Zone();
    Entity* mover = Mover("Mover", 5);
    Step(2);
    EXPECT_TRUE(heard.empty());
    mover->GetTransform().SetPosition({0.5f, 0, 0});
    Step(2);
    ASSERT_EQ(heard, (std::vector<std::string>{"Zone<Mover", "Mover<Zone"}));
    heard.clear();
    c.act(*this, zone, mover);
    EXPECT_EQ(heard, c.expected);
  }
}

TEST_F(TriggersTest, WhichPairsMeet) {
  struct Case {
    std::string name;
    bool moverHasBody;
    BodyKind type;
    bool moverIsTrigger;
    bool expectEnter;
  };
  const std::vector<Case> cases = {
      {"kinematic body", true, BodyKind::Kinematic, false, true},
      {"dynamic body", true, BodyKind::Dynamic, false, true},
      {"trigger on a body meets a trigger", true, BodyKind::Kinematic, true, true},
      {"static body never meets a static trigger", true, BodyKind::Static, false, false},
      {"collider without a body never meets a static trigger", false, BodyKind::Static, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    heard.clear();
    Zone();
    Entity* m = Make("Mover");
    m->GetTransform().SetPosition({0.5f, 0, 0});
    if (c.moverHasBody) {
      auto* rb = m->AddComponent<PhysicsBody>();
      rb->SetKind(c.type);
      rb->SetGravityScale(0);
    }
    m->AddComponent<CircleCollider>()->radius = 0.25f;
    m->GetComponent<CircleCollider>()->SetTrigger(c.moverIsTrigger);
    Step(3);
    EXPECT_EQ(!heard.empty(), c.expectEnter) << ::testing::PrintToString(heard);
  }
}

TEST_F(TriggersTest, BodyFallsThroughAZoneOnItsOwn) {
  Entity* zone = Zone();
  zone->GetTransform().SetPosition({0, -3, 0});
  Entity* ball = Make("Ball");
  ball->AddComponent<PhysicsBody>();
  ball->AddComponent<CircleCollider>()->radius = 0.2f;
  Step(120);  // two seconds of falling: about 20 units
  EXPECT_EQ(heard, (std::vector<std::string>{"Zone<Ball", "Zone>Ball"}));
  EXPECT_LT(ball->GetTransform().Position().y, -10);
}

// A body whose only collider is a trigger weighs what that shape weighs, and falls.
TEST_F(TriggersTest, BodyCarryingOnlyATriggerFallsThroughAZone) {
  Entity* zone = Zone();
  zone->GetTransform().SetPosition({0, -3, 0});
  Entity* ball = Make("Ball");
  ball->AddComponent<PhysicsBody>();
  ball->AddComponent<CircleCollider>()->radius = 0.2f;
  ball->GetComponent<CircleCollider>()->SetTrigger(true);
  ball->AddComponent<TriggerRecorder>();
  Step(120);
  EXPECT_EQ(heard, (std::vector<std::string>{"Zone<Ball", "Ball<Zone", "Zone>Ball", "Ball>Zone"}));
  EXPECT_LT(ball->GetTransform().Position().y, -10);
}

// A listener that destroys what entered: the exit still arrives once, as the object goes.
class Destroyer : public Component, public TriggerListener {
 public:
  void OnTriggerEnter(Collider& other) override { Destroy(&other.GetEntity()); }
};

TEST_F(TriggersTest, ListenerDestroyingTheVisitorStillGetsOneExit) {
  Entity* zone = Zone();
  zone->AddComponent<Destroyer>();
  Handle<Entity> m = Mover("Mover", 0.5f);
  Step(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"Zone<Mover", "Zone>Mover"}));
  EXPECT_FALSE(m);
}

TEST_F(TriggersTest, NoStepsAtTimeScaleZero) {
  Zone();
  Mover("Mover", 0.5f);
  Time::SetScale(0);
  Step(10);
  EXPECT_TRUE(heard.empty());
  Time::SetScale(1);
  Step(2);
  EXPECT_EQ(heard.size(), 2u);
}

// Overlap is the shape's, not its bounding box's: a point inside the box around a turned square
// or a circle, but outside the shape itself, is not inside.
TEST_F(TriggersTest, TurnedBoxesAndCirclesMeetByTheirShape) {
  struct Case {
    std::string name;
    bool circleZone;
    float zoneTurn;  // degrees
    Vec2 mover;      // centre of a 0.2 x 0.2 box
    bool expectEnter;
  };
  // A 2 x 2 square turned 45 degrees reaches 1.41 along the axes and 0.71 along the diagonals.
  const std::vector<Case> cases = {
      {"turned box, on the axis past its unturned edge", false, 45, {1.25f, 0}, true},
      {"turned box, in the corner of its bounding box", false, 45, {1.1f, 1.1f}, false},
      {"unturned box, the same corner", false, 0, {0.9f, 0.9f}, true},
      {"circle, in the corner of its bounding box", true, 0, {0.85f, 0.85f}, false},
      {"circle, inside on the diagonal", true, 0, {0.6f, 0.6f}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    heard.clear();
    Entity* zone = Make("Zone");
    zone->GetTransform().SetRotation(Quat::AxisAngle({0, 0, 1}, c.zoneTurn));
    Collider* shape = nullptr;
    if (c.circleZone) {
      auto* circle = zone->AddComponent<CircleCollider>();
      circle->radius = 1;
      shape = circle;
    } else {
      auto* box = zone->AddComponent<RectCollider>();
      box->size = {2, 2};
      shape = box;
    }
    shape->SetTrigger(true);
    zone->AddComponent<TriggerRecorder>();
    Entity* m = Mover("Mover", 5);
    m->GetComponent<RectCollider>()->size = {0.2f, 0.2f};
    Step(1);
    m->GetTransform().SetPosition({c.mover.x, c.mover.y, 0});
    Step(2);
    EXPECT_EQ(!heard.empty(), c.expectEnter) << ::testing::PrintToString(heard);
  }
}

// Kinematic and static things meet a trigger too, though Box2D itself pairs a body only with a
// dynamic one; the rule stays: different bodies, and one of them can move.
TEST_F(TriggersTest, KinematicAndStaticPairs) {
  struct Case {
    std::string name;
    std::function<void(TriggersTest&)> build;  // makes "Zone" and "Other" overlapping at the origin
    bool expectEnter;
  };
  auto thing = [](TriggersTest& t, const char* name, bool body, BodyKind kind, bool trigger, Entity* parent = nullptr) {
    Entity* e = t.Make(name, parent);
    if (body) {
      auto* rb = e->AddComponent<PhysicsBody>();
      rb->SetKind(kind);
      rb->SetGravityScale(0);
    }
    e->AddComponent<RectCollider>()->SetTrigger(trigger);
    e->AddComponent<TriggerRecorder>();
    return e;
  };
  const std::vector<Case> cases = {
      {"trigger on a kinematic body, a wall without a body",
       [&](TriggersTest& t) {
         thing(t, "Zone", true, BodyKind::Kinematic, true);
         thing(t, "Other", false, BodyKind::Static, false);
       },
       true},
      {"two triggers on kinematic bodies",
       [&](TriggersTest& t) {
         thing(t, "Zone", true, BodyKind::Kinematic, true);
         thing(t, "Other", true, BodyKind::Kinematic, true);
       },
       true},
      {"trigger on a static body, a kinematic body",
       [&](TriggersTest& t) {
         thing(t, "Zone", true, BodyKind::Static, true);
         thing(t, "Other", true, BodyKind::Kinematic, false);
       },
       true},
      {"trigger on a static body, a wall without a body",
       [&](TriggersTest& t) {
         thing(t, "Zone", true, BodyKind::Static, true);
         thing(t, "Other", false, BodyKind::Static, false);
       },
       false},
      {"a kinematic body's trigger and its own collider on a child",
       [&](TriggersTest& t) {
         Entity* z = thing(t, "Zone", true, BodyKind::Kinematic, true);
         thing(t, "Other", false, BodyKind::Static, false, z);
       },
       false},
      {"two triggers of one kinematic body",
       [&](TriggersTest& t) {
         Entity* z = thing(t, "Zone", true, BodyKind::Kinematic, true);
         thing(t, "Other", false, BodyKind::Static, true, z);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    heard.clear();
    c.build(*this);
    Step(3);
    EXPECT_EQ(!heard.empty(), c.expectEnter) << ::testing::PrintToString(heard);
  }
}

// A body moving on its own is reported in the step after which it overlaps, not a step late.
TEST_F(TriggersTest, MovingBodyIsHeardInTheStepItArrivesAndLeaves) {
  for (BodyKind kind : {BodyKind::Kinematic, BodyKind::Dynamic}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Runtime::Reset();
    heard.clear();
    Zone();
    Entity* m = Mover("Mover", 5, kind);
    m->GetComponent<PhysicsBody>()->SetVelocity({-60, 0});  // one unit a step
    std::vector<std::string> byStep;
    for (int step = 1; step <= 9; ++step) {
      Physics::Step(1.0f / 60.0f);
      for (const std::string& h : heard) byStep.push_back(std::to_string(step) + " " + h);
      heard.clear();
    }
    // At x 1 (step 4) its 0.5 box reaches into the zone; at x -2 (step 7) it is out.
    EXPECT_EQ(byStep, (std::vector<std::string>{"4 Zone<Mover", "4 Mover<Zone", "7 Zone>Mover", "7 Mover>Zone"}));
  }
}

// A body asleep, placed through its own setter, meets what is where it was put, and stays in
// while it sleeps there.
TEST_F(TriggersTest, SleepingBodyPlacedIntoAndOutOfAZone) {
  Zone();
  Entity* m = Mover("Mover", 5, BodyKind::Dynamic);
  auto* rb = m->GetComponent<PhysicsBody>();
  Step(120);  // two seconds at rest: asleep
  ASSERT_FALSE(rb->IsAwake());
  rb->SetPosition({0.5f, 0});
  Step(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"Zone<Mover", "Mover<Zone"}));
  heard.clear();
  Step(120);
  ASSERT_FALSE(rb->IsAwake());
  // A body switched on elsewhere has every shape built anew: the sleeper is still inside.
  Mover("Elsewhere", 20);
  Step(2);
  EXPECT_TRUE(heard.empty()) << ::testing::PrintToString(heard);
  rb->SetPosition({5, 0});
  Step(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"Zone>Mover", "Mover>Zone"}));
}

TEST_F(TriggersTest, BodyThatStopsMovingLeavesAStaticZone) {
  Zone();
  Entity* m = Mover("Mover", 0.5f);
  Step(2);
  ASSERT_EQ(heard.size(), 2u);
  heard.clear();
  m->GetComponent<PhysicsBody>()->SetKind(BodyKind::Static);
  Step(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"Zone>Mover", "Mover>Zone"}));
  heard.clear();
  m->GetComponent<PhysicsBody>()->SetKind(BodyKind::Kinematic);
  Step(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"Zone<Mover", "Mover<Zone"}));
}

// Destroyed at once by the first zone's listener, the visitor is gone before the second zone
// hears of it: the second zone hears nothing about it, and nothing touches its memory.
class ImmediateDestroyer : public Component, public TriggerListener {
 public:
  void OnTriggerEnter(Collider& other) override { Runtime::Get().DestroyImmediate(&other.GetEntity()); }
};

TEST_F(TriggersTest, ListenerDestroyingTheVisitorAtOnce) {
  Entity* first = Zone();
  first->AddComponent<ImmediateDestroyer>();
  Entity* second = Make("Second");
  second->AddComponent<RectCollider>()->size = {2, 2};
  second->GetComponent<RectCollider>()->SetTrigger(true);
  second->AddComponent<TriggerRecorder>();
  Handle<Entity> m = Mover("Mover", 0.5f);
  Step(3);
  EXPECT_FALSE(m);
  EXPECT_EQ(heard, (std::vector<std::string>{"Zone<Mover", "Zone>Mover"}));
}

}  // namespace
}  // namespace engine
