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

}  // namespace
}  // namespace engine
