// Sprites and lines: where they are, when a camera sees them, and what the world pass draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/platform/input.h"
#include "engine/platform/testing/temp_dir.h"
#include "engine/render/display.h"
#include "engine/render/picture.h"
#include "engine/render/testing/png_image.h"
#include "engine/world/camera.h"
#include "engine/world/frame_drawing.h"
#include "engine/world/line_strip.h"
#include "engine/world/sprite.h"
#include "engine/world/testing/world_fixture.h"

namespace engine {
namespace {

std::shared_ptr<const Picture> Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                     float ppu) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = 255;
  }
  auto p = Picture::FromRgba(w, h, px.data());
  p->SetPixelsPerUnit(ppu);
  return p;
}

class SpritesAndLinesTest : public testing::WorldTest {
 protected:
  Camera* MakeCamera(Vec3 at, float size) {
    Entity* e = Make("Camera");
    e->SetTag("MainCamera");
    e->GetTransform().SetPosition(at);
    auto* c = e->AddComponent<Camera>();
    c->orthographicSize = size;
    return c;
  }
};

TEST_F(SpritesAndLinesTest, SpriteBoundsFollowPictureScaleAndFlip) {
  Entity* e = Make("Lamp");
  auto* s = e->AddComponent<Sprite>();
  s->picture = Solid(200, 100, 255, 255, 255, 100);  // 2 x 1 units, pivot in the middle
  e->GetTransform().SetPosition({3, 1, 0});
  Aabb b = s->WorldBounds();
  EXPECT_NEAR(b.center.x, 3, 1e-5f);
  EXPECT_NEAR(b.halfSize.x, 1, 1e-5f);
  EXPECT_NEAR(b.halfSize.y, 0.5f, 1e-5f);

  auto* pic = const_cast<Picture*>(s->picture.get());
  pic->SetPivot({0, 0});  // bottom-left corner at the object
  e->GetTransform().SetLocalScale({2, 2, 1});
  b = s->WorldBounds();
  EXPECT_NEAR(b.Min().x, 3, 1e-5f);
  EXPECT_NEAR(b.Max().x, 7, 1e-5f);
  EXPECT_NEAR(b.Max().y, 3, 1e-5f);
  s->flipX = true;  // mirrored about the pivot
  b = s->WorldBounds();
  EXPECT_NEAR(b.Min().x, -1, 1e-5f);
  EXPECT_NEAR(b.Max().x, 3, 1e-5f);
}

TEST_F(SpritesAndLinesTest, VisibleOnlyWhenShownInsideAnEnabledCameraView) {
  Entity* e = Make("Coin");
  auto* s = e->AddComponent<Sprite>();
  EXPECT_FALSE(s->IsVisible());              // no camera, no picture
  Camera* cam = MakeCamera({0, 0, -10}, 5);  // 800 x 600: sees x in [-6.67, 6.67]
  EXPECT_FALSE(s->IsVisible());              // nothing to show
  s->picture = Solid(10, 10, 255, 0, 0, 10);

  struct Case {
    Vec3 at;
    bool visible;
  };
  const std::vector<Case> cases = {{{0, 0, 0}, true},
                                   {{7.1f, 0, 0}, true},  // its edge pokes in
                                   {{7.2f, 0, 0}, false},
                                   {{0, -5.6f, 0}, false},
                                   {{0, 0, 50}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at.x);
    e->GetTransform().SetPosition(c.at);
    EXPECT_EQ(s->IsVisible(), c.visible);
  }
  e->GetTransform().SetPosition({0, 0, 0});
  s->SetEnabled(false);
  EXPECT_FALSE(s->IsVisible());
  s->SetEnabled(true);
  cam->SetEnabled(false);
  EXPECT_FALSE(s->IsVisible());
}

TEST_F(SpritesAndLinesTest, LinePointsWidthsAndBounds) {
  Entity* e = Make("Beam");
  e->GetTransform().SetPosition({10, 0, 0});
  auto* l = e->AddComponent<LineStrip>();
  l->SetPointCount(3);
  l->SetPoint(0, {0, 0, 0});
  l->SetPoint(1, {1, 0, 0});
  l->SetPoint(2, {2, 2, 0});
  l->SetPoint(7, {9, 9, 9});  // outside the list: ignored
  l->SetWidth(0.2f, 0.6f);
  EXPECT_NEAR(l->WidthAt(1), 0.4f, 1e-6f);
  Aabb b = l->WorldBounds();
  EXPECT_NEAR(b.Max().x, 2.3f, 1e-5f);  // half the widest width around the points
  l->worldSpace = false;
  EXPECT_EQ(l->WorldPoints()[2], Vec3(12, 2, 0));
  MakeCamera({0, 0, -10}, 5);
  EXPECT_FALSE(l->IsVisible());  // at x 10..12, out of view
  l->worldSpace = true;
  EXPECT_TRUE(l->IsVisible());
  l->SetPointCount(1);
  EXPECT_FALSE(l->IsVisible());  // one point draws nothing
}

// One display for the whole program, attached to the frame once: frame hooks outlive the
// runtime resets between tests.
struct SharedScreen {
  Display display;
  std::optional<FrameDrawing> drawing;
};

Display& SharedDisplay() {
  static SharedScreen* screen = [] {
    auto* s = new SharedScreen();
    std::string error;
    if (s->display.Open({.width = 80, .height = 60, .offscreen = true}, &error))
      s->drawing.emplace(s->display);
    return s;
  }();
  return screen->display;
}

TEST_F(SpritesAndLinesTest, WorldPassDrawsBackgroundSpritesInOrderAndLines) {
  Display& display = SharedDisplay();
  ASSERT_TRUE(display.IsOpen());
  Input::SetScreenSize(display.Width(), display.Height());
  std::string error;
  Camera* cam = MakeCamera({0, 0, -10}, 3);  // 10 pixels per unit
  cam->backgroundColor = Color(0, 0, 1);

  Entity* red = Make("Red");
  auto* rs = red->AddComponent<Sprite>();
  rs->picture = Solid(10, 10, 255, 0, 0, 10);  // 1 x 1 unit at the centre
  rs->drawOrder = 1;
  Entity* green = Make("Green");
  green->GetTransform().SetPosition({0.5f, 0, 0});
  auto* gs = green->AddComponent<Sprite>();
  gs->picture = Solid(10, 10, 0, 255, 0, 10);  // overlaps, but sorted below the red one
  gs->color = Color(1, 1, 1, 1);
  Entity* line = Make("Line");
  auto* l = line->AddComponent<LineStrip>();
  l->points = {{-3, -2, 0}, {3, -2, 0}};
  l->SetWidth(0.4f, 0.4f);
  l->color = Color(1, 1, 1);

  Step(1);
  testing::TempDir dir;
  ASSERT_TRUE(display.SavePng(dir / "pass.png", &error)) << error;
  auto png = testing::PngImage::Load(dir / "pass.png", &error);
  ASSERT_TRUE(png) << error;
  EXPECT_EQ(png->At(40, 30).r, 255);  // red on top where both are
  EXPECT_EQ(png->At(40, 30).g, 0);
  EXPECT_EQ(png->At(48, 30).g, 255);  // green where only it is
  EXPECT_EQ(png->At(5, 5).b, 255);    // the camera's background
  EXPECT_EQ(png->At(5, 5).r, 0);
  EXPECT_EQ(png->At(40, 50).r, 255);  // the white line, 2 units below the centre
  EXPECT_EQ(png->At(40, 50).b, 255);
}

}  // namespace
}  // namespace engine
