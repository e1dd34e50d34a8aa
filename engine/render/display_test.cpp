/*
 * Draws on offscreen displays and checks the result, without a window. The fixture opens a 64x48
 * target and begins a frame cleared to black; a test then draws through the display's painter and
 * calls Save, which presents the frame, writes it as a PNG and loads it again, so the pixel checks
 * go through the whole path. The plain tests use displays of their own to check pass order, a
 * refused size and the life of a picture's texture.
 */
#include "engine/render/display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/testing/temp_dir.h"
#include "engine/render/testing/png_image.h"
#include "engine/platform/log.h"
#include "engine/render/draw_passes.h"
#include "engine/render/font.h"
#include "engine/render/painter.h"
#include "engine/render/picture.h"

namespace engine {
namespace {

class OffscreenDisplay : public ::testing::Test {
 protected:
  // ASSERT_TRUE ends the set-up on failure, and GoogleTest then skips the test body, so no test
  // draws on a display that did not open.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(display.Open({.width = 64, .height = 48, .offscreen = true}, &error)) << error;
    display.SetClearColor(Color::Black());
    display.BeginFrame();
  }
  // Present comes first because SavePng writes the last presented frame. EXPECT is used since
  // GoogleTest's ASSERT macros need a function returning void; a failed load therefore gives an
  // empty image.
  testing::PngImage Save() {
    display.Present();
    auto path = dir / "frame.png";
    std::string error;
    EXPECT_TRUE(display.SavePng(path, &error)) << error;
    auto png = testing::PngImage::Load(path, &error);
    EXPECT_TRUE(png) << error;
    return png ? *png : testing::PngImage();
  }
  testing::TempDir dir;
  Display display;
};

TEST_F(OffscreenDisplay, OpensWithoutVideoAndSavesTheFrame) {
  // The fixture has already opened the display here, so this shows that an offscreen one leaves
  // SDL's video subsystem alone.
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
  EXPECT_EQ(display.Width(), 64);
  EXPECT_EQ(display.Height(), 48);
  EXPECT_EQ(Display::Current(), &display);
  display.GetPainter().FillRect({10, 5, 20, 10}, Color(1, 0, 0));
  testing::PngImage png = Save();
  ASSERT_EQ(png.Width(), 64);
  EXPECT_EQ(png.At(15, 8).r, 255);  // inside: red, top-left origin
  EXPECT_EQ(png.At(15, 8).g, 0);
  EXPECT_EQ(png.At(5, 8).r, 0);  // left of it: cleared black
  EXPECT_EQ(png.At(15, 40).r, 0);
}

TEST_F(OffscreenDisplay, ClipStackIntersectsAndEmptyClipDrawsNothing) {
  Painter& p = display.GetPainter();
  p.PushClip({0, 0, 32, 48});
  p.PushClip({16, 0, 48, 48});  // intersected: 16..32
  ASSERT_TRUE(p.CurrentClip().has_value());
  EXPECT_EQ(p.CurrentClip()->x, 16);
  EXPECT_EQ(p.CurrentClip()->width, 16);
  p.FillRect({0, 0, 64, 48}, Color(0, 1, 0));
  // 40..50 does not meet 16..32, so the clip is empty. That must not be taken for having no clip,
  // or the red fill would reach (20, 10).
  p.PushClip({40, 0, 10, 10});  // outside the clip below: nothing at all
  p.FillRect({0, 0, 64, 48}, Color(1, 0, 0));
  p.PopClip();
  p.PopClip();
  p.PopClip();
  EXPECT_FALSE(p.CurrentClip().has_value());
  testing::PngImage png = Save();
  EXPECT_EQ(png.At(10, 10).g, 0);
  EXPECT_EQ(png.At(20, 10).g, 255);
  EXPECT_EQ(png.At(20, 10).r, 0);
  // Inside the third rect but outside the second: red here would mean that a push replaced the
  // clip instead of intersecting it.
  EXPECT_EQ(png.At(45, 5).r, 0);
}

TEST_F(OffscreenDisplay, PicturesAreTintedFlippedAndSliced) {
  // 2x1: left pixel white, right pixel blue.
  const std::uint8_t px[8] = {255, 255, 255, 255, 0, 0, 255, 255};
  auto pic = Picture::FromRgba(2, 1, px);
  ASSERT_NE(pic, nullptr);
  Painter& p = display.GetPainter();
  DrawOptions tinted;
  tinted.tint = Color(1, 0, 0, 1);
  // Two source pixels over a width of 20 get 10 columns each; the checks at x = 2 and 17 keep well
  // away from the seam at 10.
  p.DrawPicture(*pic, {0, 0, 20, 10}, tinted);
  DrawOptions flipped;
  flipped.flipX = true;
  p.DrawPicture(*pic, {0, 20, 20, 10}, flipped);
  testing::PngImage png = Save();
  EXPECT_EQ(png.At(2, 5).r, 255);   // white * red
  EXPECT_EQ(png.At(2, 5).g, 0);
  EXPECT_EQ(png.At(17, 5).b, 0);    // blue * red = black
  EXPECT_EQ(png.At(2, 25).b, 255);  // mirrored: blue on the left
  EXPECT_EQ(png.At(2, 25).r, 0);
}

TEST_F(OffscreenDisplay, ThickLinesCoverTheirWidth) {
  Painter& p = display.GetPainter();
  // Six wide around y = 24 is about 21 to 27, so rows 22 and 26 are inside and row 30 is outside.
  p.DrawLine({4, 24}, {60, 24}, 6, Color::White());
  p.DrawPolyline({{10, 2}, {10, 12}, {30, 12}}, 2, Color(0, 0, 1));
  testing::PngImage png = Save();
  EXPECT_EQ(png.At(30, 22).r, 255);
  EXPECT_EQ(png.At(30, 26).r, 255);
  EXPECT_EQ(png.At(30, 30).r, 0);
  EXPECT_EQ(png.At(10, 6).b, 255);
  EXPECT_EQ(png.At(20, 12).b, 255);
}

TEST_F(OffscreenDisplay, TextDrawsInItsColourAndReportsItsWidth) {
  auto font = Font::Get(20);
  ASSERT_NE(font, nullptr);
  int w = display.GetPainter().DrawText(*font, "Ж", {4, 4}, Color(0, 1, 0));
  EXPECT_EQ(w, font->TextWidth("Ж"));
  testing::PngImage png = Save();
  int green = 0, red = 0;
  // A rough count of strong green is enough, so the glyph's exact shape does not matter, while a
  // single pixel with noticeable red fails the test.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      green += png.At(x, y).g > 128;
      red += png.At(x, y).r > 20;
    }
  EXPECT_GT(green, 10);
  EXPECT_EQ(red, 0);
}

