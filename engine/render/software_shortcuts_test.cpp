// The software display's shortcuts (pictures kept scaled per size, large pictures and text
// drawn by their coverage) must give the very frame that the renderer gives without them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/coverage.h"
#include "engine/render/display.h"
#include "engine/render/display_internal.h"
#include "engine/render/draw_passes.h"
#include "engine/render/font.h"
#include "engine/render/painter.h"
#include "engine/render/picture.h"

namespace engine {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;

// One step of a linear congruential generator. The unsigned product wraps at 32 bits by
// definition, and the upper 16 bits are returned because the low bits of such a generator repeat
// quickly. A seed of 7 becomes 3429651764 and returns 52332, which a byte cast turns into 108. The
// state is the caller's own, so a picture comes out the same on every run.
std::uint32_t Next(std::uint32_t& seed) { return (seed = seed * 1103515245 + 12345) >> 16; }

// A sprite as the world has them: a clear background, an opaque body with a soft edge, a hole
// through it, a translucent band and a few stray specks.
std::shared_ptr<Picture> Sprite(int w, int h, std::uint32_t seed = 7) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(Next(seed));
      // Measured from the pixel's centre and divided by the body's half axes, which makes the body
      // an ellipse: at a width of 120 it reaches 50.4 pixels to either side of the middle.
      const float dx = (x + 0.5f - w * 0.5f) / (w * 0.42f), dy = (y + 0.5f - h * 0.5f) / (h * 0.42f);
      const float d = std::sqrt(dx * dx + dy * dy);  // 1 at the body's edge
      // Alpha is full up to d = 11/12 and falls to zero at d = 1. With a half axis of 50.4 pixels
      // the soft rim is about 4 pixels wide, which gives the blending many partial alphas to get
      // right.
      float a = std::clamp((1.0f - d) * 12.0f, 0.0f, 1.0f);
      if (std::fabs(dx) < 0.15f && std::fabs(dy) < 0.3f) a = 0;          // the hole
      // The minimum only ever lowers alpha, so the band leaves the hole and the clear background
      // as they are.
      if (y > h * 0.7f && y < h * 0.78f) a = std::min(a, 0.45f);         // the band
      // Comes last so that a speck can land in the hole, the band or the background, about one
      // pixel in 97. The second number is drawn only when a speck is due.
      if (Next(seed) % 97 == 0) a = static_cast<float>(Next(seed) % 256) / 255.0f;  // specks
      p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  return Picture::FromRgba(w, h, px.data());
}

// A picture of flat colours, as panels and buttons are: an opaque block, a half-clear one, a
// clear surround and a corner of noise.
std::shared_ptr<Picture> Flat(int w, int h) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
  std::uint32_t seed = 3;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      const std::uint8_t opaque[4] = {200, 120, 40, 255}, half[4] = {30, 160, 220, 128};
      if (x >= 4 && x < w - 4 && y >= 4 && y < h / 2) std::memcpy(p, opaque, 4);
      if (x >= 4 && x < w - 4 && y >= h / 2 && y < h - 4) std::memcpy(p, half, 4);
      // Written after the two blocks, so the noise replaces their corner. It covers alpha as well,
      // which puts clear, partial and opaque pixels side by side next to large flat areas.
      if (x < 12 && y < 12)
        for (int c = 0; c < 4; ++c) p[c] = static_cast<std::uint8_t>(Next(seed));
    }
  return Picture::FromRgba(w, h, px.data());
}

// Opaque pixels of many colours inside a clear frame: a backdrop or a photograph.
std::shared_ptr<Picture> Photo(int w, int h) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
  std::uint32_t seed = 11;
  // The six pixels left out on each side keep the zeros of the vector and stay clear. A photo of
  // 110 x 90 thus has an opaque core of 98 x 78, from (6, 6) up to but not including (104, 84).
  for (int y = 6; y < h - 6; ++y)
    for (int x = 6; x < w - 6; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(Next(seed));
      p[3] = 255;
    }
  return Picture::FromRgba(w, h, px.data());
}

// A panel of one colour inside a soft-edged border of another: its middle is a single pixel
// throughout. `middle` is that pixel (RGBA).
std::shared_ptr<Picture> Plain(int w, int h, int border, const std::uint8_t (&middle)[4]) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      // The distance to the nearest side, 0 for the outermost pixels. With a border of 12 in a 40
      // x 40 panel, the pixels from 12 to 27 on both axes are the middle.
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      if (edge >= border) {
        std::memcpy(p, middle, 4);
      } else {
        // The rim's alpha rises by 50 with each pixel inwards: 60, 110, 160, 210, then 255 from
        // the fifth pixel on, where the sum of 260 is capped.
        const std::uint8_t rim[4] = {static_cast<std::uint8_t>(40 + edge * 20), 60, 90,
                                     static_cast<std::uint8_t>(std::min(255, 60 + edge * 50))};
        std::memcpy(p, rim, 4);
      }
    }
  auto picture = Picture::FromRgba(w, h, px.data());
  // The slice borders match the rim, so the centre slice holds the one-colour pixels and nothing
  // else.
  picture->SetBorder(static_cast<float>(border), static_cast<float>(border), static_cast<float>(border),
                     static_cast<float>(border));
  return picture;
}

using Scene = std::function<void(Painter&, int frame)>;

// Stripes of several colours under everything, so that any pixel blended in the wrong way shows.
void Under(Painter& p) {
  const int w = p.Width(), h = p.Height();
  // Stripes 4 wide every 7 pixels cross stripes 3 high every 9, all translucent, so the clear
  // colour, one stripe or two lie beneath a pixel. The green of the upright ones also changes with
  // x, so a picture blended a few pixels out of place does not meet the same background.
  for (int x = 0; x < w; x += 7)
    p.FillRect({static_cast<float>(x), 0, 4, static_cast<float>(h)},
               Color(0.9f, 0.2f + static_cast<float>(x % 200) / 400.0f, 0.1f, 0.7f));
  for (int y = 0; y < h; y += 9)
    p.FillRect({0, static_cast<float>(y), static_cast<float>(w), 3},
               Color(0.1f, 0.8f, 0.3f + static_cast<float>(y % 150) / 300.0f, 0.5f));
}

