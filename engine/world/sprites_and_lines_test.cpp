// Sprites and lines: where they are, when a camera sees them, and what the world pass draws.
#include <gtest/gtest.h>

#include <cmath>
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

namespace engine {
namespace {

// A picture much larger than the screen, hanging off its edges: every column keeps the colour
// of the picture's column under it, at the top of the screen as at the bottom.
TEST_F(SpritesAndLinesTest, ASpriteFarLargerThanTheScreenDrawsUndistorted) {
  Display& display = SharedDisplay();
  ASSERT_TRUE(display.IsOpen());
  Input::SetScreenSize(display.Width(), display.Height());
  MakeCamera({0, 0, -10}, 3);  // 10 pixels per unit, 8 x 6 units seen
  // 64 stripes of 1 unit, red and green in turn.
  const int w = 64, h = 4;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
      p[0] = x % 2 ? 0 : 255;
      p[1] = x % 2 ? 255 : 0;
      p[2] = 0;
      p[3] = 255;
    }
  auto picture = Picture::FromRgba(w, h, px.data());
  picture->SetPixelsPerUnit(1.0f / 1.0f);
  Entity* e = Make("Wide");
  e->GetTransform().SetPosition({-20.5f, 0, 0});  // stripes meet at whole units plus a half
  e->GetTransform().SetLocalScale({1, 4, 1});     // 16 units tall, 64 wide
  e->AddComponent<Sprite>()->picture = picture;

  Step(1);
  std::string error;
  testing::TempDir dir;
  ASSERT_TRUE(display.SavePng(dir / "wide.png", &error)) << error;
  auto png = testing::PngImage::Load(dir / "wide.png", &error);
  ASSERT_TRUE(png) << error;
  // The sprite's left edge is at x = -52.5, so stripe k spans [k - 52.5, k - 51.5]: its
  // middle is the whole unit k - 52, ten pixels apart on the screen (smoothing may blend
  // the edges between them, never the middles).
  for (int sy : {1, display.Height() / 2, display.Height() - 2})
    for (int sx = 0; sx < display.Width(); sx += 10) {
      const int stripe = static_cast<int>(std::lround((sx - display.Width() / 2.0f) / 10.0f)) + 52;
      const bool red = stripe % 2 == 0;
      SCOPED_TRACE(::testing::Message() << "pixel " << sx << ", " << sy);
      EXPECT_EQ(png->At(sx, sy).r > png->At(sx, sy).g, red);
      EXPECT_GT(std::abs(png->At(sx, sy).r - png->At(sx, sy).g), 200);
    }
}


// A quarter turn to the left brings the picture's right side up, and a mirrored picture shows
// its other side, whatever path the drawing takes.
TEST_F(SpritesAndLinesTest, TurnedAndMirroredSpritesShowTheirSidesWhereTheyBelong) {
  Display& display = SharedDisplay();
  ASSERT_TRUE(display.IsOpen());
  Input::SetScreenSize(display.Width(), display.Height());
  MakeCamera({0, 0, -10}, 3);  // 10 pixels per unit; the centre is pixel (40, 30)
  const std::uint8_t halves[] = {255, 0, 0, 255, 0, 255, 0, 255};  // red left, green right
  auto picture = Picture::FromRgba(2, 1, halves);
  picture->SetPixelsPerUnit(0.5f);  // 4 x 2 units
  Entity* e = Make("Halves");
  auto* sprite = e->AddComponent<Sprite>();
  sprite->picture = picture;

  struct Case {
    const char* name;
    float turn;
    Vec3 scale;
    Vec2 redAt, greenAt;  // pixels
  };
  const Case cases[] = {
      {"upright", 0, {1, 1, 1}, {30, 30}, {50, 30}},
      {"mirrored", 0, {-1, 1, 1}, {50, 30}, {30, 30}},
      {"a quarter turn left", 90, {1, 1, 1}, {40, 40}, {40, 20}},
      {"a quarter turn right", -90, {1, 1, 1}, {40, 20}, {40, 40}},
      {"half a turn", 180, {1, 1, 1}, {50, 30}, {30, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e->GetTransform().SetLocalEuler({0, 0, c.turn});
    e->GetTransform().SetLocalScale(c.scale);
    Step(1);
    std::string error;
    testing::TempDir dir;
    ASSERT_TRUE(display.SavePng(dir / "turned.png", &error)) << error;
    auto png = testing::PngImage::Load(dir / "turned.png", &error);
    ASSERT_TRUE(png) << error;
    const auto red = png->At(static_cast<int>(c.redAt.x), static_cast<int>(c.redAt.y));
    const auto green = png->At(static_cast<int>(c.greenAt.x), static_cast<int>(c.greenAt.y));
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 60);
    EXPECT_GT(green.g, 200);
    EXPECT_LT(green.r, 60);
  }
}

}  // namespace
}  // namespace engine
