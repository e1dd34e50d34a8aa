// What the canvas puts on the screen: checked pixel by pixel on the software target.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/testing/ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

class UiDrawTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(display.Open({.width = kWidth, .height = kHeight, .offscreen = true}));
    display.SetClearColor(Color::Black());
  }
  void TearDown() override {
    display.Close();
    UiTest::TearDown();
  }
  void Draw() {
    Canvas::UpdateAll();
    display.BeginFrame();
    Canvas::DrawAll(display.GetPainter());
    display.Present();
  }
  // The drawn colour at a screen pixel, read back from the renderer.
  SDL_Color At(int x, int y) {
    Uint32 px = 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(display.Renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    return {static_cast<Uint8>(px >> 16), static_cast<Uint8>(px >> 8), static_cast<Uint8>(px),
            static_cast<Uint8>(px >> 24)};
  }
  Image* Box(const char* name, Vec2 centre, Vec2 size, Color c, Entity* parent = nullptr) {
    auto* img = MakeRect(name, parent, centre, size)->AddComponent<Image>();
    img->SetColor(c);
    return img;
  }
  Display display;
};

TEST_F(UiDrawTest, TreeOrderGroupsAlphaAndClips) {
  Box("Back", {0, 0}, {400, 300}, Color(1, 0, 0));
  Image* front = Box("Front", {100, 0}, {200, 100}, Color(0, 0, 1));
  Image* inner = Box("Inner", {100, 0}, {100, 50}, Color(0, 1, 0), &front->GetEntity());
  Draw();
  EXPECT_EQ(At(250, 300).r, 255);  // back only
  EXPECT_EQ(At(450, 300).b, 255);  // front over back
  EXPECT_EQ(At(600, 300).g, 255);  // inner, past front's right edge

  // Half alpha over the front's subtree; the clip cuts the inner box at the front's edge.
  auto* group = front->GetEntity().AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  front->GetEntity().AddComponent<RectClip>();
  Draw();
  SDL_Color blended = At(450, 300);
  EXPECT_NEAR(blended.b, 128, 2);
  EXPECT_NEAR(blended.r, 127, 2);
  EXPECT_EQ(At(620, 300).g, 0);    // clipped away
  EXPECT_NEAR(At(580, 300).g, 128, 2);
  // An inactive object draws nothing, nor its children: the back shows.
  front->GetEntity().SetActive(false);
  Draw();
  EXPECT_EQ(At(580, 300).r, 255);
  EXPECT_EQ(At(580, 300).g, 0);
  EXPECT_EQ(At(580, 300).b, 0);
  (void)inner;
}

TEST_F(UiDrawTest, PicturesStretchKeepTheirAspectOrTakeTheirNativeSize) {
  std::vector<std::uint8_t> rgba(20 * 10 * 4, 255);  // 20×10 white
  auto pic = Picture::FromRgba(20, 10, rgba.data());
  Image* img = Box("Pic", {0, 0}, {200, 200}, Color(1, 1, 0));
  img->SetPicture(pic);
  img->keepAspect = true;
  Draw();
  EXPECT_EQ(At(400, 300).g, 255);
  EXPECT_EQ(At(400, 240).g, 0);  // 200×100 in the middle of the 200×200 box
  EXPECT_EQ(At(400, 345).g, 255);
  EXPECT_EQ(At(400, 355).g, 0);
  img->SetNativeSize();
  EXPECT_EQ(img->GetRect()->Size(), Vec2(20, 10));
}

TEST_F(UiDrawTest, TurnedAndMirroredPicturesAreDrawnTurnedAndMirrored) {
  // Left half red, right half blue, shown 200×100 at the screen's centre (400, 300).
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      px.insert(px.end(), {Uint8(x < 32 ? 255 : 0), 0, Uint8(x < 32 ? 0 : 255), 255});
  auto pic = Picture::FromRgba(64, 32, px.data());
  struct Case {
    const char* name;
    Vec3 euler;
    Vec3 scale;
    ScreenPoint red, blue;
  };
  const Case cases[] = {
      {"upright", {0, 0, 0}, {1, 1, 1}, {340, 300}, {460, 300}},
      {"half a turn", {0, 0, 180}, {1, 1, 1}, {460, 300}, {340, 300}},
      {"mirrored", {0, 0, 0}, {-1, 1, 1}, {460, 300}, {340, 300}},
      {"mirrored both ways", {0, 0, 0}, {-1, -1, 1}, {460, 300}, {340, 300}},
      {"a quarter turn: the left end goes down", {0, 0, 90}, {1, 1, 1}, {400, 360}, {400, 240}},
      {"an eighth", {0, 0, 45}, {1, 1, 1}, {360, 340}, {440, 260}},
  };
  Image* img = Box("Pic", {0, 0}, {200, 100}, Color::White());
  img->SetPicture(pic);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    img->GetEntity().GetTransform().SetLocalEuler(c.euler);
    img->GetEntity().GetTransform().SetLocalScale(c.scale);
    Draw();
    SDL_Color red = At(static_cast<int>(c.red.x), static_cast<int>(c.red.y));
    SDL_Color blue = At(static_cast<int>(c.blue.x), static_cast<int>(c.blue.y));
    EXPECT_TRUE(red.r > 200 && red.b < 50) << int(red.r) << "," << int(red.b);
    EXPECT_TRUE(blue.b > 200 && blue.r < 50) << int(blue.r) << "," << int(blue.b);
  }
}

TEST_F(UiDrawTest, APictureWithoutARectangleDrawsNothing) {
  // A canvas child whose file left out its rectangle: drawn with nothing, and the frame goes on.
  Box("Back", {0, 0}, {400, 300}, Color(1, 0, 0));
  Entity* loose = CreateEntity("Loose", canvasEntity);
  loose->AddComponent<Image>()->SetColor(Color(0, 0, 1));
  Draw();
  EXPECT_EQ(At(400, 300).r, 255);
  EXPECT_EQ(At(400, 300).b, 0);
}

TEST_F(UiDrawTest, LabelsDrawTheirTextAndTruncateCutsIt) {
  Entity* e = MakeRect("Text", nullptr, {0, 0}, {60, 40});
  auto* label = e->AddComponent<Label>();
  label->fontSize = 32;
  label->color = Color(0, 1, 0);
  label->wrap = false;
  label->SetText("ШШШШШШШШ");  // far wider than the 60-unit box
  auto litBeyond = [&] {
    int lit = 0;
    for (int x = 440; x < 560; ++x)
      for (int y = 285; y < 315; ++y) lit += At(x, y).g > 100;
    return lit;
  };
  Draw();
  EXPECT_GT(litBeyond(), 50);  // runs past the box
  label->SetOverflow(Label::Overflow::Truncate);
  Draw();
  EXPECT_EQ(litBeyond(), 0);
}

}  // namespace
}  // namespace engine
