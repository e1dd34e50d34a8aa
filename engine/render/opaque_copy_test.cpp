// Opaque fills and pictures are copied instead of blended: the frame must come out the same,
// pixel for pixel, as when everything is blended.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/testing/temp_dir.h"
#include "engine/render/display.h"
#include "engine/render/display_internal.h"
#include "engine/render/font.h"
#include "engine/render/painter.h"
#include "engine/render/picture.h"
#include "engine/render/testing/png_image.h"

namespace engine {
namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 72;

// A picture of random opaque pixels, with its outer `edge` pixels at alpha `edgeAlpha`.
std::shared_ptr<Picture> Noise(int w, int h, int edge = 0, std::uint8_t edgeAlpha = 255) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  std::uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
      const bool onEdge = x < edge || y < edge || x >= w - edge || y >= h - edge;
      p[3] = onEdge ? edgeAlpha : 255;
    }
  return Picture::FromRgba(w, h, px.data());
}

using Scene = std::function<void(Painter&)>;

// Stripes under everything, so that a pixel blended where it should have been copied (or the
// other way round) shows.
void Stripes(Painter& p) {
  for (int x = 0; x < kWidth; x += 6)
    p.FillRect({static_cast<float>(x), 0, 3, kHeight}, Color(0.9f, 0.2f, 0.1f, 0.6f));
}

// The frame's pixels (XRGB8888 rows) with opaque copies on or off.
std::vector<std::uint32_t> Render(const Scene& scene, bool copyOpaque) {
  Display display;
  EXPECT_TRUE(display.Open({.width = kWidth, .height = kHeight, .offscreen = true}));
  display.Internals().copyOpaque = copyOpaque;
  display.SetClearColor(Color(0.1f, 0.3f, 0.5f, 1));
  display.BeginFrame();
  Stripes(display.GetPainter());
  scene(display.GetPainter());
  display.Present();
  SDL_Surface* target = display.Internals().target;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(&pixels[static_cast<std::size_t>(y) * kWidth],
                static_cast<std::uint8_t*>(target->pixels) + y * target->pitch, kWidth * 4);
  return pixels;
}

struct Case {
  std::string name;
  Scene draw;
};

