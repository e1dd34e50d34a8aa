#pragma once
// Test support for the level world: the game's clean slate (core_testing::CoreTest), an
// 800 x 600 screen, and small builders for what a level is made of: a main camera, static
// boxes and triggers, points, a player with its body, collider and movement, and input
// stepped frame by frame (keys, taps, touches).
#include <string_view>
#include <vector>

#include "engine/platform/input.h"
#include "engine/scene/entity.h"
#include "engine/world/camera.h"
#include "engine/world/collider.h"
#include "game/core/testing/core_test.h"
#include "game/world/player_movement.h"

namespace world_testing {

class WorldSceneTest : public core_testing::CoreTest {
 protected:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  void SetUp() override;
  void TearDown() override;

  // A frame with the input changes made since the last one.
  void Frame(int frames = 1, float delta = 1.0f / 60.0f);
  void Seconds(float seconds, float delta = 1.0f / 60.0f);
  void KeyDown(std::string_view key);  // each takes one frame
  void KeyUp(std::string_view key);
  // Pointer down in one frame, up in the next (mouse unless a touch id is given).
  void Tap(engine::ScreenPoint p, int id = engine::Input::kMousePointer);

  // An orthographic camera tagged "MainCamera" looking at (x, y), 5 units to the top edge.
  engine::Camera* MainCamera(float x = 0, float y = 0);
  // A box collider centred at `centre` (static unless the object gets a body).
  engine::RectCollider* Box(std::string_view name, engine::Vec2 centre, engine::Vec2 size,
                            bool trigger = false, engine::Entity* parent = nullptr);
  engine::Entity* Point(std::string_view name, engine::Vec3 at, engine::Entity* parent = nullptr);
  // A 1 x 1 dynamic player tagged "Player" with fixed rotation and PlayerMovement, standing
  // at `at`; the movement's bounds box is `bounds` when given.
  PlayerMovement* Player(engine::Vec2 at, engine::RectCollider* bounds = nullptr);
  // The screen point of a world point through the main camera.
  engine::ScreenPoint ScreenOf(engine::Vec3 world) const;
};

}  // namespace world_testing