// The last of three frames, with the shortcuts on or off.
std::vector<std::uint32_t> Render(const Scene& scene, bool shortcuts, int width = kWidth,
                                  int height = kHeight) {
  // A new display for every call: no scaled copy or texture made for one scene can help or spoil
  // the next.
  Display display;
  EXPECT_TRUE(display.Open({.width = width, .height = height, .offscreen = true}));
  // With both switches off the renderer does all the work, and that frame is the reference the
  // other one is held to.
  display.Internals().copyOpaque = shortcuts;
  display.Internals().keepScaled = shortcuts;
  display.SetClearColor(Color(0.1f, 0.3f, 0.5f, 1));
  // Three frames, because a scaled copy is kept only when its size is drawn a second time; the
  // third can then draw from it. Only that last frame is returned, so in a scene that changes with
  // `frame` the first two build up state and the values for frame 2 are compared.
  for (int frame = 0; frame < 3; ++frame) {
    display.BeginFrame();
    Under(display.GetPainter());
    scene(display.GetPainter(), frame);
    display.Present();
  }
  SDL_Surface* target = display.Internals().target;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  // Copied row by row, since a surface's pitch may be larger than its width in bytes.
  for (int y = 0; y < height; ++y)
    std::memcpy(&pixels[static_cast<std::size_t>(y) * width],
                static_cast<std::uint8_t*>(target->pixels) + y * target->pitch,
                static_cast<std::size_t>(width) * 4);
  for (auto& px : pixels) px &= 0xFFFFFFu;  // the target's top byte is padding
  return pixels;
}

DrawOptions Tinted(Color tint) {
  DrawOptions o;
  o.tint = tint;
  return o;
}

DrawOptions Region(Rect source) {
  DrawOptions o;
  o.source = source;
  return o;
}