TEST(DrawPasses, RunInOrderAndSurviveAFailingPass) {
  Display display;
  ASSERT_TRUE(display.Open({.width = 8, .height = 8, .offscreen = true}));
  std::vector<std::string> ran;
  int ui = DrawPasses::Add(DrawPasses::kUi, "ui", [&](Painter&) { ran.push_back("ui"); });
  int bad = DrawPasses::Add(DrawPasses::kWorld, "bad", [&](Painter&) {
    ran.push_back("bad");
    throw std::runtime_error("boom");
  });
  int world =
      DrawPasses::Add(DrawPasses::kWorld, "world", [&](Painter&) { ran.push_back("world"); });
  // Captured by reference, since the remover is added before the pass it removes has a token. At
  // order 50 it takes away the pass at 60, which must then not run although the run has already
  // begun.
  int late = 0;
  int remover = DrawPasses::Add(50, "remover", [&](Painter&) { DrawPasses::Remove(late); });
  late = DrawPasses::Add(60, "late", [&](Painter&) { ran.push_back("late"); });
  LogCapture log;
  Log::SetStderrEnabled(false);
  DrawPasses::RunAll(display.GetPainter());
  Log::SetStderrEnabled(true);
  EXPECT_EQ(ran, (std::vector<std::string>{"bad", "world", "ui"}));
  EXPECT_EQ(log.Count(LogLevel::Error, "[DrawPasses] Pass 'bad' failed: boom"), 1);
  // The list of passes outlives the test and these lambdas refer to its locals, so they have to
  // go. The late one was removed during the run.
  for (int t : {ui, bad, world, remover}) DrawPasses::Remove(t);
}

TEST(Display, RefusesAnEmptySize) {
  Display display;
  std::string error;
  EXPECT_FALSE(display.Open({.width = 0, .height = 10, .offscreen = true}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(display.IsOpen());
}

TEST(Display, PicturesOutliveAClosedDisplay) {
  const std::uint8_t px[4] = {1, 2, 3, 255};
  auto pic = Picture::FromRgba(1, 1, px);
  {
    Display display;
    ASSERT_TRUE(display.Open({.width = 8, .height = 8, .offscreen = true}));
    display.GetPainter().DrawPicture(*pic, {0, 0, 8, 8});
    EXPECT_NE(pic->TextureFor(display), nullptr);
  }
  // The texture went with its renderer; the picture still reads and can be drawn again.
  EXPECT_EQ(pic->PixelAt(0, 0).a, 1.0f);
  Display again;
  ASSERT_TRUE(again.Open({.width = 8, .height = 8, .offscreen = true}));
  again.GetPainter().DrawPicture(*pic, {0, 0, 8, 8});
  pic.reset();  // drops its texture from the open display
  // Closing after the picture has gone checks that the display copes with a texture that was
  // already dropped.
  again.Close();
}

}  // namespace
}  // namespace engine