TEST(OpaqueCopies, EveryKindOfDrawGivesTheSamePixelsAsBlending) {
  auto opaque = Noise(16, 12);
  auto framed = Noise(16, 12, 1, 0);      // a clear pixel all round, opaque inside
  auto soft = Noise(16, 12, 2, 128);      // a half-clear edge
  auto panel = Noise(24, 24, 4, 0);       // clear corners and edges, opaque middle
  panel->SetBorder(6, 6, 6, 6);
  auto sheet = Noise(32, 16, 0);          // two frames: the right one gets a clear column
  {
    std::vector<std::uint8_t> px(32 * 16 * 4);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) {
        Color c = sheet->PixelAt(x, y);
        std::uint8_t* p = &px[(y * 32 + x) * 4];
        p[0] = static_cast<std::uint8_t>(c.r * 255);
        p[1] = static_cast<std::uint8_t>(c.g * 255);
        p[2] = static_cast<std::uint8_t>(c.b * 255);
        p[3] = x == 24 ? 0 : 255;
      }
    sheet = Picture::FromRgba(32, 16, px.data());
  }
  auto with = [](auto&& set) {
    DrawOptions o;
    set(o);
    return o;
  };
  const std::vector<Case> cases = {
      {"opaque fill on whole pixels", [](Painter& p) { p.FillRect({8, 8, 40, 30}, Color(0.2f, 0.8f, 0.4f)); }},
      {"opaque fill between pixels",
       [](Painter& p) { p.FillRect({8.4f, 7.6f, 40.3f, 30.5f}, Color(0.2f, 0.8f, 0.4f)); }},
      {"opaque fill under a clip",
       [](Painter& p) {
         p.PushClip({20.5f, 10, 30, 25.4f});
         p.FillRect({0, 0, kWidth, kHeight}, Color(1, 1, 0));
         p.PopClip();
       }},
      {"translucent fill", [](Painter& p) { p.FillRect({8, 8, 40, 30}, Color(0.2f, 0.8f, 0.4f, 0.5f)); }},
      {"outline", [](Painter& p) { p.OutlineRect({10, 10, 50, 40}, Color(1, 1, 1), 3); }},
      {"opaque picture at its size", [&](Painter& p) { p.DrawPicture(*opaque, {10, 10, 16, 12}); }},
      {"opaque picture stretched between pixels",
       [&](Painter& p) { p.DrawPicture(*opaque, {5.3f, 6.7f, 70.2f, 50.6f}); }},
      {"opaque picture shrunk", [&](Painter& p) { p.DrawPicture(*opaque, {10, 10, 7, 5}); }},
      {"opaque picture tinted in colour",
       [&](Painter& p) {
         p.DrawPicture(*opaque, {5, 5, 60, 40}, with([](DrawOptions& o) { o.tint = Color(0.8f, 0.5f, 0.2f); }));
       }},
      {"opaque picture tinted in alpha",
       [&](Painter& p) {
         p.DrawPicture(*opaque, {5, 5, 60, 40}, with([](DrawOptions& o) { o.tint = Color(1, 1, 1, 0.5f); }));
       }},
      {"opaque picture mirrored both ways",
       [&](Painter& p) {
         p.DrawPicture(*opaque, {5, 5, 60, 40}, with([](DrawOptions& o) { o.flipX = o.flipY = true; }));
         p.DrawPicture(*opaque, {90, 70, -30, -20});
       }},
      {"opaque picture turned",
       [&](Painter& p) {
         p.DrawPicture(*opaque, {20, 15, 50, 36}, with([](DrawOptions& o) { o.angleDegrees = 30; }));
       }},
      {"opaque picture under a clip",
       [&](Painter& p) {
         p.PushClip({15, 12.5f, 33, 20});
         p.DrawPicture(*opaque, {5, 5, 60, 40});
         p.PopClip();
       }},
      {"picture with a clear frame", [&](Painter& p) { p.DrawPicture(*framed, {5, 5, 64, 48}); }},
      {"picture with a half-clear edge", [&](Painter& p) { p.DrawPicture(*soft, {5, 5, 64, 48}); }},
      {"opaque middle of a framed picture",
       [&](Painter& p) {
         p.DrawPicture(*framed, {5, 5, 60, 40},
                       with([](DrawOptions& o) { o.source = Rect{1, 1, 14, 10}; }));
       }},
      {"sheet frames, opaque and not",
       [&](Painter& p) {
         p.DrawPicture(*sheet, {2, 2, 40, 40}, with([](DrawOptions& o) { o.source = Rect{0, 0, 16, 16}; }));
         p.DrawPicture(*sheet, {50, 2, 40, 40}, with([](DrawOptions& o) { o.source = Rect{16, 0, 16, 16}; }));
       }},
      {"panel sliced at three scales",
       [&](Painter& p) {
         p.DrawSliced(*panel, {2, 2, 60, 30}, Color::White(), 1);
         p.DrawSliced(*panel, {4.5f, 36.5f, 88, 34}, Color::White(), 2.5f);
         p.DrawSliced(*panel, {66, 4, 26, 28}, Color(0.7f, 0.9f, 1), 0.4f);
       }},
      {"triangles and lines after opaque copies",
       [&](Painter& p) {
         p.DrawPicture(*opaque, {5, 5, 40, 30});
         p.FillRect({50, 5, 40, 30}, Color(0, 0, 1));
         p.DrawTriangles(opaque.get(),
                         {{{10, 40}, Color::White(), {0, 0}},
                          {{80, 45}, Color(1, 1, 1, 0.5f), {1, 0}},
                          {{40, 70}, Color::White(), {0.5f, 1}}},
                         {0, 1, 2});
         p.DrawLine({0, 0}, {kWidth, kHeight}, 3, Color(1, 1, 1, 0.5f));
       }},
      {"text over an opaque fill",
       [](Painter& p) {
         p.FillRect({0, 0, kWidth, 40}, Color(1, 1, 1));
         if (auto font = Font::Get(18)) p.DrawText(*font, "Тест", {4, 8}, Color(0.1f, 0.2f, 0.3f));
       }},
  };
  const std::vector<std::uint32_t> bare = Render([](Painter&) {}, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint32_t> blended = Render(c.draw, false);
    const std::vector<std::uint32_t> copied = Render(c.draw, true);
    EXPECT_NE(blended, bare) << "draws nothing, so proves nothing";
    int differing = 0, first = -1;
    // The target has no alpha: its top byte is padding, and only the colour counts.
    for (std::size_t i = 0; i < blended.size(); ++i)
      if ((blended[i] & 0xFFFFFFu) != (copied[i] & 0xFFFFFFu) && differing++ == 0)
        first = static_cast<int>(i);
    EXPECT_EQ(differing, 0) << "first at (" << first % kWidth << ", " << first / kWidth << ")";
  }
}

