// Level mechanics: the teleport's timeline and what it leaves behind when cut short, the
// patrol between two points, the trigger that stops it, and the zone that completes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "engine/scene/runtime.h"
#include "engine/world/physics_body.h"
#include "game/world/collect_zone_2d.h"
#include "game/world/move_between_points_2d.h"
#include "game/world/teleport_trigger_2d.h"
#include "game/world/testing/world_scene.h"
#include "game/world/trigger_stop_mover_2d.h"

namespace {

using engine::Entity;
using engine::Vec3;

// The angle is measured from the nearer end of the circle, so one just short of a full turn counts
// as upright: 359.995 gives min(359.995, 0.005) = 0.005.
bool Upright(const engine::Quat& q) {
  const float z = q.ToEuler().z;
  return std::min(z, 360 - z) < 0.01f;
}

// ------------------------------------------------------------------ teleport

class TeleportTest : public world_testing::WorldSceneTest {
 protected:
  void SetUp() override {
    WorldSceneTest::SetUp();
    Build();
  }
  // Kept apart from SetUp because the tests with several cases call Runtime::Reset and then need a
  // fresh portal. The reset drops the old scene, so the pointers must be filled again before use.
  void Build() {
    bounds = Box("Bounds", {0, 0}, {100, 100}, true);
    portalObject = Make("Portal");
    Box("PortalBox", {0, 0}, {1, 2}, true, portalObject);
    portal = portalObject->AddComponent<TeleportTrigger2D>();
    portal->targetPoint = Point("Target", {10, 5, 0});
  }
  PlayerMovement* FloatingPlayer() {
    PlayerMovement* p = Player({0, 0}, bounds);
    // Without gravity, whatever moves the player in these tests is the teleport. The scale of 2
    // must agree with the base in Watch, which decides by it when the player is whole again.
    p->GetEntity().GetComponent<engine::PhysicsBody>()->SetGravityScale(0);
    p->GetEntity().GetTransform().SetLocalScale({2, 2, 1});
    return p;
  }
  // Calls the portal's handler directly, so the teleport starts at a known moment and not at the
  // next physics step.
  void Enter(Entity& who) {
    auto* c = who.GetComponent<engine::Collider>();
    ASSERT_NE(c, nullptr);
    portal->OnTriggerEnter(*c);
  }

  // What happened to `who`, frame by frame after its entry (seconds from the entry).
  struct Timeline {
    // A time of -1 says that the event was not seen during the watch.
    float moved = -1, restored = -1, free = -1;
    float smallest = 1e9f;  // the least scale x seen before the move
    bool spun = false, movementOffWhileBusy = true;
  };
  // Runs all its frames even after the portal is free, so what a test checks afterwards is the
  // settled state. The default 2 s are 120 frames, well past the 1.1 s a default teleport takes
  // with its cooldown.
  Timeline Watch(Entity& who, PlayerMovement* movement, float seconds = 2) {
    Timeline t;
    const Vec3 base{2, 2, 1};  // every player here
    for (int frame = 1; frame <= static_cast<int>(seconds * 60); ++frame) {
      Frame();
      const float now = frame / 60.0f;
      const engine::Transform& tr = who.GetTransform();
      if (t.moved < 0 && std::abs(tr.Position().x - 10) < 1e-3f) t.moved = now;
      if (t.moved < 0) {
        // Sampled only before the move, so the scales of the growing back do not mix in.
        t.smallest = std::min(t.smallest, tr.LocalScale().x);
        if (!Upright(tr.Rotation())) t.spun = true;
      }
      // Tested after the move in the same pass, so a player who arrives whole gets the same time
      // for both.
      if (t.moved >= 0 && t.restored < 0 && tr.LocalScale() == base && Upright(tr.Rotation()))
        t.restored = now;
      // The movement comes back when the player is whole, while the portal stays busy for its
      // cooldown. The check therefore ends with restored, which has just been set above for the
      // frame in which both happen.
      if (portal->Busy() && t.restored < 0 && movement && movement->Enabled())
        t.movementOffWhileBusy = false;
      if (t.free < 0 && !portal->Busy()) t.free = now;
    }
    return t;
  }

