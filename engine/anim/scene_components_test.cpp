// The world's and the animation's components as scene files set them: every field by name.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/animation_player.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene_file.h"
#include "engine/world/camera.h"
#include "engine/world/collider.h"
#include "engine/world/line_strip.h"
#include "engine/world/physics.h"
#include "engine/world/physics_body.h"
#include "engine/world/sprite.h"
#include "engine/world/testing/world_fixture.h"

namespace engine {
namespace {

class SceneComponentsTest : public testing::WorldTest {};

TEST_F(SceneComponentsTest, EveryFieldReadsFromAFile) {
  // The root must be set before parsing, because the scene names "Pictures/a" and "Anim/Machine"
  // by paths under it. Clearing the cache keeps an asset loaded earlier under another root from
  // answering for the same path.
  Assets::SetRoot(std::filesystem::path(NMT_SOURCE_DIR) / "engine/anim/testdata");
  Assets::ClearCache();
  const char* text = R"({ "objects": [
    { "id": "cam", "tag": "MainCamera", "position": [0, 0, -10],
      "components": [ { "type": "Camera", "orthographicSize": 4, "backgroundColor": "#102030" } ] },
    { "id": "player", "layer": "Player", "position": [1, 2],
      "components": [
        { "type": "PhysicsBody", "kind": "Kinematic", "gravityScale": 0, "fixedRotation": true },
        { "type": "RectCollider", "size": [0.5, 2], "offset": [0, 1], "trigger": true },
        { "type": "Sprite", "picture": "Pictures/a", "color": [1, 0.5, 0.5, 0.8], "flipX": true, "drawOrder": 3 },
        { "type": "AnimationPlayer", "stateMachine": "Anim/Machine", "speed": 1.5 } ] },
    { "id": "coin", "components": [ { "type": "CircleCollider", "radius": 0.3 } ] },
    { "id": "beam", "components": [
        { "type": "LineStrip", "points": [[0, 0, 0], [1, 1, 0]], "worldSpace": false, "closed": true,
          "startWidth": 0.2, "endWidth": 0.4, "color": [0, 1, 0], "facing": "ObjectZ", "drawOrder": -1 } ] }
  ] })";
  std::string error;
  auto file = SceneFile::Parse(text, "Scenes/Test.json", &error);
  ASSERT_NE(file, nullptr) << error;
  file->Build();
  // A single logged record fails the test even if parsing and building went through; the messages
  // are printed to show which one.
  EXPECT_TRUE(log->Records().empty()) << ::testing::PrintToString(log->Messages());

  Camera* cam = Camera::Main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->orthographicSize, 4);
  // Green is the middle pair of "#102030": 0x20 is 32, and 32 / 255 is about 0.1255.
  EXPECT_NEAR(cam->backgroundColor.g, 0x20 / 255.0f, 1e-4f);

  Entity* player = Runtime::Get().FindEntity("player");
  ASSERT_NE(player, nullptr);
  auto* body = player->GetComponent<PhysicsBody>();
  EXPECT_EQ(body->kind, BodyKind::Kinematic);
  EXPECT_EQ(body->gravityScale, 0);
  EXPECT_TRUE(body->fixedRotation);
  auto* box = player->GetComponent<RectCollider>();
  EXPECT_TRUE(box->trigger);
  EXPECT_EQ(box->size, Vec2(0.5f, 2));
  // Checks offset, size and position together. The player stands at (1, 2), so the offset (0, 1)
  // puts the box's centre at (1, 3), and a height of 2 spans y from 2 to 4. The point at 3.9 is
  // inside; without the offset the box would end at 3. The mask holds just the player's layer bit,
  // and the trigger must still be found.
  EXPECT_EQ(Physics::ColliderAt({1, 3.9f}, 1u << player->Layer()), box);
  auto* sprite = player->GetComponent<Sprite>();
  ASSERT_NE(sprite->picture, nullptr);
  EXPECT_EQ(sprite->picture->Width(), 2);
  EXPECT_TRUE(sprite->flipX);
  EXPECT_EQ(sprite->drawOrder, 3);
  // 0.8 has no exact binary form, hence the tolerance; values such as 0.5 and 1.5 are exact and
  // compared directly.
  EXPECT_NEAR(sprite->color.a, 0.8f, 1e-6f);
  auto* anim = player->GetComponent<AnimationPlayer>();
  ASSERT_NE(anim->stateMachine, nullptr);
  EXPECT_EQ(anim->speed, 1.5f);
  // The test itself steps no frame between Build and this line, so layer 0 must already report its
  // starting state.
  EXPECT_TRUE(anim->CurrentState(0).IsName("Idle"));

  EXPECT_NEAR(Runtime::Get().FindEntity("coin")->GetComponent<CircleCollider>()->radius, 0.3f, 1e-6f);
  auto* line = Runtime::Get().FindEntity("beam")->GetComponent<LineStrip>();
  EXPECT_EQ(line->PointCount(), 2);
  EXPECT_FALSE(line->worldSpace);
  EXPECT_TRUE(line->closed);
  EXPECT_EQ(line->facing, LineFacing::ObjectZ);
  EXPECT_EQ(line->drawOrder, -1);
  EXPECT_NEAR(line->endWidth, 0.4f, 1e-6f);
}

}  // namespace
}  // namespace engine
