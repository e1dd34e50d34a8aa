/*
 * Builds small level scenes for tests and drives them with simulated input. Key and pointer
 * changes are made between frames; Frame then steps the scene and moves the input on to its next
 * frame. The builders create entities through Make and return pointers that a test can adjust
 * further.
 */
#include "game/world/testing/world_scene.h"

#include "engine/scene/runtime.h"
#include "engine/world/physics_body.h"

namespace world_testing {

using engine::Input;

void WorldSceneTest::SetUp() {
  CoreTest::SetUp();
  Input::SetScreenSize(kWidth, kHeight);
}

void WorldSceneTest::TearDown() {
  CoreTest::TearDown();
  // Input is reached through static calls, so a key left down would otherwise carry over into the
  // next test.
  Input::Reset();
}

void WorldSceneTest::Frame(int frames, float delta) {
  for (int i = 0; i < frames; ++i) {
    // Stepping before BeginFrame lets the first step see input changes made since the last frame.
    Step(1, delta);
    Input::BeginFrame();
  }
}

void WorldSceneTest::Seconds(float seconds, float delta) {
  // Adding 0.5 rounds to the nearest frame: 0.25 s at 1/60 gives 15.5, cut to 15, while 0.005 s
  // gives 0.8 and runs none.
  Frame(static_cast<int>(seconds / delta + 0.5f), delta);
}

void WorldSceneTest::KeyDown(std::string_view key) {
  Input::KeyDown(key);
  Frame();
}

void WorldSceneTest::KeyUp(std::string_view key) {
  Input::KeyUp(key);
  Frame();
}

void WorldSceneTest::Tap(engine::ScreenPoint p, int id) {
  // An id other than the mouse pointer's is flagged as touch.
  Input::PointerDown(id, p, id != Input::kMousePointer);
  Frame();
  Input::PointerUp(id, p);
  Frame();
}

engine::Camera* WorldSceneTest::MainCamera(float x, float y) {
  engine::Entity* e = Make("Main Camera");
  e->SetTag("MainCamera");
  // Sits back from the z = 0 plane where Box and Player place their objects.
  e->GetTransform().SetPosition({x, y, -10});
  return e->AddComponent<engine::Camera>();
}

engine::RectCollider* WorldSceneTest::Box(std::string_view name, engine::Vec2 centre,
                                          engine::Vec2 size, bool trigger,
                                          engine::Entity* parent) {
  engine::Entity* e = Make(name, parent);
  e->GetTransform().SetPosition({centre.x, centre.y, 0});
  auto* box = e->AddComponent<engine::RectCollider>();
  box->size = size;
  box->SetTrigger(trigger);
  box->MarkShapeChanged();
  return box;
}

engine::Entity* WorldSceneTest::Point(std::string_view name, engine::Vec3 at,
                                      engine::Entity* parent) {
  engine::Entity* e = Make(name, parent);
  e->GetTransform().SetPosition(at);
  return e;
}

PlayerMovement* WorldSceneTest::Player(engine::Vec2 at, engine::RectCollider* bounds) {
  engine::Entity* e = Make("Player");
  e->SetTag("Player");
  e->GetTransform().SetPosition({at.x, at.y, 0});
  auto* body = e->AddComponent<engine::PhysicsBody>();
  body->SetFixedRotation(true);
  e->AddComponent<engine::RectCollider>();
  auto* movement = e->AddComponent<PlayerMovement>();
  movement->boundsCollider = bounds;
  return movement;
}

engine::ScreenPoint WorldSceneTest::ScreenOf(engine::Vec3 world) const {
  // Needs a main camera in the scene, so call MainCamera first.
  const engine::Vec3 s = engine::Camera::Main()->WorldToScreen(world);
  return {s.x, s.y};
}

}  // namespace world_testing
