// Bodies and the world's questions: point queries with masks and triggers, the camera ray, and
// bodies that follow (and move) their objects.
#include "engine/world/physics.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/scene/time.h"
#include "engine/world/camera.h"
#include "engine/world/collider.h"
#include "engine/world/physics_body.h"
#include "engine/world/testing/world_fixture.h"

namespace engine {
namespace {

class PhysicsTest : public testing::WorldTest {
 protected:
  Entity* Box(const std::string& name, Vec3 at, int layer, bool trigger = false, Vec2 size = {1, 1}) {
    Entity* e = Make(name);
    e->SetLayer(layer);
    e->GetTransform().SetPosition(at);
    auto* c = e->AddComponent<RectCollider>();
    c->size = size;
    c->SetTrigger(trigger);
    return e;
  }
  static std::string NameOf(const Collider* c) { return c ? c->GetEntity().Name() : "none"; }
};

TEST_F(PhysicsTest, PointQueryTable) {
  Box("Ground", {0, 0, 0}, 0, false, {4, 1});
  Box("Lamp", {1, 0, -1}, 3, true);  // a trigger, nearer to the camera
  Entity* coin = Make("Coin");
  coin->SetLayer(4);
  coin->GetTransform().SetPosition({-1.5f, 0, 0});
  coin->AddComponent<CircleCollider>()->radius = 0.25f;
  Entity* turned = Box("Turned", {0, 3, 0}, 4, false, {2, 0.2f});
  turned->GetTransform().SetLocalEuler({0, 0, 90});  // now tall and thin
  Entity* hidden = Box("Hidden", {-1.5f, 0, -5}, 4);
  hidden->GetComponent<RectCollider>()->SetEnabled(false);

  struct Case {
    Vec2 point;
    unsigned mask;
    std::string expected;
  };
  const unsigned all = kAllLayers;
  const std::vector<Case> cases = {
      {{1, 0}, all, "Lamp"},             // two contain it: the nearer one
      {{1, 0}, 1u << 0, "Ground"},       // the trigger's layer left out
      {{1, 0}, 1u << 3, "Lamp"},         // triggers answer point queries too
      {{1, 0}, 0, "none"},               // an empty mask matches nothing
      {{-1.5f, 0.2f}, 1u << 4, "Coin"},  // inside the circle
      {{-1.3f, 0.2f}, 1u << 4, "none"},  // inside its box corner, outside the circle
      {{0, 3.9f}, all, "Turned"},        // rotated box: tall now
      {{0.5f, 3}, all, "none"},          // ... and thin
      {{2.5f, 0}, all, "none"},
      {{-1.5f, 0}, 1u << 4, "Coin"},  // the disabled collider is never found
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y << " mask " << c.mask);
    EXPECT_EQ(NameOf(Physics::ColliderAt(c.point, c.mask)), c.expected);
  }
  EXPECT_EQ(Physics::CollidersAt({1, 0}).size(), 2u);
}

TEST_F(PhysicsTest, QueriesSeeObjectsWhereTheyAreNowAndSkipInactiveOnes) {
  Entity* e = Box("Crate", {0, 0, 0}, 0);
  e->GetTransform().SetPosition({10, 0, 0});  // no physics step has run since
  EXPECT_EQ(NameOf(Physics::ColliderAt({10, 0})), "Crate");
  e->GetTransform().SetLocalScale({3, 3, 1});
  EXPECT_EQ(NameOf(Physics::ColliderAt({11.4f, 0})), "Crate");
  e->SetActive(false);
  EXPECT_EQ(Physics::ColliderAt({10, 0}), nullptr);
}

TEST_F(PhysicsTest, CameraRayFindsTheFirstColliderOnTheLayersAsked) {
  Entity* cam = Make("Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  Box("Back", {0, 0, 2}, 0, false, {4, 4});
  Box("Front", {0, 0, 0}, 2, true, {2, 2});
  Box("Behind", {0, 0, -20}, 0, false, {4, 4});  // behind the camera

  const Ray ray = Camera::Main()->RayThrough({400, 300});
  struct Case {
    unsigned mask;
    std::string expected;
    float distance;
  };
  const std::vector<Case> cases = {{kAllLayers, "Front", 10}, {1u << 0, "Back", 12}, {1u << 5, "none", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    RayHit hit = Physics::FirstHitAlong(ray, 1e30f, c.mask);
    EXPECT_EQ(NameOf(hit.collider), c.expected);
    if (hit) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
  }
  // Off to the side of the front box but inside the back one.
  RayHit side = Physics::FirstHitAlong(Camera::Main()->RayThrough({400 + 90, 300}));
  EXPECT_EQ(NameOf(side.collider), "Back");
}

TEST_F(PhysicsTest, DynamicBodyFallsAndItsObjectFollows) {
  Entity* e = Make("Ball");
  auto* rb = e->AddComponent<PhysicsBody>();
  e->AddComponent<CircleCollider>();
  Step(60);
  // One second of free fall: about g/2.
  EXPECT_NEAR(e->GetTransform().Position().y, -4.9f, 0.2f);
  EXPECT_NEAR(rb->Velocity().y, -9.81f, 0.2f);
  EXPECT_EQ(rb->Position().y, e->GetTransform().Position().y);
}

TEST_F(PhysicsTest, BodyStateWrittenFromCode) {
  Entity* e = Make("Player");
  e->GetTransform().SetPosition({0, 0, 3});
  auto* rb = e->AddComponent<PhysicsBody>();
  e->AddComponent<RectCollider>();
  rb->SetGravityScale(0);

  rb->SetPosition({4, 5});  // the object moves at once, keeping its z
  EXPECT_EQ(e->GetTransform().Position(), Vec3(4, 5, 3));
  rb->SetVelocity({2, 0});
  rb->SetAngularVelocity(90);
  Step(30);
  EXPECT_NEAR(e->GetTransform().Position().x, 5, 0.05f);
  EXPECT_NEAR(rb->AngularVelocity(), 90, 0.5f);
  EXPECT_NEAR(rb->Rotation(), 45, 1);

  rb->SetVelocity({0, 0});
  rb->SetAngularVelocity(0);
  e->GetTransform().SetPosition({-3, 1, 3});  // someone places the object: the body follows
  EXPECT_EQ(rb->Position(), Vec2(-3, 1));
  Step(1);
  EXPECT_NEAR(rb->Position().x, -3, 1e-4f);
  EXPECT_NEAR(rb->Position().y, 1, 1e-4f);
}

// A collider no game means (a broken scene file's size, place or scale) must not reach Box2D,
// which asserts on shapes whose float sums lose their precision; the floor is left out, said
// once, and built as soon as its size is sensible again.
TEST_F(PhysicsTest, AFloorTooLargeForTheWorldIsLeftOutUntilItIsSensible) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    Vec2 size;
    Vec3 place;
  } cases[] = {
      {"taller than floats can add up", {10, 1.8e20f}, {0, -3, 0}},
      {"wider than floats can add up", {1e12f, 1}, {0, -3, 0}},
      {"placed past the world's reach", {10, 1}, {0, -3e20f, 0}},
      {"not a number", {10, kNaN}, {0, -3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Entity* floor = Make("Floor");
    floor->GetTransform().SetPosition(c.place);
    auto* shape = floor->AddComponent<RectCollider>();
    shape->size = c.size;
    Entity* ball = Make("Ball");
    ball->GetTransform().SetPosition({0, 2, 0});
    ball->AddComponent<PhysicsBody>();
    ball->AddComponent<CircleCollider>();
    Step(60);
    EXPECT_LT(ball->GetTransform().Position().y, -2.5f) << "fell through where no floor is";
    EXPECT_EQ(log->Count(LogLevel::Error, "Floor: the collider is too large"), 1);

    floor->GetTransform().SetPosition({0, -3, 0});
    shape->size = {100, 1};
    shape->MarkShapeChanged();
    ball->GetTransform().SetPosition({0, 2, 0});
    ball->GetComponent<PhysicsBody>()->SetVelocity({0, 0});
    Step(120);
    EXPECT_NEAR(ball->GetTransform().Position().y, -2, 0.05f) << "rests on the mended floor";
    Runtime::Get().DestroyImmediate(floor);
    Runtime::Get().DestroyImmediate(ball);
    log->Clear();
  }
}

TEST_F(PhysicsTest, SleepingBodyWakesUp) {
  Make("Ground")->AddComponent<RectCollider>()->size = {20, 1};
  Entity* e = Make("Crate");
  e->GetTransform().SetPosition({0, 1, 0});
  auto* rb = e->AddComponent<PhysicsBody>();
  rb->SetFixedRotation(true);
  e->AddComponent<RectCollider>();
  Step(240);
  EXPECT_FALSE(rb->IsAwake());  // settled on the ground
  EXPECT_NEAR(e->GetTransform().Position().y, 1, 0.05f);
  rb->WakeUp();
  EXPECT_TRUE(rb->IsAwake());
}

TEST_F(PhysicsTest, NothingMovesAtTimeScaleZero) {
  Entity* e = Make("Ball");
  e->AddComponent<PhysicsBody>();
  Time::SetScale(0);
  Step(30);
  EXPECT_EQ(e->GetTransform().Position(), Vec3(0, 0, 0));
}

TEST_F(PhysicsTest, ColliderBoundsFollowScaleRotationAndOffset) {
  Entity* e = Box("Shelf", {2, 1, 0}, 0, false, {2, 1});
  auto* box = e->GetComponent<RectCollider>();
  box->offset = {1, 0};
  Aabb b = box->WorldBounds();
  EXPECT_NEAR(b.center.x, 3, 1e-5f);
  EXPECT_NEAR(b.halfSize.x, 1, 1e-5f);
  EXPECT_NEAR(b.halfSize.y, 0.5f, 1e-5f);
  e->GetTransform().SetLocalScale({-2, 1, 1});  // a mirrored object keeps a positive size
  e->GetTransform().SetLocalEuler({0, 0, 90});
  b = box->WorldBounds();
  EXPECT_NEAR(b.halfSize.x, 0.5f, 1e-4f);
  EXPECT_NEAR(b.halfSize.y, 2, 1e-4f);
  EXPECT_NEAR(b.Min().y, 1 - 2 - 2, 1e-4f);  // the offset turned and mirrored with the object
}

}  // namespace
}  // namespace engine