// Each scene is rendered with the shortcuts off and on, and the two frames must agree in every
// pixel, with no tolerance. A new shortcut, or a new condition for taking one, needs a scene here
// that reaches it.
TEST(SoftwareShortcuts, GiveTheFrameTheRendererGivesAlone) {
  auto sprite = Sprite(120, 90);
  auto small = Sprite(30, 24, 99);
  auto panel = Sprite(48, 48, 5);
  panel->SetBorder(12, 12, 12, 12);
  auto flat = Flat(100, 80);
  auto photo = Photo(110, 90);
  auto flatPanel = Flat(60, 60);
  flatPanel->SetBorder(14, 14, 14, 14);
  auto plainPanel = Plain(40, 40, 12, {245, 246, 250, 255});
  auto glassPanel = Plain(40, 40, 10, {30, 60, 200, 150});
  auto framePanel = Plain(40, 40, 8, {0, 0, 0, 0});
  struct Case {
    std::string name;
    Scene draw;
  };
  // The scenes capture the pictures by reference, so they can be drawn only while this test's
  // locals live.
  const std::vector<Case> cases = {
      {"at its size on whole pixels", [&](Painter& p, int) { p.DrawPicture(*sprite, {20, 30, 120, 90}); }},
      {"at its size between pixels", [&](Painter& p, int) { p.DrawPicture(*sprite, {20.7f, 30.2f, 120, 90}); }},
      {"at its size past every edge",
       [&](Painter& p, int) {
         // The first ends at (69.4, 49.7) and the second starts at (130.4, 100.8), so together
         // they cross all four edges of the 200 x 150 target at fractional positions.
         p.DrawPicture(*sprite, {-50.6f, -40.3f, 120, 90});
         p.DrawPicture(*sprite, {130.4f, 100.8f, 120, 90});
       }},
      {"a region at its size", [&](Painter& p, int) { p.DrawPicture(*sprite, {5, 8, 70, 60}, Region({30, 20, 70, 60})); }},
      {"moving a little each frame",
       [&](Painter& p, int frame) { p.DrawPicture(*sprite, {10.0f + frame * 13.3f, 20.5f, 150.6f, 100.2f}); }},
      {"scaled within the target", [&](Painter& p, int) { p.DrawPicture(*sprite, {20.4f, 15.7f, 150.6f, 110.2f}); }},
      {"scaled down", [&](Painter& p, int) { p.DrawPicture(*sprite, {40, 40, 83, 61}); }},
      {"a width a hair short of its own (scaled by one pixel)",
       [&](Painter& p, int) { p.DrawPicture(*sprite, {-0.33f, 10, 119.9999f, 90}); }},
      {"scaled past the left and top edges", [&](Painter& p, int) { p.DrawPicture(*sprite, {-30.5f, -20.2f, 170, 130}); }},
      {"scaled past the right edge", [&](Painter& p, int) { p.DrawPicture(*sprite, {100, 20, 140, 100}); }},
      {"scaled region past an edge",
       [&](Painter& p, int) { p.DrawPicture(*sprite, {-10.4f, 5, 130, 120}, Region({10, 5, 100, 80})); }},
      {"scaled under a clip that cuts it",
       [&](Painter& p, int) {
         p.PushClip({30.5f, 25, 90, 70.4f});
         p.DrawPicture(*sprite, {20.4f, 15.7f, 150.6f, 110.2f});
         p.PopClip();
       }},
      {"scaled far past every edge, too large to keep whole",
       [&](Painter& p, int) {
         // Spans -500.3 to 899.7 across and -400.6 to 499.4 down, so the target shows a small
         // window from the middle of the scaled picture.
         p.DrawPicture(*sprite, {-500.3f, -400.6f, 1400, 900});
         p.PushClip({30.5f, 25, 90, 70.4f});
         p.DrawPicture(*photo, {-700, -620.4f, 1450.7f, 1100}, Tinted(Color(0.9f, 1, 0.8f, 0.9f)));
         p.PopClip();
       }},
      {"scaled past an edge under a clip",
       [&](Painter& p, int) {
         p.PushClip({10, 10, 100, 100});
         p.DrawPicture(*sprite, {-30.5f, -20.2f, 170, 130});
         p.PopClip();
       }},
      {"scaled under a clip that holds it whole",
       [&](Painter& p, int) {
         // The clip reaches (190, 140) and the picture ends at about (171, 125.9): a clip is set,
         // yet it cuts nothing.
         p.PushClip({10, 10, 180, 130});
         p.DrawPicture(*sprite, {20.4f, 15.7f, 150.6f, 110.2f});
         p.PopClip();
       }},
      {"at its size under a clip",
       [&](Painter& p, int) {
         p.PushClip({30.5f, 25, 90, 70.4f});
         p.DrawPicture(*sprite, {20, 30, 120, 90});
         p.PopClip();
       }},
      {"outside the clip", [&](Painter& p, int) {
         // The first picture starts at (60, 60) and misses the clip altogether. The second runs
         // from (-40, -30) to (90, 50) and fills the clip, which also keeps the scene from being
         // an empty one.
         p.PushClip({0, 0, 50, 50});
         p.DrawPicture(*sprite, {60, 60, 130, 80});
         p.DrawPicture(*sprite, {-40, -30, 130, 80});
         p.PopClip();
       }},
      {"scaled, its tint changing every frame",
       [&](Painter& p, int frame) {
         // One tint for each of the three frames. The second picture takes them in reverse, so
         // both share a tint in the middle frame and differ in the other two; a copy kept for one
         // tint and reused for another would show.
         const Color tints[] = {Color(1, 1, 1), Color(0.9f, 0.5f, 0.2f), Color(0.4f, 0.8f, 1, 0.6f)};
         p.DrawPicture(*sprite, {20.4f, 15.7f, 150.6f, 110.2f}, Tinted(tints[frame]));
         p.DrawPicture(*sprite, {-30.5f, 60, 170, 130}, Tinted(tints[2 - frame]));
       }},
      {"scaled, tinted in alpha", [&](Painter& p, int) { p.DrawPicture(*sprite, {20, 15, 150, 110}, Tinted(Color(1, 1, 1, 0.5f))); }},
      {"at its size, tinted", [&](Painter& p, int) {
         p.DrawPicture(*sprite, {20, 30, 120, 90}, Tinted(Color(0.3f, 0.9f, 0.6f)));
         p.DrawPicture(*sprite, {60, 10, 120, 90}, Tinted(Color(1, 0.8f, 0.8f, 0.7f)));
       }},
      {"its size changing every frame",
       [&](Painter& p, int frame) { p.DrawPicture(*sprite, {20, 15, 100.0f + frame * 25, 80.0f + frame * 17}); }},
      {"twice in a frame at two sizes",
       [&](Painter& p, int) {
         // The two overlap from (50, 40) to (150, 110), so the order in which they are drawn shows
         // as well as their sizes.
         p.DrawPicture(*sprite, {0, 0, 150, 110});
         p.DrawPicture(*sprite, {50, 40, 140, 100});
       }},
      {"small pictures scaled",
       [&](Painter& p, int) {
         p.DrawPicture(*small, {10, 10, 45, 37});
         p.DrawPicture(*small, {60.5f, 10.5f, 20, 16});
         p.DrawPicture(*small, {-10, 100, 45, 60});
       }},
      {"a panel sliced at three scales",
       [&](Painter& p, int) {
         p.DrawSliced(*panel, {2, 2, 150, 80}, Color::White(), 1);
         p.DrawSliced(*panel, {4.5f, 60.5f, 190, 84}, Color::White(), 2.5f);
         p.DrawSliced(*panel, {120, 4, 76, 58}, Color(0.7f, 0.9f, 1, 0.85f), 0.4f);
       }},
      {"mirrored and turned ones, beside the others",
       [&](Painter& p, int) {
         // The same options serve both draws. The flip is cleared before the angle is set, so the
         // first picture is mirrored only and the second is turned only.
         DrawOptions o;
         o.flipX = true;
         p.DrawPicture(*sprite, {20, 15, 150, 110}, o);
         o.flipX = false;
         o.angleDegrees = 20;
         p.DrawPicture(*sprite, {40, 30, 120, 90}, o);
       }},
      {"drawn from its own pixels: tinted in alpha, under a clip, partly off the target",
       [&](Painter& p, int frame) {
         const Color tint(0.8f, 0.6f, 1, 0.55f);
         p.PushClip({15.5f, 12, 150, 110.4f});
         p.DrawPicture(*small, {5.3f, 8.8f, 30, 24}, Tinted(tint));     // small, cut by the clip
         p.DrawPicture(*small, {185, 140, 30, 24}, Tinted(tint));       // past two edges
         p.DrawPicture(*sprite, {60.5f, 40, 120, 90}, Tinted(tint));    // at its size, by its coverage
         // A new size every frame, never kept: scaled for the draw alone.
         p.DrawPicture(*sprite, {-20.5f, 30, 131.0f + frame * 7, 95}, Tinted(tint));
         p.PopClip();
         p.DrawPicture(*small, {150, -10.5f, 41.0f + frame * 3, 33}, Tinted(Color(1, 1, 1, 0.8f)));
         p.DrawPicture(*photo, {20, 60, 97.0f + frame * 5, 70}, Tinted(Color(0.5f, 1, 0.7f)));
         // Slivers of a large picture at its size, one cut by the clip.
         p.DrawPicture(*sprite, {190.4f, 20, 7, 90}, Region({50, 0, 7, 90}));
         p.PushClip({0, 0, 100, 60.5f});
         DrawOptions sliver = Region({60, 0, 7, 90});
         sliver.tint = Color(1, 0.5f, 0.5f, 0.7f);
         // Covers 96.6 to 103.6 across and 30 to 120 down, while the clip ends at (100, 60.5): the
         // sliver is cut on its right and at its bottom.
         p.DrawPicture(*sprite, {96.6f, 30, 7, 90}, sliver);
         p.PopClip();
       }},
      {"turned and mirrored after upright draws of the same picture, then upright again",
       [&](Painter& p, int) {
         // Upright draws come both before and after the mirrored and turned ones, so a picture has
         // to work in either form within one frame and leave nothing set that changes the next
         // draw.
         p.DrawPicture(*sprite, {10, 10, 120, 90});
         p.DrawPicture(*small, {150, 10, 30, 24});
         DrawOptions o;
         o.flipY = true;
         o.tint = Color(1, 0.8f, 0.6f, 0.9f);
         p.DrawPicture(*sprite, {40, 30, 120, 90}, o);
         o.flipY = false;
         o.angleDegrees = -35;
         p.DrawPicture(*small, {140, 60, 30, 24}, o);
         p.DrawPicture(*sprite, {70, 50, 150, 110});
         p.DrawPicture(*small, {120, 100, 30, 24}, Tinted(Color(0.4f, 0.9f, 1, 0.6f)));
       }},
      {"a picture over what the renderer drew just before it",
       [&](Painter& p, int) {
         p.FillRect({30, 20, 100, 80}, Color(0.9f, 0.9f, 0.1f));  // an opaque fill: the renderer's
         p.DrawPicture(*sprite, {20, 30, 120, 90});
         // Fills and pictures alternate and overlap here. If a picture reached the target ahead of
         // a fill asked for before it, the fill would cover it and the frames would differ.
         p.FillRect({50, 40, 30, 30}, Color(0.2f, 0.1f, 0.9f));
         p.DrawPicture(*small, {45, 35, 30, 24});
         DrawOptions turned;
         turned.angleDegrees = 10;
         p.DrawPicture(*small, {90, 80, 30, 24}, turned);
         p.DrawPicture(*sprite, {100, 60, 150, 110});
       }},
      {"a one-colour middle after the renderer drew under another clip",
       [&](Painter& p, int) {
         p.PushClip({10, 10, 40, 30});
         // The clip limits this fill to 10..50 across and 10..40 down. The panel drawn after the
         // clip is gone starts at (60, 50), wholly outside it, so a clip still in force would make
         // the panel vanish.
         p.FillRect({0, 0, 100, 100}, Color(0.9f, 0.2f, 0.1f));  // the renderer's, under the clip
         p.PopClip();
         // The region is pixels 12 to 27 on both axes, exactly the one-colour middle of a 40 x 40
         // panel with a border of 12.
         p.DrawPicture(*plainPanel, {60, 50, 120, 90}, Region({12, 12, 16, 16}));
       }},
      {"translucent fills",
       [&](Painter& p, int frame) {
         p.FillRect({10, 10, 120, 80}, Color(0.1f, 0.15f, 0.3f, 0.66f));
         p.FillRect({-20.7f, 40.4f, 90.2f, 200}, Color(1, 1, 1, 0.25f));
         p.FillRect({150.5f, 5.5f, 0.6f, 30}, Color(0.9f, 0.1f, 0.1f, 0.5f));  // under a pixel wide
         // Alpha goes 0.2, 0.45, 0.7 over the three frames.
         p.FillRect({0, 0, kWidth, kHeight}, Color(0, 0, 0, 0.2f + 0.25f * frame));  // a fade
         p.PushClip({30.5f, 20, 100, 60.4f});
         p.FillRect({0, 0, kWidth, kHeight}, Color(0.2f, 0.9f, 0.5f, 0.4f));
         // The inner clip shares no pixel with the outer one, so the clip in force is empty. An
         // empty clip must not be taken for no clip, which would put the magenta fill over the
         // whole target.
         p.PushClip({200, 200, 10, 10});  // nothing of it on the target
         p.FillRect({0, 0, kWidth, kHeight}, Color(1, 0, 1, 0.5f));
         p.PopClip();
         p.PopClip();
         p.DrawPicture(*sprite, {20, 30, 120, 90});  // a picture after a fill, over it
         p.FillRect({40, 50, 60, 40}, Color(0.5f, 0.4f, 0.3f, 0.9f));
       }},
      {"placed far past any screen",
       [&](Painter& p, int) {
         // The first picture is in plain view. The next two lie beyond the range of a 32-bit int,
         // which ends near 2.1e9, and converting such a float to int is undefined in C++. The fill
         // starts and ends out of range too but crosses the target, so its visible part must still
         // come out right.
         p.DrawPicture(*sprite, {20, 30, 120, 90});
         p.DrawPicture(*sprite, {3e9f, 30, 120, 90});
         p.DrawPicture(*sprite, {-3e9f, -1e12f, 150, 110});
         p.FillRect({-5e9f, 10, 1e10f, 30}, Color(1, 1, 1, 0.5f));
       }},
      {"an opaque picture of many colours at its size",
       [&](Painter& p, int) {
         p.DrawPicture(*photo, {10.4f, 8, 110, 90});
         p.DrawPicture(*photo, {-40, 70.6f, 110, 90});
         // The region runs from (20, 15) to (80, 65), inside the photo's opaque core, so this draw
         // has no clear pixel in it.
         p.DrawPicture(*photo, {130, 40, 60, 50}, Region({20, 15, 60, 50}));
         p.DrawPicture(*photo, {100, 100, 110, 90}, Tinted(Color(0.8f, 0.6f, 1)));
         p.PushClip({60.5f, 20, 50, 40});
         p.DrawPicture(*photo, {40, 10, 110, 90});
         p.PopClip();
       }},
      {"flat colours at their size, scaled and tinted",
       [&](Painter& p, int frame) {
         p.DrawPicture(*flat, {10, 10, 100, 80});
         p.DrawPicture(*flat, {-20.5f, 60.3f, 190, 110});
         const Color tints[] = {Color(0.6f, 0.9f, 0.3f), Color(1, 1, 1, 0.7f), Color(0.2f, 0.4f, 1, 0.4f)};
         p.DrawPicture(*flat, {100, 5, 100, 80}, Tinted(tints[frame]));
         p.DrawPicture(*flat, {90.2f, 70.7f, 120, 95}, Tinted(tints[2 - frame]));
       }},
      {"flat panels sliced and clipped",
       [&](Painter& p, int) {
         p.DrawSliced(*flatPanel, {5, 5, 180, 90}, Color(0.9f, 0.95f, 1), 1);
         // The clip spans 20..170 by 60..130 and the panel 10..180 by 50..145, so all four sides
         // of the panel are cut.
         p.PushClip({20, 60, 150, 70});
         p.DrawSliced(*flatPanel, {10, 50, 170, 95}, Color(1, 1, 1, 0.85f), 1.5f);
         p.PopClip();
       }},
      {"panels of one colour inside stretched far, clipped and tinted",
       [&](Painter& p, int frame) {
         p.DrawSliced(*plainPanel, {-30.4f, 4.6f, 260.2f, 120.7f}, Color::White(), 1);
         p.DrawSliced(*glassPanel, {15.5f, 30.2f, 170, 110.6f}, Color::White(), 0.8f);
         p.PushClip({40.5f, 50, 80, 40.4f});
         p.DrawSliced(*plainPanel, {10, 20, 180, 120}, Color(0.9f, 0.95f, 1), 1.5f);
         p.PopClip();
         const Color tints[] = {Color(1, 1, 1, 0.85f), Color(0.6f, 0.8f, 0.3f), Color(0.2f, 0.4f, 1, 0.3f)};
         p.DrawSliced(*plainPanel, {100, 60, 95, 85}, tints[frame], 1);
         // This panel's middle has zero alpha: only its rim may change the target, and the stripes
         // must show through unchanged.
         p.DrawSliced(*framePanel, {5.5f, 70, 150, 75.3f}, Color::White(), 1);
         // The middle alone, stretched over more than the screen and a sliver of a pixel.
         p.DrawPicture(*glassPanel, {-50, -40, 300, 250}, Region({12, 12, 16, 16}));
         // From 150.3 to 151.1, less than a pixel wide, so the result depends entirely on how the
         // edges are rounded to whole pixels.
         p.DrawPicture(*plainPanel, {150.3f, 10, 0.8f, 90}, Region({12, 12, 16, 16}));
       }},
      {"text, opaque and translucent",
       [&](Painter& p, int frame) {
         // Without a font the scene draws nothing, and the comparison with the bare frame below
         // then fails instead of passing unnoticed.
         if (auto font = Font::Get(40)) {
           p.DrawText(*font, "Привіт, світе!", {4, 10}, Color(0.95f, 0.95f, 0.2f));
           p.DrawText(*font, "Мої помилки", {-20.4f, 60.6f}, Color(0.1f, 0.2f, 0.3f, 0.6f));
           p.DrawText(*font, "Назад", {120, 120}, Color::White());
           p.DrawText(*font, "Згасає", {60, 90}, Color(0.2f, 0.3f, 0.9f, 0.3f + 0.3f * frame));  // a fade
           // Text gets the same out-of-range placement as the pictures above.
           p.DrawText(*font, "Далеко", {3e9f, -2e10f}, Color::White());
           p.PushClip({10.5f, 15, 90, 30});
           p.DrawText(*font, "Під кліпом", {4, 10}, Color(0.95f, 0.95f, 0.2f));
           p.PopClip();
         }
       }},
  };
  // The stripes alone, as a measure of whether a scene draws anything.
  const std::vector<std::uint32_t> bare = Render([](Painter&, int) {}, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint32_t> plain = Render(c.draw, false);
    const std::vector<std::uint32_t> fast = Render(c.draw, true);
    // Two frames that both lack the scene would be equal and pass, so the reference must first
    // differ from the bare stripes.
    EXPECT_NE(plain, bare) << "draws nothing, so proves nothing";
    int differing = 0, first = -1;
    // The counter is raised inside the condition, so `first` is set at the first difference only.
    // An index of 1234 is reported as (34, 6) on a target 200 wide.
    for (std::size_t i = 0; i < plain.size(); ++i)
      if (plain[i] != fast[i] && differing++ == 0) first = static_cast<int>(i);
    EXPECT_EQ(differing, 0) << "first at (" << first % kWidth << ", " << first / kWidth << ")";
  }
}

