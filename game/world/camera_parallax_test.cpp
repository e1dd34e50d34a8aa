// The follow camera inside its box, its lead, and the parallax layers with their wrap.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/picture.h"
#include "engine/scene/runtime.h"
#include "engine/scene/time.h"
#include "engine/world/sprite.h"
#include "game/world/camera_follow_clamped_2d.h"
#include "game/world/parallax_background.h"
#include "game/world/testing/world_scene.h"

namespace {

using engine::Entity;
using engine::Vec3;

// The screen is 800 x 600 and the camera shows 5 units above and below its centre, so its
// view is 13.33 x 10 units.
class FollowCameraTest : public world_testing::WorldSceneTest {
 protected:
  // Builds the camera, a target and a box with a lead of 2. Creation runs inside AddComponent, but
  // the box and the projection are first examined on the first frame, so a test can still alter
  // them after this returns.
  CameraFollowClamped2D* Follow(engine::Vec2 boxCentre, engine::Vec2 boxSize, Vec3 targetAt) {
    camera = MainCamera(0, 0);
    target = Point("Target", targetAt);
    auto* f = camera->GetEntity().AddComponent<CameraFollowClamped2D>();
    f->target = target;
    f->boundsCollider = Box("CameraBox", boxCentre, boxSize, true);
    f->offset = {2, 0};
    return f;
  }
  Vec3 At() const { return camera->GetTransform().Position(); }

