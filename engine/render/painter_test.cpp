// Pictures and text far larger than the screen: of a picture only what shows is drawn, where
// it belongs; such a text is not drawn.
#include "engine/render/painter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/display_internal.h"
#include "engine/render/font.h"
#include "engine/render/picture.h"

namespace engine {
namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 72;

// The target's pixel as 0xRRGGBB.
std::uint32_t At(Display& display, int x, int y) {
  SDL_Surface* target = display.Internals().target;
  std::uint8_t r, g, b;
  const auto* row = static_cast<const std::uint8_t*>(target->pixels) + y * target->pitch;
  Uint32 px = 0;
  std::memcpy(&px, row + x * target->format->BytesPerPixel, target->format->BytesPerPixel);
  SDL_GetRGB(px, target->format, &r, &g, &b);
  return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// An offscreen display of the test's size, its frame begun on black.
bool BeginBlackFrame(Display& display) {
  if (!display.Open({.width = kWidth, .height = kHeight, .offscreen = true})) return false;
  display.SetClearColor(Color(0, 0, 0, 1));
  display.BeginFrame();
  return true;
}

TEST(HugePictures, DrawOnlyWhatShowsInItsPlace) {
  // Four pixels: red, green over blue, white.
  const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  auto picture = Picture::FromRgba(2, 2, rgba);
  constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
  // Each source pixel 100 000 screen pixels across, the four meeting at (40, 30).
  constexpr float kPixel = 100000;
  const Rect huge{40 - kPixel, 30 - kPixel, 2 * kPixel, 2 * kPixel};
  struct Case {
    std::string name;
    Rect dest;
    bool flipX, flipY;
    std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
  };
  const std::vector<Case> cases = {
      {"as it is", huge, false, false, kRed, kGreen, kBlue, kWhite},
      {"mirrored left to right", huge, true, false, kGreen, kRed, kWhite, kBlue},
      {"mirrored top to bottom", huge, false, true, kBlue, kWhite, kRed, kGreen},
      {"mirrored by a negative size",
       {huge.x + huge.width, huge.y + huge.height, -huge.width, -huge.height}, false, false,
       kWhite, kBlue, kGreen, kRed},
      // One source pixel (the white one) covering the whole screen.
      {"one pixel over all", {-3 * kPixel, -3 * kPixel, 4 * kPixel, 4 * kPixel}, false, false,
       kWhite, kWhite, kWhite, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Display display;
    ASSERT_TRUE(BeginBlackFrame(display));
    DrawOptions options;
    options.flipX = c.flipX;
    options.flipY = c.flipY;
    display.GetPainter().DrawPicture(*picture, c.dest, options);
    display.Present();
    // Corners of the screen, and either side of where the pixels meet.
    EXPECT_EQ(At(display, 0, 0), c.topLeft);
    EXPECT_EQ(At(display, 39, 29), c.topLeft);
    EXPECT_EQ(At(display, kWidth - 1, 0), c.topRight);
    EXPECT_EQ(At(display, 40, 29), c.topRight);
    EXPECT_EQ(At(display, 0, kHeight - 1), c.bottomLeft);
    EXPECT_EQ(At(display, 39, 30), c.bottomLeft);
    EXPECT_EQ(At(display, kWidth - 1, kHeight - 1), c.bottomRight);
    EXPECT_EQ(At(display, 40, 30), c.bottomRight);
  }
}

// A layout's float noise (a width of 40.99996 for 41) must not scale a picture meant texel for
// pixel, nor move it by a pixel: the renderer cuts each number towards zero.
TEST(PicturePlacement, ANumberAHairFromAWholePixelIsThatPixel) {
  constexpr int kW = 41, kH = 23;
  std::vector<std::uint8_t> rgba(kW * kH * 4);
  for (int i = 0; i < kW * kH; ++i) {
    rgba[i * 4 + 0] = static_cast<std::uint8_t>(i * 37);
    rgba[i * 4 + 1] = static_cast<std::uint8_t>(i * 11 + 5);
    rgba[i * 4 + 2] = static_cast<std::uint8_t>(i * 3);
    rgba[i * 4 + 3] = 255;
  }
  auto picture = Picture::FromRgba(kW, kH, rgba.data());
  struct Case {
    const char* name;
    Rect dest;
    int x, y;  // where its top-left pixel lands
  } cases[] = {
      {"whole", {10, 20, kW, kH}, 10, 20},
      {"a width and height a hair short", {10, 20, kW - 4e-5f, kH - 2e-5f}, 10, 20},
      {"a place a hair short", {9.99996f, 19.9999f, kW, kH}, 10, 20},
      {"a place a hair short of the edge", {-0.99998f, -2.99997f, kW, kH}, -1, -3},
      {"a fraction is cut as ever", {10.6f, 20.3f, kW + 4e-5f, kH}, 10, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Display display;
    ASSERT_TRUE(display.Open({.width = kWidth, .height = kHeight, .offscreen = true}));
    display.BeginFrame();
    display.GetPainter().DrawPicture(*picture, c.dest);
    display.Present();
    int wrong = 0;
    for (int y = std::max(0, c.y); y < c.y + kH; ++y)
      for (int x = std::max(0, c.x); x < c.x + kW; ++x) {
        const std::uint8_t* p = &rgba[((y - c.y) * kW + (x - c.x)) * 4];
        const std::uint32_t want = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        if (At(display, x, y) != want) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "pixels not the picture's own, texel for pixel";
  }
}

// A clip as wide as a broken layout can make it still clips as the screen's own edges do.
TEST(HugeClips, ClipNothingOnTheScreen) {
  const struct {
    const char* name;
    Rect clip;
  } cases[] = {
      {"wider than any number of pixels", {-4e12f, -4e12f, 8e12f, 8e12f}},
      {"from the screen to far past it", {0, 0, 4e12f, 3e9f}},
      {"from far before the screen to its end", {-2.1e9f, -2.1e9f, 2.1e9f + kWidth, 2.1e9f + kHeight}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Display display;
    ASSERT_TRUE(BeginBlackFrame(display));
    Painter& painter = display.GetPainter();
    painter.PushClip(c.clip);
    painter.FillRect({0, 0, kWidth, kHeight}, Color(1, 1, 1, 1));
    painter.PopClip();
    display.Present();
    EXPECT_EQ(At(display, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(At(display, kWidth - 1, kHeight - 1), 0xFFFFFFu);
  }
}

// A turned picture whose corners a broken scale throws far past the screen (or to no number at
// all) is not handed to SDL's rasterizer, which would read outside its buffers; one on the
// screen is drawn as ever.
TEST(HugeTriangles, AreNotDrawnAndOrdinaryOnesAre) {
  const std::uint8_t white[] = {255, 255, 255, 255};
  auto picture = Picture::FromRgba(1, 1, white);
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    float far;
    std::uint32_t centre;
  } cases[] = {
      {"on the screen", 0, 0xFFFFFF},
      {"corners a billion pixels out", 1e9f, 0x000000},
      {"a corner that is not a number", kNaN, 0x000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Display display;
    ASSERT_TRUE(BeginBlackFrame(display));
    const float w = kWidth, h = kHeight;
    std::vector<Vertex2D> quad = {
        {{0, 0}, Color::White(), {0, 0}}, {{w, 0}, Color::White(), {1, 0}},
        {{w, h}, Color::White(), {1, 1}}, {{0, h}, Color::White(), {0, 1}}};
    if (c.far != 0) quad[2].position = {c.far, c.far};
    display.GetPainter().DrawTriangles(picture.get(), quad, {0, 1, 2, 0, 2, 3});
    display.Present();
    EXPECT_EQ(At(display, kWidth / 2, kHeight / 2), c.centre);
  }
}

TEST(HugeText, IsNotMadeIntoAPictureAndOrdinaryTextIs) {
  Display display;
  ASSERT_TRUE(display.Open({.width = kWidth, .height = kHeight, .offscreen = true}));
  auto ordinary = Font::Get(28);
  auto huge = Font::Get(4000);  // five letters of it: some sixty million pixels
  ASSERT_TRUE(ordinary && huge);
  display.BeginFrame();
  const auto* text = render_detail::TextFor(display, *ordinary, "Лампа");
  ASSERT_TRUE(text);
  EXPECT_GT(text->width, 0);
  EXPECT_FALSE(render_detail::TextFor(display, *huge, "Лампа"));
  EXPECT_EQ(display.GetPainter().DrawText(*huge, "Лампа", {0, 0}, Color(1, 1, 1)), 0);
  display.Present();
}

}  // namespace
}  // namespace engine