// A screen's dim over the whole of a full-sized target, the fill's largest case.
TEST(SoftwareShortcuts, ADimOverTheWholeScreenIsTheRenderersOwn) {
  auto sprite = Sprite(120, 90);
  const Scene dim = [&](Painter& p, int frame) {
    p.DrawPicture(*sprite, {20, 30, 600, 450});
    // Runs from -10 to 1290 and from -10 to 730, past every edge of the 1280 x 720 target. Render
    // returns the third frame, so the compared dim has an alpha of 0.8.
    p.FillRect({-10, -10, 1300, 740}, Color(0.09f, 0.13f, 0.23f, 0.6f + 0.1f * frame));
  };
  const auto plain = Render(dim, false, 1280, 720);
  const auto fast = Render(dim, true, 1280, 720);
  int differing = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) differing += plain[i] != fast[i];
  EXPECT_EQ(differing, 0);
}

// Frames drawn through the display's passes, a world under a UI, each frame's pixels.
std::vector<std::vector<std::uint32_t>> RenderPasses(const Scene& world, const Scene& ui, int frames,
                                                     bool shortcuts,
                                                     std::vector<std::size_t>* leftOut = nullptr,
                                                     std::size_t* drawnAgain = nullptr) {
  Display display;
  EXPECT_TRUE(display.Open({.width = 320, .height = 200, .offscreen = true}));
  display.Internals().copyOpaque = shortcuts;
  display.Internals().keepScaled = shortcuts;
  display.SetClearColor(Color(0.1f, 0.3f, 0.5f, 1));
  int frame = 0;
  // Both passes capture `frame` and the scenes by reference: the loop below moves them on just by
  // counting `frame` up.
  const int w = DrawPasses::Add(DrawPasses::kWorld, "test world", [&](Painter& p) {
    Under(p);
    world(p, frame);
  });
  const int u = DrawPasses::Add(DrawPasses::kUi, "test UI", [&](Painter& p) { ui(p, frame); });
  std::vector<std::vector<std::uint32_t>> out;
  for (; frame < frames; ++frame) {
    // Runs the registered passes, the world below the UI, where Render calls the painter itself.
    // Leaving out parts of the world needs this path, as it depends on what the UI will cover.
    display.DrawFrame();
    if (leftOut) leftOut->push_back(display.Internals().occlusion.LastLeftOut());
    SDL_Surface* target = display.Internals().target;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(target->w) * target->h);
    for (int y = 0; y < target->h; ++y)
      for (int x = 0; x < target->w; ++x)
        pixels[static_cast<std::size_t>(y) * target->w + x] =
            static_cast<const std::uint32_t*>(target->pixels)[y * target->pitch / 4 + x] & 0xFFFFFFu;
    // Every frame is kept, not just the last, because the caller checks the changes from one frame
    // to the next.
    out.push_back(std::move(pixels));
  }
  // The passes must go before this function returns: they refer to its local `frame` and to its
  // parameters, and a pass left registered would read them after their end.
  DrawPasses::Remove(w);
  DrawPasses::Remove(u);
  if (drawnAgain) *drawnAgain = display.Internals().occlusion.FramesDrawnAgain();
  return out;
}