  engine::Camera* camera = nullptr;
  Entity* target = nullptr;
};

TEST_F(FollowCameraTest, ItStaysInsideTheBoxAndPinsAnAxisTheBoxCannotHold) {
  struct Case {
    const char* name;
    engine::Vec2 size;
    Vec3 target;
    float fixedY;
    float x, y;  // where it settles
  };
  // Half the view is 6.67 by 5. At the right edge the goal of 102 is cut to 50 - 6.67 = 43.33, and
  // a fixed y of 100 is cut to 20 - 5 = 15. A box 10 wide cannot hold a view of 13.33, so x rests
  // on its centre, 0; likewise a height of 6 against 10 pins y to 0 despite the fixed 7.
  const Case cases[] = {
      {"inside: the target plus its lead", {100, 40}, {10, 0, 0}, 3, 12, 3},
      {"at the right edge", {100, 40}, {100, 0, 0}, 0, 50 - 20.0f / 3, 0},
      {"a fixed y above the box is held at the top", {100, 40}, {0, 0, 0}, 100, 2, 15},
      {"a box narrower than the view", {10, 40}, {30, 0, 0}, 0, 0, 0},
      {"a box lower than the view", {100, 6}, {0, 0, 0}, 7, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an emptied runtime, so the previous camera and box play no part.
    engine::Runtime::Reset();
    CameraFollowClamped2D* f = Follow({0, 0}, c.size, c.target);
    f->fixedY = c.fixedY;
    // Twelve times the default smoothing time, long enough to settle within the tolerance of 0.01.
    Seconds(6);
    EXPECT_NEAR(At().x, c.x, 0.01f);
    EXPECT_NEAR(At().y, c.y, 0.01f);
    // Following changes x and y but keeps the camera's own depth.
    EXPECT_EQ(At().z, -10);
  }
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);
}

// The two table cases fail in RecalculateBounds on the first frame, while the missing camera fails
// at creation.
TEST_F(FollowCameraTest, SetUpMistakesSwitchItOffWithTheirError) {
  struct Case {
    const char* name;
    std::function<void(CameraFollowClamped2D&)> arrange;
    const char* error;
  };
  const Case cases[] = {
      {"no box", [](CameraFollowClamped2D& f) { f.boundsCollider = nullptr; },
       "CameraFollowClamped2D: boundsCollider not assigned"},
      {"a perspective camera",
       [](CameraFollowClamped2D& f) { f.GetEntity().GetComponent<engine::Camera>()->orthographic = false; },
       "CameraFollowClamped2D: camera must be orthographic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime::Reset();
    log->Clear();
    CameraFollowClamped2D* f = Follow({0, 0}, {100, 40}, {10, 0, 0});
    // Must come before the first frame, which is when the mistake is looked for.
    c.arrange(*f);
    Seconds(1);
    // Exactly one error in a whole second shows that the check is not repeated frame after frame.
    EXPECT_EQ(log->Count(engine::LogLevel::Error, c.error), 1);
    EXPECT_FALSE(f->Enabled());
    EXPECT_EQ(At(), Vec3(0, 0, -10));  // stays where the scene put it
  }

  engine::Runtime::Reset();
  log->Clear();
  // No frame is run here: the error and the switch-off must both be there as soon as the component
  // is added.
  auto* lone = Make("NoCamera")->AddComponent<CameraFollowClamped2D>();
  EXPECT_EQ(log->Count(engine::LogLevel::Error, "[CameraFollowClamped2D]"), 1);
  EXPECT_FALSE(lone->Enabled());
}

// Turning moves the lead's goal from 2 to -2, and the samples check that the swing is gradual,
// passes the middle in time and ends on the other side.
TEST_F(FollowCameraTest, TheLeadSwingsToTheOtherSideInAboutItsSmoothingTime) {
  CameraFollowClamped2D* f = Follow({0, 0}, {1000, 40}, {0, 0, 0});
  Seconds(3);
  EXPECT_NEAR(f->CurrentOffsetX(), 2, 1e-3f);
  target->GetTransform().SetLocalScale({-1, 1, 1});  // faces left
  float previous = f->CurrentOffsetX(), biggestStep = 0;
  for (int i = 0; i < 15; ++i) {  // a quarter of a second
    Frame();
    biggestStep = std::max(biggestStep, std::abs(f->CurrentOffsetX() - previous));
    previous = f->CurrentOffsetX();
  }
  EXPECT_GT(f->CurrentOffsetX(), 0);  // still swinging
  EXPECT_LT(f->CurrentOffsetX(), 2);
  // The whole swing covers 4 units, so a lead that flipped at once would show a single step of 4.
  EXPECT_LT(biggestStep, 0.5f);  // no jump
  Seconds(0.25f);  // smoothTime (0.5 s) after the turn
  // Below zero means that more than half of the swing is done.
  EXPECT_LT(f->CurrentOffsetX(), 0);
  Seconds(1.5f);
  EXPECT_NEAR(f->CurrentOffsetX(), -2, 0.05f);
}

// Both the smoothing time and the frame time are zero here, and either could end up as a divisor
// in a smoothing step.
TEST_F(FollowCameraTest, FrameTimeZeroHoldsItStillWithoutNaN) {
  CameraFollowClamped2D* f = Follow({0, 0}, {100, 40}, {10, 0, 0});
  f->smoothTime = 0;
  Frame();
  engine::Time::SetScale(0);
  // Moved while time stands still, so the camera has a distance to cover once the scale is back at
  // 1.
  target->GetTransform().SetPosition({-20, 0, 0});
  Frame(10);
  EXPECT_TRUE(std::isfinite(At().x) && std::isfinite(At().y));
  EXPECT_TRUE(std::isfinite(f->CurrentOffsetX()));
  engine::Time::SetScale(1);
  Seconds(1);
  // The target at -20 plus the lead of 2, well inside the left limit of -43.33.
  EXPECT_NEAR(At().x, -18, 0.01f);
}

// ------------------------------------------------------------------ parallax

class ParallaxTest : public world_testing::WorldSceneTest {
 protected:
  // A layer at x = 1 whose picture is 8 units wide, driven by a player at x = 0.
  ParallaxBackground* Layer(float effect, bool withPicture = true) {
    player = Point("Player", {0, 0, 0});
    layer = Point("Layer", {1, 3, 2});
    if (withPicture) {
      // Eight opaque pixels of four bytes each; at one pixel per unit they make the width of 8
      // that the wrapping tests count on.
      std::vector<std::uint8_t> px(8 * 4, 255);
      auto picture = engine::Picture::FromRgba(8, 1, px.data());
      picture->SetPixelsPerUnit(1);
      layer->AddComponent<engine::Sprite>()->picture = picture;
    }
    auto* p = layer->AddComponent<ParallaxBackground>();
    p->player = player;
    p->parallaxEffect = effect;
    return p;
  }
  // Runs exactly one frame after the move, so each call gives the layer one chance to wrap.
  void PlayerTo(float x) {
    player->GetTransform().SetPosition({x, 0, 0});
    Frame();
  }
  Vec3 At() const { return layer->GetTransform().Position(); }

  Entity *player = nullptr, *layer = nullptr;
};

TEST_F(ParallaxTest, ALayerFollowsItsShareOfThePlayersX) {
  // An effect of 0 leaves the layer at its start, while 0.5 moves it half as far as the player.
  for (float effect : {0.0f, 0.5f}) {
    SCOPED_TRACE(effect);
    engine::Runtime::Reset();
    ParallaxBackground* p = Layer(effect);
    Frame();
    EXPECT_EQ(p->Length(), 8);
    // At 0.5 the shift is 3 here and -2 for the later move to -4. Both lie between 1 - 8 = -7 and
    // 1 + 8 = 9, so the origin stays at 1.
    PlayerTo(6);
    EXPECT_FLOAT_EQ(At().x, 1 + 6 * effect);
    EXPECT_EQ(At().y, 3);
    EXPECT_EQ(At().z, 2);
    PlayerTo(-4);
    EXPECT_FLOAT_EQ(At().x, 1 - 4 * effect);
  }
}

TEST_F(ParallaxTest, ItsOriginMovesOnByOneWidthOnceThePlayerHasCarriedItThatFar) {
  ParallaxBackground* p = Layer(0.5f);
  Frame();
  // d = x * 0.5 passes startPos + 8 = 9 beyond x = 18.
  PlayerTo(17.9f);
  EXPECT_FLOAT_EQ(p->StartPos(), 1);
  PlayerTo(18.1f);
  EXPECT_FLOAT_EQ(p->StartPos(), 9);
  // The moved origin counts in the same frame: 9 + 9.05 = 18.05, one width beyond the 10.05 it
  // would have had.
  EXPECT_FLOAT_EQ(At().x, 9 + 18.1f * 0.5f);
  PlayerTo(100);  // far in one frame: one width a frame
  // The shift is 50 by now, far past 9 + 8 = 17, yet the origin advances by a single 8.
  EXPECT_FLOAT_EQ(p->StartPos(), 17);
  PlayerTo(-20);  // d = -10 < 17 - 8: back by one
  EXPECT_FLOAT_EQ(p->StartPos(), 9);

  // Without a picture nothing wraps; without a player the layer stays.
  engine::Runtime::Reset();
  // The reset removed the earlier layer, so the pointer has to be taken anew.
  p = Layer(0.5f, /*withPicture=*/false);
  Frame();
  PlayerTo(100);
  EXPECT_FLOAT_EQ(p->StartPos(), 1);
  p->player = nullptr;
  PlayerTo(0);
  // Still 1 + 100 * 0.5 from the frame before; a layer that went on following would be back at 1.
  EXPECT_FLOAT_EQ(At().x, 51);
}

}  // namespace
