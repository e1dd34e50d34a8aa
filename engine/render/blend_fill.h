#pragma once
// Translucent fills (a screen's dim, a tinted panel) on the offscreen software target. SDL
// blends such a fill pixel by pixel through its general routine; what it makes of each colour
// channel depends only on that channel's value beneath. So the display asks SDL once per fill
// colour what it makes of every value, on a strip of 256 pixels, and fills by looking them up:
// the very pixels, several times faster.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace engine {
class Display;
}

namespace engine::render_detail {

struct FillTable {
  std::uint8_t r[256], g[256], b[256];
  bool constant = false;  // the same whatever lies beneath (a copy): a plain fill
};

struct UniformKey {
  std::uint32_t pixel = 0, format = 0, tint = 0;
  int blend = 0;
  bool operator==(const UniformKey&) const = default;
};
struct UniformKeyHash {
  std::size_t operator()(const UniformKey& k) const {
    return (std::size_t{k.pixel} * 1000003u ^ k.format) * 1000003u ^ k.tint ^ (std::size_t(k.blend) << 40);
  }
};

// What blending a white pixel of each alpha, in one tint, makes of each channel value beneath:
// text runs are white with their glyphs in the alpha.
struct GlyphTable {
  std::uint8_t r[256][256], g[256][256], b[256][256];  // [alpha][value beneath]
  bool clearKeeps = false;  // alpha 0 leaves every value as it was
};

// Fills `rect` (as the renderer places a float rect) with `color` blended, under the renderer's
// clip; false when the display has no such target (the caller fills the usual way).
bool BlendFill(Display& display, const SDL_FRect& rect, SDL_Color color);

// Draws `to` (target pixels) as the renderer would copy or blend a region of `texture` whose
// pixels are all `pixel`, with the texture's colour and alpha modulation: learnt from SDL by
// blitting that pixel so over the strip of all values. False when the display has no such
// target (the caller copies the usual way).
bool UniformFill(Display& display, SDL_Texture* texture, std::uint32_t pixel, SDL_BlendMode blend,
                 const SDL_Rect& to);

// Draws a white text run (its glyphs' alpha, width x height) with its top-left at (x, y) as the
// renderer blends its texture with the texture's tint. False when the display has no such
// target, or the tint is new this frame (a fade asks for a new one every frame): the caller
// draws it the usual way.
bool DrawGlyphs(Display& display, SDL_Texture* texture, const std::uint8_t* alpha, int width,
                int height, int x, int y);

}  // namespace engine::render_detail