// A screen over a level: the world under an opaque panel is left out, and every frame is the
// renderer's own as the panel opens, stays, moves, fades, closes and slides away.
TEST(SoftwareShortcuts, TheWorldUnderAnOpaquePanelIsLeftOutWithTheSamePixels) {
  // Every frame is rendered both ways and compared on its own. The world has pictures, a turned
  // one, a fill, a line and text, placed wholly under the panel, across its edge or beside it, so
  // leaving out too much shows as a missing piece.
  auto backdrop = Photo(100, 70);
  auto sprite = Sprite(60, 45);
  auto panel = Plain(40, 40, 12, {245, 246, 250, 255});
  const Scene world = [&](Painter& p, int frame) {
    // Goes 0, 1, 2, 3, 4 and starts over, so the world moves under the panel even while the panel
    // stands still.
    const float drift = static_cast<float>(frame % 5);
    p.DrawPicture(*backdrop, {-10 + drift, -6, 340, 212});  // kept scaled, drawn by its coverage
    p.DrawPicture(*sprite, {100 + drift, 70, 60, 45});      // wholly under the panel
    p.DrawPicture(*sprite, {20, 20, 60, 45});               // across its edge
    DrawOptions turned;
    turned.angleDegrees = 30 + frame * 7.0f;
    p.DrawPicture(*sprite, {170, 90, 60, 45}, turned);
    p.FillRect({30.5f, 60, 260, 50.4f}, Color(0.9f, 0.2f, 0.4f, 0.5f));  // crosses both edges
    p.DrawPolyline({{80, 150}, {200, 60}, {260, 170}}, 6, Color(0.2f, 0.9f, 0.3f, 0.8f));
    if (auto font = Font::Get(20)) p.DrawText(*font, "Світ", {120, 120}, Color::White());
  };
  // Frame by frame: the panel's rect, its tint's alpha; none while closed.
  struct Shown {
    Rect at;
    float alpha = 1;
  };
  // The timeline: closed in frames 0 and 1, open from 2, one pixel off at 8, translucent at 12,
  // closed at 17 and 18, open again from 19. From 23 to 27 a narrower panel slides right, its left
  // edge at 52, 64, 76, 88 and 100. The pixels uncovered by each change have to get the world
  // back.
  auto screen = [](int frame) -> std::optional<Shown> {
    if (frame < 2 || (frame >= 17 && frame < 19)) return std::nullopt;
    if (frame == 8) return Shown{{41, 31, 240, 140}};                      // a pixel off
    if (frame == 12) return Shown{{40, 30, 240, 140}, 0.9f};               // fading
    if (frame >= 23) return Shown{{40.0f + (frame - 22) * 12, 30, 160, 140}};  // sliding away
    return Shown{{40, 30, 240, 140}};
  };
  const Scene ui = [&](Painter& p, int frame) {
    const auto s = screen(frame);
    // While the panel is closed the UI draws nothing at all, the dim included.
    if (!s) return;
    // The dim covers the whole target but is translucent, so it hides nothing by itself; the world
    // beside the panel must still be drawn beneath it.
    p.FillRect({0, 0, 320, 200}, Color(0.05f, 0.08f, 0.15f, 0.6f));  // the dim
    p.DrawSliced(*panel, s->at, Color(1, 1, 1, s->alpha), 1);
    if (auto font = Font::Get(18)) p.DrawText(*font, "Питання", {s->at.x + 20, s->at.y + 20}, Color(0.1f, 0.1f, 0.2f));
  };
  // Ends with frame 27, the last step of the slide; the timeline above and this number have to
  // change together.
  constexpr int kFrames = 28;
  std::vector<std::size_t> leftOut;
  std::size_t drawnAgain = 0;
  const auto plain = RenderPasses(world, ui, kFrames, false);
  const auto fast = RenderPasses(world, ui, kFrames, true, &leftOut, &drawnAgain);
  // 320 below is the width of the display that RenderPasses opens.
  for (int f = 0; f < kFrames; ++f) {
    int differing = 0, first = -1;
    for (std::size_t i = 0; i < plain[f].size(); ++i)
      if (plain[f][i] != fast[f][i] && differing++ == 0) first = static_cast<int>(i);
    EXPECT_EQ(differing, 0) << "frame " << f << ", first at (" << first % 320 << ", " << first / 320 << ")";
    // Left out from the panel's first frame, while it moves too; nothing while it is closed
    // or fading (a translucent panel is blended, not copied).
    const bool opaque = screen(f) && f != 12;
    // Only whether something was left out is checked, not how much, since that varies with the
    // panel's place. Frame 12 is the one frame with a panel and nothing left out.
    EXPECT_EQ(leftOut[f] > 0, opaque) << "frame " << f;
  }
  // Read once, after the last frame.
  EXPECT_EQ(drawnAgain, 0u) << "the UI drew otherwise than it would dry";
}

