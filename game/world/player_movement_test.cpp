// The player's walk: input to velocity, the bounds clamp, the fall respawn, facing and the
// animation's "Speed", and the on-screen buttons.
#include "game/world/player_movement.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animation_player.h"
#include "engine/platform/input.h"
#include "engine/serial/json_record.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/world/physics_body.h"
#include "game/world/mobile_move_button.h"
#include "game/world/testing/world_scene.h"

namespace {

using engine::Input;
using engine::PhysicsBody;
using engine::Vec2;

// The tests run on the fixture's frames, and Floating stores its box anew on each call, so a test
// that resets the runtime calls it again to get a box and player that belong together.
class PlayerMovementTest : public world_testing::WorldSceneTest {
 protected:
  // A 10 x 10 box around the origin and a player in it that only we move (no gravity).
  PlayerMovement* Floating(Vec2 at) {
    bounds = Box("Bounds", {0, 0}, {10, 10}, true);
    PlayerMovement* p = Player(at, bounds);
    // With gravity off, a player placed at a height stays there, so a test can put it on or under
    // the fall line and know its y in later frames.
    Body(p)->SetGravityScale(0);
    return p;
  }
  static PhysicsBody* Body(PlayerMovement* p) { return p->GetEntity().GetComponent<PhysicsBody>(); }
  engine::RectCollider* bounds = nullptr;
};

TEST_F(PlayerMovementTest, TheClampStopsOutwardMotionAtEitherLimitAndNeverInward) {
  struct Case {
    float x, direction, vx;
  };
  // The player's half width (0.5) keeps it inside: the limits are -4.5 and 4.5.
  const Case cases[] = {{4.5f, 1, 0},  {4.5f, -1, -5}, {-4.5f, -1, 0},
                        {-4.5f, 1, 5}, {0, 1, 5},       {0, -1, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " direction " << c.direction);
    // Each case builds a new box and player after the reset, so no position, velocity or input
    // carries over from the case before.
    engine::Runtime::Reset();
    PlayerMovement* p = Floating({c.x, 0});
    Frame();  // the limits
    p->MobileMove(c.direction);
    Frame();
    EXPECT_FLOAT_EQ(Body(p)->Velocity().x, c.vx);
  }
}

// Compares the same fall with clampY off and on, from the bottom limit. Five frames of gravity
// must build up more than 0.5 of downward speed without the clamp, and must stay under that with
// it.
TEST_F(PlayerMovementTest, WithoutTheYClampGravityKeepsTheFall) {
  PlayerMovement* p = Floating({0, -4.5f});  // at the bottom limit
  // The player starts on the fall line, where a respawn would interfere with the fall being
  // measured.
  p->respawnOnBottomBound = false;
  Body(p)->SetGravityScale(1);
  Frame(5);
  EXPECT_LT(Body(p)->Velocity().y, -0.5f);

  engine::Runtime::Reset();
  p = Floating({0, -4.5f});
  // The new player has the default settings again, so the respawn has to be switched off a second
  // time.
  p->respawnOnBottomBound = false;
  p->clampY = true;
  Body(p)->SetGravityScale(1);
  Frame(5);
  EXPECT_GT(Body(p)->Velocity().y, -0.5f);  // stopped at the limit every step
}

// Point A is at x -3 and B at x 3. Walking right leads to A and walking left to B; a player that
// never moved goes to A, because the last direction starts as 1. The height is the point's 1 plus
// the offset 0.5, so 1.5.
TEST_F(PlayerMovementTest, AFallRespawnsAtTheSideItCameFrom) {
  struct Case {
    float walk;  // 0: never moved
    float expectedX;
  };
  for (const Case& c : {Case{1, -3}, Case{-1, 3}, Case{0, -3}}) {
    SCOPED_TRACE(c.walk);
    engine::Runtime::Reset();
    PlayerMovement* p = Floating({0, 0});
    p->respawnPointA = Point("A", {-3, 1, 0});
    p->respawnPointB = Point("B", {3, 1, 0});
    p->respawnYOffset = 0.5f;
    Frame();
    if (c.walk != 0) {
      p->MobileMove(c.walk);
      Frame(3);
      // Stopping clears the input but not the remembered direction, so the choice of point rests
      // on the last walk, and the velocity after the respawn can be compared with exactly zero.
      p->MobileStop();
    }
    Body(p)->SetPosition({0, -4.6f});  // below the fall line (-4.5)
    Frame(2);
    EXPECT_NEAR(Body(p)->Position().x, c.expectedX, 1e-3f);
    EXPECT_NEAR(Body(p)->Position().y, 1.5f, 0.05f);
    EXPECT_EQ(Body(p)->Velocity(), Vec2(0, 0));
  }
}

TEST_F(PlayerMovementTest, TheCooldownHoldsBackASecondRespawnAndTheMissingPointsWarning) {
  PlayerMovement* p = Floating({0, -4.8f});  // below the fall line, no points
  Frame();
  Seconds(0.1f);
  EXPECT_EQ(log->Count("[PlayerMovement] Respawn points A/B не задані."), 1);
  Seconds(0.2f);
  EXPECT_EQ(log->Count("[PlayerMovement] Respawn points A/B не задані."), 2);
  EXPECT_NEAR(Body(p)->Position().y, -4.8f, 1e-3f);  // not moved

  p->respawnPointA = Point("A", {-3, 0, 0});
  p->respawnPointB = Point("B", {3, 0, 0});
  // The last warning may have started a cooldown that is still running, so this waits up to 20
  // frames for the respawn instead of expecting it in the next one.
  for (int i = 0; i < 20 && Body(p)->Position().x > -3 + 1e-3f; ++i) Frame();
  EXPECT_NEAR(Body(p)->Position().x, -3, 1e-3f);
  // Puts the player back at x 0, which tells "not respawned" (0) apart from "respawned at A" (-3).
  Body(p)->SetPosition({0, -4.8f});
  Frame(3);  // within 0.15 s of the respawn
  EXPECT_NEAR(Body(p)->Position().x, 0, 1e-3f);
  Seconds(0.2f);
  EXPECT_NEAR(Body(p)->Position().x, -3, 1e-3f);
}

// The box is 0.5 wide around x 2, from 1.75 to 2.25. Keeping a half width of 0.5 inside would put
// the left limit at 2.25 and the right one at 1.75, so they cross and neither direction may move
// the player.
TEST_F(PlayerMovementTest, ABoxNarrowerThanThePlayerPinsItWithAWarning) {
  bounds = Box("Bounds", {2, 0}, {0.5f, 10}, true);
  PlayerMovement* p = Player({2, 0}, bounds);
  Body(p)->SetGravityScale(0);
  Frame();
  EXPECT_TRUE(log->Contains("[PlayerMovement] Bounds занадто вузькі по X для гравця. Збільш boundsCollider."));
  // The box is 10 high, which leaves room for the player, so the warning must name X alone.
  EXPECT_FALSE(log->Contains("по Y"));
  for (float direction : {1.0f, -1.0f}) {
    p->MobileMove(direction);
    Frame();
    EXPECT_EQ(Body(p)->Velocity().x, 0) << direction;
  }
}

// The missing box makes the component report an error and switch itself off. The points are set
// and the player is far down, so a respawn would show if one still ran; gravity is left on to show
// that the body itself keeps falling.
TEST_F(PlayerMovementTest, WithoutABoundsBoxItNeitherMovesTurnsNorRespawns) {
  PlayerMovement* p = Player({0, -100});
  p->respawnPointA = Point("A", {0, 0, 0});
  p->respawnPointB = Point("B", {0, 0, 0});
  Frame();
  EXPECT_EQ(log->Count(engine::LogLevel::Error, "[PlayerMovement] BoundsCollider не заданий"), 1);
  EXPECT_FALSE(p->Enabled());
  p->MobileMove(-1);
  Frame(10);
  EXPECT_EQ(Body(p)->Velocity().x, 0);
  EXPECT_GT(p->GetTransform().LocalScale().x, 0);
  EXPECT_LT(Body(p)->Position().y, -100);  // fell on, no respawn
}

// A zero time scale stops the walk but not the per-frame work. Input -0.5 flips the sign of the x
// scale and keeps its size, 2 to -2, and "Speed" gets the input's size, 0.5.
TEST_F(PlayerMovementTest, AtTimeScaleZeroOnlyFacingAndSpeedFollowTheInput) {
  // The animator is looked up when the movement is created, so it comes first.
  engine::Entity& e = *Make("Player");
  e.GetTransform().SetLocalScale({2, 3, 1});
  auto* body = e.AddComponent<PhysicsBody>();
  body->SetGravityScale(0);
  auto machine = std::make_shared<engine::StateMachine>();
  ASSERT_TRUE(engine::FromJson(R"({"parameters": [{"name": "Speed"}],
                                   "layers": [{"states": [{"name": "Idle"}]}]})", *machine));
  auto* anim = e.AddComponent<engine::AnimationPlayer>();
  anim->stateMachine = machine;
  PlayerMovement* p = e.AddComponent<PlayerMovement>();
  p->boundsCollider = Box("Bounds", {0, 0}, {10, 10}, true);
  Frame();

  engine::Time::SetScale(0);
  p->MobileMove(-0.5f);
  Frame(3);
  EXPECT_EQ(Body(p)->Velocity().x, 0);
  EXPECT_EQ(e.GetTransform().LocalScale(), engine::Vec3(-2, 3, 1));
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 0.5f);
  p->MobileStop();
  Frame();
  EXPECT_EQ(e.GetTransform().LocalScale(), engine::Vec3(-2, 3, 1));  // keeps its last facing
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 0);
  // The scale is set through a static call and outlives this player, so it is put back before the
  // test ends.
  engine::Time::SetScale(1);
}