  engine::RectCollider* bounds = nullptr;
  Entity* portalObject = nullptr;
  TeleportTrigger2D* portal = nullptr;
};

TEST_F(TeleportTest, WithTheDefaultsItShrinksMovesGrowsBackAndRestsForItsCooldown) {
  PlayerMovement* p = FloatingPlayer();
  Frame();
  Enter(p->GetEntity());
  EXPECT_TRUE(portal->Busy());
  EXPECT_FALSE(p->Enabled());
  const Timeline t = Watch(p->GetEntity(), p);
  // The default timeline: the move at 0.35 s, whole again at 0.35 + 0.25 = 0.6 s, free at 0.6 +
  // 0.5 = 1.1 s. The least scale is the base 2 times the factor 0.05, which is 0.1.
  EXPECT_NEAR(t.moved, 0.35f, 0.04f);
  EXPECT_NEAR(t.smallest, 2 * 0.05f, 1e-4f);
  EXPECT_TRUE(t.spun);
  EXPECT_NEAR(t.restored, 0.35f + 0.25f, 0.05f);
  EXPECT_TRUE(t.movementOffWhileBusy);
  EXPECT_TRUE(p->Enabled());
  EXPECT_NEAR(t.free, 0.35f + 0.25f + 0.5f, 0.06f);
  EXPECT_EQ(p->GetEntity().GetComponent<engine::PhysicsBody>()->Position(), engine::Vec2(10, 5));
}

TEST_F(TeleportTest, EntriesDuringTheCooldownAreIgnoredAndAfterItTheyTeleportAgain) {
  PlayerMovement* p = FloatingPlayer();
  Frame();
  Enter(p->GetEntity());
  // 0.8 s lies between whole again (0.6 s) and free (1.1 s).
  Seconds(0.8f);  // grown back, resting
  auto* body = p->GetEntity().GetComponent<engine::PhysicsBody>();
  body->SetPosition({0, 0});
  Enter(p->GetEntity());
  // Now 1.3 s after the first entry. Had the second entry been accepted, or kept until the
  // cooldown ended, the body would be gone from the origin or the portal would still be busy at
  // 1.5 s.
  Seconds(0.5f);
  EXPECT_EQ(body->Position(), engine::Vec2(0, 0));
  Seconds(0.2f);
  EXPECT_FALSE(portal->Busy());
  Enter(p->GetEntity());
  EXPECT_TRUE(portal->Busy());
}

TEST_F(TeleportTest, SettingsAndPlayersOutOfTheOrdinary) {
  struct Case {
    const char* name;
    std::function<void(TeleportTrigger2D&)> settings;
    bool body, movement;
    // movedBy is an upper limit. For the case without shrink time it is 2.5 frames: a move seen in
    // the second frame passes, one in the third does not. scaleAtMove is multiplied by the base of
    // 2, so the share 0.001 means a least scale of 0.002.
    float movedBy, scaleAtMove;  // seconds; the least share of the base scale before the move
  };
  const Case cases[] = {
      {"no shrink time: still 0.01 s", [](TeleportTrigger2D& t) { t.shrinkDuration = 0; }, true,
       true, 2.5f / 60, 0.05f},
      {"a factor of 0 shrinks to 0.1%", [](TeleportTrigger2D& t) { t.minScaleFactor = 0; }, true,
       true, 0.4f, 0.001f},
      {"a factor above 1 counts as 1", [](TeleportTrigger2D& t) { t.minScaleFactor = 2; }, true,
       true, 0.4f, 1},
      {"no appear animation: whole and upright at once",
       [](TeleportTrigger2D& t) { t.playAppearAnimation = false; }, true, true, 0.4f, 0.05f},
      {"a player without a body moves by its transform", [](TeleportTrigger2D&) {}, false, false,
       0.4f, 0.05f},
      {"a player without PlayerMovement is teleported all the same", [](TeleportTrigger2D&) {},
       true, false, 0.4f, 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime::Reset();
    Build();
    // Applied to the portal just built and before the entry, so the whole teleport runs with the
    // case's values.
    c.settings(*portal);
    Entity* who = Make("Player");
    who->SetTag("Player");
    who->GetTransform().SetLocalScale({2, 2, 1});
    if (c.body) who->AddComponent<engine::PhysicsBody>()->SetGravityScale(0);
    who->AddComponent<engine::RectCollider>();
    PlayerMovement* movement = nullptr;
    if (c.movement) {
      movement = who->AddComponent<PlayerMovement>();
      // PlayerMovement without a bounds box switches itself off, and then the check that it is on
      // again at the end would fail for the wrong reason.
      movement->boundsCollider = bounds;
    }
    Frame();
    Enter(*who);
    const Timeline t = Watch(*who, movement);
    // Must come first: a player who was not moved has -1 here, which would satisfy the upper limit
    // below.
    ASSERT_GE(t.moved, 0);
    EXPECT_LE(t.moved, c.movedBy);
    EXPECT_NEAR(t.smallest, 2 * c.scaleAtMove, 1e-4f);
    EXPECT_NEAR(who->GetTransform().Position().y, 5, 1e-3f);
    if (!portal->playAppearAnimation) {
      // Both times come from the same frame's clock value, so exact equality is right: the player
      // is whole in the very frame it is moved.
      EXPECT_EQ(t.restored, t.moved);
    }
    EXPECT_EQ(who->GetTransform().LocalScale(), Vec3(2, 2, 1));
    if (movement) {
      EXPECT_TRUE(movement->Enabled());
    }
    EXPECT_FALSE(portal->Busy());
  }
}

TEST_F(TeleportTest, CutShortItLeavesThePlayerAsItFoundIt) {
  struct Case {
    const char* name;
    // The three moments fall into the three phases of the default timeline: shrinking until 0.35
    // s, growing back until 0.6 s, cooldown until 1.1 s.
    float after;  // seconds into the teleport
    bool destroyPortal;
  };
  for (const Case& c : {Case{"switched off while shrinking", 0.15f, false},
                        Case{"destroyed while growing back", 0.5f, true},
                        Case{"switched off during the cooldown", 0.9f, false}}) {
    SCOPED_TRACE(c.name);
    engine::Runtime::Reset();
    Build();
    PlayerMovement* p = FloatingPlayer();
    Frame();
    Enter(p->GetEntity());
    Seconds(c.after);
    // Makes sure the cut really falls inside the teleport; otherwise the checks below would pass
    // without testing anything.
    ASSERT_TRUE(portal->Busy());
    if (c.destroyPortal)
      engine::Destroy(portalObject);
    else
      portalObject->SetActive(false);
    // Gives a destroyed portal the frame in which it goes, so its clean-up has run before the
    // player is looked at.
    Frame();
    EXPECT_EQ(p->GetTransform().LocalScale(), Vec3(2, 2, 1));
    EXPECT_TRUE(Upright(p->GetTransform().Rotation()));
    EXPECT_TRUE(p->Enabled());
    // A destroyed portal can no longer be asked. One that was switched off must have dropped its
    // busy state, or it would ignore the next entry once it is on again.
    if (!c.destroyPortal) {
      EXPECT_FALSE(portal->Busy());
      portalObject->SetActive(true);
      Enter(p->GetEntity());
      EXPECT_TRUE(portal->Busy());  // it takes the player again
    }
  }
}

// The player goes at 0.1 s, in the middle of the shrinking. The portal has to notice that and free
// itself well before the 1.1 s of a whole teleport.
TEST_F(TeleportTest, APlayerDestroyedMidwayEndsTheTeleport) {
  PlayerMovement* p = FloatingPlayer();
  Frame();
  Enter(p->GetEntity());
  Seconds(0.1f);
  engine::Destroy(&p->GetEntity());
  Frame(2);
  EXPECT_FALSE(portal->Busy());
}

// The teleport switches the movement off for its own time, so it must put back the state it found.
// Simply switching it on at the end, or when cut short, would enable a movement that something
// else had turned off.
TEST_F(TeleportTest, AMovementThatWasOffStaysOffAfterwardsAndWhenCutShort) {
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut short" : "whole");
    engine::Runtime::Reset();
    Build();
    PlayerMovement* p = Player({0, 0});  // no bounds box: it switches itself off
    p->GetEntity().GetComponent<engine::PhysicsBody>()->SetGravityScale(0);
    Frame();
    ASSERT_FALSE(p->Enabled());
    Enter(p->GetEntity());
    Seconds(0.1f);
    if (cut) portalObject->SetActive(false);
    Seconds(1.5f);
    EXPECT_FALSE(p->Enabled());
  }
}

// ------------------------------------------------------------------ mover

class MoverTest : public world_testing::WorldSceneTest {
 protected:
  MoveBetweenPoints2D* Mover(Vec3 at, Vec3 a = {0, 0, 0}, Vec3 b = {4, 0, 0}) {
    pointA = Point("A", a);
    pointB = Point("B", b);
    moverObject = Point("Bee", at);
    // Switched off before the component is added, so the mover's OnEnable runs only when a test
    // switches the object on, after the points and settings are in place.
    moverObject->SetActive(false);
    auto* m = moverObject->AddComponent<MoveBetweenPoints2D>();
    m->pointA = pointA;
    m->pointB = pointB;
    // From A at x = 0 to B at x = 4 this gives 2 s of travel and then 1 s of pause, the times the
    // tests below count with.
    m->speed = 2;
    m->waitTime = 1;
    onStop = Make("Shown");
    onStop->SetActive(false);
    offStop = Make("Hidden");
    // The unset entries are there on purpose: one stands after the real object and one before it,
    // so the mover must pass over them and still switch the rest.
    m->enableOnStop = {onStop, nullptr};
    m->disableOnStop = {nullptr, offStop};
    return m;
  }
  float X() const { return moverObject->GetTransform().Position().x; }
  // The sign of the x scale shows which way the mover faces: 1 at the start, -1 after the first
  // turn.
  float Mirror() const { return moverObject->GetTransform().LocalScale().x; }