// Looks into what the display keeps between frames. googletest builds a new fixture for every
// test, so each starts with an empty display. Pictures local to a test body are gone before the
// fixture's display is, so their removal always finds it alive.
class KeptScaled : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT failing in SetUp keeps the test body from running, so no test draws on a display
    // that did not open.
    ASSERT_TRUE(display.Open({.width = 1280, .height = 720, .offscreen = true}));
  }
  void Frame(const std::function<void(Painter&)>& draw) {
    display.BeginFrame();
    draw(display.GetPainter());
    display.Present();
  }
  const Display::Impl& Kept() const { return display.Internals(); }
  Display display;
};

TEST_F(KeptScaled, APictureIsKeptAtEachSizeItIsDrawnAtAgainAndGoesWithIt) {
  auto sprite = Sprite(120, 90);
  // The size is captured by value because `w` and `h` end when `at` returns. The sprite is
  // captured by reference, so these scenes hold no share in it and the reset below really lets it
  // go.
  auto at = [&](float w, float h) { return [&, w, h](Painter& p) { p.DrawPicture(*sprite, {10.5f, 20.5f, w, h}); }; };
  Frame(at(150, 110));
  EXPECT_TRUE(Kept().scaledPictures.empty()) << "a size drawn once is not kept";
  Frame(at(150, 110));
  ASSERT_EQ(Kept().scaledPictures.size(), 1u);
  EXPECT_EQ(Kept().scaledPixels, 150u * 110u);
  EXPECT_EQ(Kept().scaledPictures.begin()->first.width, 150);
  Frame(at(150.9f, 110.2f));  // the same whole pixels
  EXPECT_EQ(Kept().scaledPictures.size(), 1u);
  // Two rounds, since the new size of 100 x 80 is kept only at its second draw. The total is then
  // 16500 + 8000 = 24500 pixels, with nothing added by the draw at the picture's own size.
  for (int i = 0; i < 2; ++i)
    Frame([&](Painter& p) {
      at(150, 110)(p);
      at(100, 80)(p);
      p.DrawPicture(*sprite, {0, 0, 120, 90});  // drawn at its size: nothing to keep
    });
  EXPECT_EQ(Kept().scaledPictures.size(), 2u);
  EXPECT_EQ(Kept().scaledPixels, 150u * 110u + 100u * 80u);
  // This was the only owner, so the picture is destroyed here. Its copies must go at once, with no
  // frame drawn in between.
  sprite.reset();
  EXPECT_TRUE(Kept().scaledPictures.empty()) << "kept after its picture went";
  EXPECT_EQ(Kept().scaledPixels, 0u);
}