// Switching the component off clears its input even though the key is still down. Switching it on
// again must pick up the held key without a new press, or a player leaving a teleport would stand
// still until the key was pressed again.
TEST_F(PlayerMovementTest, KeysWalkAndAKeyHeldAcrossASwitchOffWalksOnAfter) {
  PlayerMovement* p = Floating({0, 0});
  KeyDown("Right");
  Frame();
  EXPECT_FLOAT_EQ(Body(p)->Velocity().x, 5);
  p->SetEnabled(false);  // as the teleport does
  Frame();
  EXPECT_EQ(p->MoveInput(), Vec2(0, 0));
  p->SetEnabled(true);
  Frame(2);
  EXPECT_FLOAT_EQ(Body(p)->Velocity().x, 5);
  KeyUp("Right");
  Frame();
  EXPECT_EQ(Body(p)->Velocity().x, 0);
}

// Drives the button with pointer events, from the press through to the player's velocity. The
// arrow is 100 wide, so moving the finger 300 to the right takes it well clear.
TEST_F(PlayerMovementTest, AMoveButtonWalksWhileHeldAndStopsWhenTheFingerSlidesOff) {
  PlayerMovement* p = Floating({0, 0});
  Make("Events")->AddComponent<engine::UiEventSystem>();
  engine::Entity* canvas = Make("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::Entity* arrow = Make("Left", canvas);
  arrow->AddComponent<engine::UiRect>()->SetExtraSize({100, 100});
  arrow->AddComponent<engine::Image>();
  auto* button = arrow->AddComponent<MobileMoveButton>();
  button->player = p;
  button->direction = -1;
  // Lays out the canvas before the first press, so that the pointer has a placed arrow to hit.
  engine::Canvas::UpdateAll();
  const engine::ScreenPoint centre{kWidth / 2.0f, kHeight / 2.0f};

  Input::PointerDown(0, centre, true);
  Frame(2);
  EXPECT_FLOAT_EQ(Body(p)->Velocity().x, -5);
  Input::PointerMove(0, {centre.x + 300, centre.y});  // off the arrow, finger still down
  Frame(2);
  EXPECT_EQ(p->MoveInput(), Vec2(0, 0));
  EXPECT_EQ(Body(p)->Velocity().x, 0);
  // The finger slides back on and lifts there; whatever the slide started, the release must leave
  // the input at zero.
  Input::PointerMove(0, centre);
  Frame();
  Input::PointerUp(0, centre);
  Frame();
  EXPECT_EQ(p->MoveInput(), Vec2(0, 0));

  button->player = nullptr;  // without a player the button does nothing
  Input::PointerDown(0, centre, true);
  Frame();
  EXPECT_EQ(p->MoveInput(), Vec2(0, 0));
}

}  // namespace

namespace {

// The bounds box is given, so the missing body is what stops the component.
TEST_F(PlayerMovementTest, WithoutABodyItSaysSoOnceAndDoesNothing) {
  engine::Entity* e = Make("Player");
  e->AddComponent<engine::RectCollider>();
  PlayerMovement* p = e->AddComponent<PlayerMovement>();
  p->boundsCollider = Box("Bounds", {0, 0}, {10, 10}, true);
  // No frame has run yet, so the error has to come while the scene is being set up and not from
  // the first step.
  EXPECT_EQ(log->Count(engine::LogLevel::Error, "[PlayerMovement]"), 1);
  EXPECT_FALSE(p->Enabled());
  p->MobileMove(1);
  Frame(5);
  EXPECT_EQ(e->GetTransform().LocalScale().x, 1);
  // Counts errors from any source: the frames after the first report must not add another.
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
}

}  // namespace