  Entity *pointA = nullptr, *pointB = nullptr, *moverObject = nullptr, *onStop = nullptr,
         *offStop = nullptr;
};

TEST_F(MoverTest, OnEnableItSnapsToAOrHeadsAwayFromTheNearerPoint) {
  struct Case {
    const char* name;
    bool snap;
    float startX;
    bool towardB;
    float x;  // where it is right after enabling
  };
  // With A at 0 and B at 4, a start at 1 is nearer A and heads for B, a start at 3 is nearer B and
  // heads for A, and the tie at 2 goes to B. With snapping, the start at 3 is replaced by A's
  // place.
  const Case cases[] = {{"snap", true, 3, true, 0},      {"nearer A", false, 1, true, 1},
                        {"nearer B", false, 3, false, 3}, {"a tie", false, 2, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime::Reset();
    MoveBetweenPoints2D* m = Mover({c.startX, 0, 0});
    m->snapToPointAOnEnable = c.snap;
    moverObject->SetActive(true);
    EXPECT_EQ(m->MovingToB(), c.towardB);
    EXPECT_EQ(m->Target().x, c.towardB ? 4 : 0);
    Frame();
    // One frame at speed 2 covers 2/60, about 0.033: "nearer B" goes from 3 to about 2.967, the
    // others the same distance up.
    EXPECT_NEAR(X(), c.x + (c.towardB ? 1 : -1) * 2 / 60.0f, 1e-4f);
    // The first direction does not mirror the object, even when it is toward A; only a turn does.
    EXPECT_EQ(Mirror(), 1);
  }
}

TEST_F(MoverTest, ItPausesAtEachEndAndMirrorsAfterThePause) {
  Mover({0, 0, 0});
  moverObject->SetActive(true);
  // The arrival is at 2 s and the pause lasts until 3 s. The checks fall at 2.05 and 2.95 s,
  // inside the pause, and at 3.15 s, when the mover has turned and is on its way back.
  Seconds(2.05f);
  EXPECT_FLOAT_EQ(X(), 4);  // arrived, pausing
  EXPECT_EQ(Mirror(), 1);
  Seconds(0.9f);
  EXPECT_FLOAT_EQ(X(), 4);
  EXPECT_EQ(Mirror(), 1);
  Seconds(0.2f);
  EXPECT_EQ(Mirror(), -1);
  EXPECT_LT(X(), 4);
  // Now at 6.15 s: A was reached at 5 s and the pause there ended at 6 s, so the second turn has
  // brought the scale back to 1.
  Seconds(3);  // back at A and turned again
  EXPECT_EQ(Mirror(), 1);
}

TEST_F(MoverTest, AStopTakesEffectAtTheNextStepOrAfterThePauseAndSwitchesTheListsOnce) {
  for (bool whilePausing : {false, true}) {
    SCOPED_TRACE(whilePausing ? "while pausing" : "while travelling");
    engine::Runtime::Reset();
    MoveBetweenPoints2D* m = Mover({0, 0, 0});
    moverObject->SetActive(true);
    // 1 s is the middle of the first trip, 2.3 s is inside the pause at B.
    Seconds(whilePausing ? 2.3f : 1);
    const float x = X();
    m->StopMoving();
    // StopMoving only asks for the stop; the lists are switched later by the mover's own run.
    EXPECT_FALSE(onStop->ActiveSelf());
    // A travelling mover needs just one frame. A pausing one first finishes its pause, which ends
    // at 3 s, so the wait goes on to 3.3 s.
    Seconds(whilePausing ? 1 : 1 / 60.0f);
    EXPECT_TRUE(onStop->ActiveSelf());
    EXPECT_FALSE(offStop->ActiveSelf());
    // The turn at the end of the pause still happens before the stop takes hold, hence -1 in that
    // case.
    EXPECT_EQ(Mirror(), whilePausing ? -1 : 1);
    Seconds(1);
    EXPECT_NEAR(X(), x, 1e-4f);  // stays where it stopped
    // Switched off by hand so that a second run of the stop actions would show.
    onStop->SetActive(false);
    m->StopMoving();
    Seconds(1);
    EXPECT_FALSE(onStop->ActiveSelf());  // the lists are switched once
    m->ResumeMoving();
    Seconds(0.5f);
    EXPECT_NE(X(), x);
  }
}

TEST_F(MoverTest, DisablingStopsItWithoutTheStopActions) {
  Mover({0, 0, 0});
  moverObject->SetActive(true);
  Seconds(0.5f);
  // Switching the object off ends the movement but is not a stop: neither list may be touched.
  moverObject->SetActive(false);
  const float x = X();
  Seconds(1);
  EXPECT_EQ(X(), x);
  EXPECT_FALSE(onStop->ActiveSelf());
  EXPECT_TRUE(offStop->ActiveSelf());
}

TEST_F(MoverTest, BadPointsAndRatesNeitherMoveNorHang) {
  struct Case {
    const char* name;
    std::function<void(MoveBetweenPoints2D&)> arrange;
  };
  const Case cases[] = {
      {"a missing point", [](MoveBetweenPoints2D& m) { m.pointB = nullptr; }},
      {"a negative speed", [](MoveBetweenPoints2D& m) { m.speed = -3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime::Reset();
    MoveBetweenPoints2D* m = Mover({1, 0, 0});
    // With snapping the mover would jump to A at 0, and standing still at 1 would prove nothing.
    m->snapToPointAOnEnable = false;
    c.arrange(*m);
    moverObject->SetActive(true);
    Seconds(2);
    EXPECT_EQ(X(), 1);
    m->StopMoving();
    Seconds(1);
    // A mover with both points still stops; one without them never runs its stop actions.
    EXPECT_EQ(onStop->ActiveSelf(), m->pointB != nullptr);
  }

  // Both points in one place and no pause: one turn a frame, never stuck in a frame.
  engine::Runtime::Reset();
  // With no distance to travel and no pause, both ends are reached at once, so a loop that does
  // not give the frame back would hang here.
  MoveBetweenPoints2D* m = Mover({0, 0, 0}, {2, 0, 0}, {2, 0, 0});
  m->waitTime = 0;
  moverObject->SetActive(true);
  Frame(30);
  EXPECT_EQ(X(), 2);
  // The two points give a direction of length 0; dividing by it would put NaN into the scale.
  EXPECT_TRUE(std::isfinite(Mirror()));
}

TEST_F(MoverTest, TheStopTriggerStopsMoversOfItsTagOnly) {
  MoveBetweenPoints2D* m = Mover({0, 0, 0});
  auto* collider = moverObject->AddComponent<engine::CircleCollider>();
  moverObject->SetActive(true);
  // The object has no collider at all, so the warning comes when the component is added. The
  // handler is called by hand and needs none.
  auto* stop = Make("Hive")->AddComponent<TriggerStopMover2D>();
  EXPECT_EQ(log->Count(engine::LogLevel::Warning, "[TriggerStopMover2D]"), 1);  // no trigger
  moverObject->SetTag("Ant");
  stop->OnTriggerEnter(*collider);
  EXPECT_FALSE(m->IsStopped());
  moverObject->SetTag("Fly");
  stop->OnTriggerEnter(*collider);
  // The stopped state is set within the call, while the lists wait for the mover's next frame.
  EXPECT_TRUE(m->IsStopped());
  Frame();
  EXPECT_TRUE(onStop->ActiveSelf());
  onStop->SetActive(false);
  stop->OnTriggerEnter(*collider);  // already stopped: nothing
  Frame();
  EXPECT_FALSE(onStop->ActiveSelf());
}

// ------------------------------------------------------------------ collect zone

class CollectZoneTest : public world_testing::WorldSceneTest {
 protected:
  CollectZone2D* Zone() {
    engine::RectCollider* box = Box("Basket", {0, 0}, {2, 2}, true);
    auto* z = box->GetEntity().AddComponent<CollectZone2D>();
    shown = Make("Shown");
    shown->SetActive(false);
    hidden = Make("Hidden");
    z->enableOnComplete = {shown};
    z->disableOnComplete = {hidden};
    return z;
  }
  // A small body that floats where it is put.
  Entity* Ball(const char* name, float x, const char* tag = "Collectible") {
    Entity* e = Point(name, {x, 0, 0});
    e->SetTag(tag);
    // Without gravity the ball stays where Put places it, so it enters and leaves only when a test
    // says so.
    e->AddComponent<engine::PhysicsBody>()->SetGravityScale(0);
    e->AddComponent<engine::CircleCollider>()->radius = 0.2f;
    return e;
  }
  // Moves the body only. The zone learns of it from the next physics step, so the tests run a few
  // frames after each Put before they look.
  static void Put(Entity* e, float x) { e->GetComponent<engine::PhysicsBody>()->SetPosition({x, 0}); }

  Entity *shown = nullptr, *hidden = nullptr;
};

TEST_F(CollectZoneTest, TagModeCompletesOnTheThirdDistinctObject) {
  CollectZone2D* z = Zone();
  Entity* a = Ball("A", 5);
  Entity* b = Ball("B", 5);
  Entity* c = Ball("C", 5);
  // Lies in the zone from the start with another tag; if it were counted, the zone would hold 3
  // with A and B and complete too early.
  Entity* other = Ball("Stone", 0, "Untagged");
  Frame(3);
  Put(a, 0);
  Frame(3);
  Put(a, 5);  // out and in again: still one
  Frame(3);
  Put(a, 0);
  Put(b, 0.5f);
  Frame(3);
  EXPECT_EQ(z->InsideCount(), 2);
  EXPECT_FALSE(z->Completed());
  (void)other;
  Put(c, -0.5f);
  Frame(3);
  EXPECT_TRUE(z->Completed());
  EXPECT_TRUE(shown->ActiveSelf());
  EXPECT_FALSE(hidden->ActiveSelf());
}

TEST_F(CollectZoneTest, LeavingCountsOnlyWithRequireStayInside) {
  // A goes out before C comes in. With requireStayInside only B and C count, 2 of the 3 needed;
  // without it A stays counted and C is the third.
  for (bool stay : {true, false}) {
    SCOPED_TRACE(stay);
    engine::Runtime::Reset();
    CollectZone2D* z = Zone();
    z->requireStayInside = stay;
    Entity* a = Ball("A", 0);
    Ball("B", 0.5f);
    Entity* c = Ball("C", 5);
    Frame(3);  // at least one physics step
    Put(a, 5);
    Frame(3);
    Put(c, 0);
    Frame(3);
    EXPECT_EQ(z->Completed(), !stay);
  }
}

TEST_F(CollectZoneTest, OneShotIgnoresWhatFollowsAndARepeatingZoneSwitchesAgain) {
  for (bool oneShot : {true, false}) {
    SCOPED_TRACE(oneShot);
    engine::Runtime::Reset();
    CollectZone2D* z = Zone();
    z->oneShot = oneShot;
    // A single ball completes the zone, so taking it out and putting it back tries a second
    // completion.
    z->requiredTagCount = 1;
    Entity* a = Ball("A", 0);
    Frame(3);
    ASSERT_TRUE(z->Completed());
    // Switched off by hand, so finding it on at the end means that the second entry switched it
    // again.
    shown->SetActive(false);
    Put(a, 5);
    Frame(3);
    EXPECT_EQ(z->InsideCount(), oneShot ? 1 : 0);  // a completed one-shot ignores the exit
    Put(a, 0);
    Frame(3);
    EXPECT_EQ(shown->ActiveSelf(), !oneShot);
  }
}

TEST_F(CollectZoneTest, ExactModeNeedsEveryListedObjectAndAMissingEntryFails) {
  CollectZone2D* z = Zone();
  Entity* player = Ball("Player", 5, "Player");
  Entity* friendObject = Ball("Friend", 5, "Player");
  // Both carry the tag "Player", which tag mode would not count here: in this mode the list
  // decides.
  z->requiredObjects = {player, friendObject};
  Ball("Stranger", 0);  // a "Collectible" does not count in exact mode
  Frame(3);
  Put(player, 0);
  Frame(3);
  EXPECT_FALSE(z->Completed());
  engine::Destroy(friendObject);
  Frame(3);
  // Another entry makes the zone judge again. If it skipped destroyed entries, the player alone
  // would now complete it.
  Ball("Another", 0);
  Frame(3);
  EXPECT_FALSE(z->Completed());  // the destroyed entry is missing

  engine::Runtime::Reset();
  // The reset took the first zone with it, so z has to point to the new one before its list is
  // set.
  z = Zone();
  Entity* only = Ball("Player", 0, "Player");
  z->requiredObjects = {only, nullptr};
  Frame(3);
  EXPECT_FALSE(z->Completed());  // an unset entry is missing too
}

TEST_F(CollectZoneTest, ADestroyedObjectInsideLeavesWithRequireStayInsideAndStaysCountedWithout) {
  for (bool stay : {true, false}) {
    SCOPED_TRACE(stay);
    engine::Runtime::Reset();
    CollectZone2D* z = Zone();
    z->requireStayInside = stay;
    Entity* a = Ball("A", 0);
    Ball("B", 0.5f);
    Entity* c = Ball("C", 5);
    Frame(3);
    engine::Destroy(a);
    Frame(3);
    // A destroyed ball counts as having left only with requireStayInside, so B alone remains.
    // Without it the count keeps A, and C then brings it to 3 and completes the zone.
    EXPECT_EQ(z->InsideCount(), stay ? 1 : 2);
    Put(c, 0);
    Frame(3);
    EXPECT_EQ(z->Completed(), !stay);
  }
}

TEST_F(CollectZoneTest, WithoutATriggerItWarnsOnce) {
  Entity* e = Make("Zone");
  // Added before the zone, so the warning is about a collider that is no trigger and not about one
  // that is absent.
  e->AddComponent<engine::RectCollider>();  // solid, not a trigger
  e->AddComponent<CollectZone2D>();
  EXPECT_EQ(log->Count(engine::LogLevel::Warning, "[CollectZone2D]"), 1);
}

}  // namespace