TEST_F(KeptScaled, UprightPicturesAreDrawnFromTheirOwnPixelsAndATextureIsMadeOnlyToTurnThem) {
  auto sprite = Sprite(120, 90);
  auto small = Sprite(30, 24, 99);
  auto upright = [&](int i, Painter& p) {
    p.DrawPicture(*sprite, {10, 20, 120, 90});
    p.DrawPicture(*sprite, {300, 20, 150, 110});
    p.DrawPicture(*small, {-10, 300, 45, 37}, Tinted(Color(1, 1, 1, 0.5f)));
    p.DrawPicture(*small, {40, 300, 45.0f + i, 37});  // a new size every frame, never kept
    p.DrawPicture(*sprite, {600, 20, 7, 90}, Region({50, 0, 7, 90}));  // a sliver at its size
  };
  // Three frames give the repeated sizes time to be kept, so the empty texture list covers drawing
  // from kept copies as well as from the pictures themselves.
  for (int i = 0; i < 3; ++i) Frame([&](Painter& p) { upright(i, p); });
  EXPECT_TRUE(Kept().pictureTextures.empty());
  Frame([&](Painter& p) {
    DrawOptions o;
    o.flipX = true;
    p.DrawPicture(*sprite, {10, 20, 120, 90}, o);
  });
  // One texture, for the mirrored sprite alone: the small picture has only been drawn upright.
  EXPECT_EQ(Kept().pictureTextures.size(), 1u);
  EXPECT_TRUE(Kept().pictureTextures.count(sprite->Id()));
  EXPECT_NE(sprite->Surface(), nullptr) << "the target still draws it upright from its pixels";
  // Let go of while the display has its texture and its kept copies: they go with it, and the
  // frames after draw without them.
  small.reset();
  sprite.reset();
  EXPECT_TRUE(Kept().pictureTextures.empty());
  EXPECT_TRUE(Kept().scaledPictures.empty());
  // Another picture of the same dimensions, drawn at a size the first one had. Two frames make its
  // copy kept, and a count of exactly one shows that nothing of the first picture came back.
  auto other = Sprite(120, 90, 3);
  for (int i = 0; i < 2; ++i) Frame([&](Painter& p) { p.DrawPicture(*other, {300, 20, 150, 110}); });
  EXPECT_EQ(Kept().scaledPictures.size(), 1u);
}

TEST_F(KeptScaled, APictureNotDrawnForAWhileIsLetGo) {
  auto sprite = Sprite(120, 90);
  for (int i = 0; i < 2; ++i) Frame([&](Painter& p) { p.DrawPicture(*sprite, {10, 20, 150, 110}); });
  ASSERT_EQ(Kept().scaledPictures.size(), 1u);
  // Checks the limit from both sides: after kKeepFrames frames without a draw the copy is still
  // there, and one more frame removes it.
  for (std::uint64_t i = 0; i < kKeepFrames; ++i) Frame([](Painter&) {});
  EXPECT_EQ(Kept().scaledPictures.size(), 1u);
  Frame([](Painter&) {});
  EXPECT_TRUE(Kept().scaledPictures.empty());
  EXPECT_EQ(Kept().scaledPixels, 0u);
}

TEST_F(KeptScaled, TheKeptPixelsStayWithinTheBudget) {
  auto sprite = Sprite(64, 64);
  // Each 700 x 700 (under half the budget); six of them do not fit together.
  auto all = [&](Painter& p) {
    // The height grows with `i`, so these are six different sizes, 700 x 700 to 700 x 705, and
    // none can share another's copy.
    for (int i = 0; i < 6; ++i) p.DrawPicture(*sprite, {static_cast<float>(i * 60), 0, 700, 700.0f + i});
  };
  Frame(all);
  Frame(all);
  EXPECT_LE(Kept().scaledPixels, kScaledBudgetPixels);
  // 700 * 706 is slightly more than the largest of the six, so the whole-number division gives how
  // many fit in the budget together. Changing the sizes above means changing this divisor.
  EXPECT_EQ(Kept().scaledPictures.size(), kScaledBudgetPixels / (700 * 706));
  // A whole screen is kept; of one larger than half the budget only what lies on the screen.
  for (int i = 0; i < 2; ++i) Frame([&](Painter& p) { p.DrawPicture(*sprite, {0, 0, 1280, 720}); });
  // The key is the picture's id, the source region, here all 64 x 64 pixels, and the scaled size.
  // No part is named, as the whole picture is kept.
  EXPECT_TRUE(Kept().scaledPictures.count({sprite->Id(), {0, 0, 64, 64}, 1280, 720}));
  for (int i = 0; i < 2; ++i) Frame([&](Painter& p) { p.DrawPicture(*sprite, {-200, -200, 1700, 1100}); });
  // Drawn from (-200, -200), so the screen's corner falls on (200, 200) of the scaled picture. The
  // last rect is that visible part: 1280 x 720, or 921600 pixels, instead of 1870000 for all of
  // it.
  EXPECT_TRUE(Kept().scaledPictures.count({sprite->Id(), {0, 0, 64, 64}, 1700, 1100, {200, 200, 1280, 720}}));
  for (const auto& [key, kept] : Kept().scaledPictures) EXPECT_LE(key.Pixels(), kScaledBudgetPixels / 2);
  EXPECT_LE(Kept().scaledPixels, kScaledBudgetPixels);
}

// A picture from rows of characters: '.' clear, '#' opaque, '+' half.
SDL_Surface* Drawn(const std::vector<std::string>& rows) {
  // Takes the width from the first row, so there must be at least one row and all must be equally
  // long. The caller frees the surface.
  const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const char c = rows[y][x];
      const Uint8 a = c == '#' ? 255 : (c == '+' ? 128 : 0);
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, 10, 20, 30, a);
    }
  return s;
}

// Checks the parts a picture is cut into. Each pixel that is not clear must lie in exactly one
// part, and a part marked opaque may hold opaque pixels only. `maxParts` limits how finely a
// picture may be cut.
TEST(Coverage, HoldsEveryPixelThatIsNotClearAndCopiesOnlyOpaqueOnes) {
  std::vector<std::string> ring(70, std::string(90, '.'));
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 90; ++x) {
      // `d` is a squared distance, so the hole (d up to 0.2) reaches about 0.45 of the ellipse's
      // half axes and the soft edge starts at about 0.92 of them.
      const float dx = (x - 45) / 40.0f, dy = (y - 35) / 30.0f, d = dx * dx + dy * dy;
      if (d < 1) ring[y][x] = d > 0.85f ? '+' : (d > 0.2f ? '#' : '.');
    }
  std::vector<std::string> specks(40, std::string(200, '.'));
  // 13 has no factor in common with 200, so every column gets exactly one speck. Every third is
  // half clear. With 200 specks and at most 30 parts, neighbours must be gathered into one part
  // together with the clear pixels between them.
  for (int i = 0; i < 200; ++i) specks[(i * 7) % 40][(i * 13) % 200] = i % 3 ? '#' : '+';
  struct Row {
    const char* name;
    std::vector<std::string> rows;
    std::size_t maxParts;
  } rows[] = {
      {"wholly opaque", std::vector<std::string>(50, std::string(60, '#')), 1},
      {"wholly clear", std::vector<std::string>(50, std::string(60, '.')), 0},
      {"a ring with a soft edge and a hole", ring, 40},
      {"scattered specks", specks, 30},
      {"one row", {std::string(30, '#') + std::string(40, '.') + std::string(30, '+')}, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SDL_Surface* s = Drawn(r.rows);
    const auto parts = render_detail::CoverOf(s);
    EXPECT_LE(parts.size(), r.maxParts);
    std::vector<int> covered(static_cast<std::size_t>(s->w) * s->h, 0);
    for (const auto& part : parts) {
      // Has to hold before the loops below, which use the part's bounds as indices into `covered`
      // and `rows`; ASSERT leaves the test if it does not.
      ASSERT_TRUE(part.x >= 0 && part.y >= 0 && part.x + part.w <= s->w && part.y + part.h <= s->h);
      for (int y = part.y; y < part.y + part.h; ++y)
        for (int x = part.x; x < part.x + part.w; ++x) {
          ++covered[static_cast<std::size_t>(y) * s->w + x];
          // An opaque part is copied without blending, so a clear or half-clear pixel in it would
          // overwrite what lies beneath.
          if (part.opaque) {
            EXPECT_EQ(r.rows[y][x], '#') << "copied at " << x << ", " << y;
          }
        }
    }
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        const int n = covered[static_cast<std::size_t>(y) * s->w + x];
        // Parts must not overlap: a half-clear pixel blended twice would cover about 75% of the
        // background instead of 50%.
        EXPECT_LE(n, 1) << "drawn twice at " << x << ", " << y;
        // Clear pixels may lie in a part or in none, since blending them changes nothing.
        if (r.rows[y][x] != '.') {
          EXPECT_EQ(n, 1) << "left out at " << x << ", " << y;
        }
      }
    SDL_FreeSurface(s);
  }
  // This format has no alpha channel and SDL creates the surface filled with zeros, so its unused
  // byte must not be read as an alpha of 0.
  SDL_Surface* solid = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGB888);
  const auto parts = render_detail::CoverOf(solid);
  ASSERT_EQ(parts.size(), 1u) << "a picture without alpha is opaque";
  EXPECT_TRUE(parts[0].opaque);
  SDL_FreeSurface(solid);
}

}  // namespace
}  // namespace engine