TEST(OpaqueCopies, APictureKnowsWhichOfItsRegionsAreOpaque) {
  auto whole = Noise(8, 8);
  auto framed = Noise(8, 8, 1, 0);
  auto soft = Noise(8, 8, 1, 254);
  // 140 wide: clear pixels on both sides of the first word boundary and at the last column.
  std::vector<std::uint8_t> px(140 * 3 * 4, 255);
  for (int x : {63, 64, 139}) px[(1 * 140 + x) * 4 + 3] = 0;
  auto wide = Picture::FromRgba(140, 3, px.data());
  struct Row {
    const char* name;
    const Picture* picture;
    int x, y, w, h;
    bool opaque;
  } rows[] = {
      {"opaque picture, whole", whole.get(), 0, 0, 8, 8, true},
      {"opaque picture, reaching past its edges", whole.get(), -3, -3, 20, 20, true},
      {"framed, whole", framed.get(), 0, 0, 8, 8, false},
      {"framed, its middle", framed.get(), 1, 1, 6, 6, true},
      {"framed, the middle and one edge column", framed.get(), 1, 1, 7, 6, false},
      {"framed, a corner", framed.get(), 0, 0, 1, 1, false},
      {"framed, wholly outside", framed.get(), 8, 0, 4, 4, false},
      {"framed, empty", framed.get(), 2, 2, 0, 3, false},
      {"almost opaque edge", soft.get(), 0, 0, 8, 8, false},
      {"almost opaque edge, its middle", soft.get(), 1, 1, 6, 6, true},
      {"wide, left of the boundary's clear pixels", wide.get(), 0, 0, 63, 3, true},
      {"wide, reaching column 63", wide.get(), 0, 0, 64, 3, false},
      {"wide, from column 64", wide.get(), 64, 0, 10, 3, false},
      {"wide, right of them", wide.get(), 65, 0, 74, 3, true},
      {"wide, reaching the last column", wide.get(), 65, 0, 75, 3, false},
      {"wide, the rows without them", wide.get(), 0, 2, 140, 1, true},
      {"wide, the row with them, left of them", wide.get(), 10, 1, 50, 1, true},
  };
  for (const Row& r : rows) EXPECT_EQ(r.picture->IsOpaque(r.x, r.y, r.w, r.h), r.opaque) << r.name;
}

// With a translucent clear colour, the kept copy of a frame used to be blended onto the copy
// of the frame before it: a screenshot showed what had been drawn a frame earlier. (The
// target is opaque, as a window is: the clear colour's alpha does not reach it.)
TEST(OpaqueCopies, TheKeptFrameIsACopyOfTheLastFrameAlone) {
  testing::TempDir dir;
  Display display;
  ASSERT_TRUE(display.Open({.width = 16, .height = 16, .offscreen = true}));
  display.SetKeepLastFrame(true);
  display.SetClearColor(Color(0, 0, 0, 0.5f));
  display.BeginFrame();
  display.GetPainter().FillRect({0, 0, 16, 16}, Color(1, 0, 0));
  display.Present();
  display.BeginFrame();  // the second frame draws nothing over its clear colour
  display.Present();
  std::string error;
  ASSERT_TRUE(display.SavePng(dir / "frame.png", &error)) << error;
  auto png = testing::PngImage::Load(dir / "frame.png", &error);
  ASSERT_TRUE(png) << error;
  EXPECT_EQ(png->At(8, 8), (testing::Rgba{0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine
