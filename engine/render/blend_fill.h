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

// How a surface is blitted: as the software renderer blits a texture's surface for a copy, with
// the draw's colour and alpha modulation and blend mode.
struct BlitSettings {
  SDL_Color tint{255, 255, 255, 255};
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

// Blits the region `source` of `from` onto the offscreen target with its top-left at `to`'s,
// with these settings, under the renderer's clip and over what the renderer has queued: the
// pixels the renderer makes of a texture holding `from`'s pixels copied at its size. False when
// the display has no such target.
bool BlitOntoTarget(Display& display, SDL_Surface* from, const SDL_Rect& source, const SDL_Rect& to,
                    const BlitSettings& settings);

// Draws `to` (target pixels) as the renderer would copy or blend a region, of a picture in
// `format`, whose pixels are all `pixel`, in `tint`: learnt from SDL by blitting that pixel so
// over the strip of all values. False when the display has no such target (the caller copies
// the usual way).
bool UniformFill(Display& display, std::uint32_t format, SDL_Color tint, std::uint32_t pixel,
                 SDL_BlendMode blend, const SDL_Rect& to);

// Draws a white text run (its glyphs' alpha, width x height) with its top-left at (x, y) as the
// renderer blends its texture with the texture's tint. False when the display has no such
// target, or the tint is new this frame (a fade asks for a new one every frame): the caller
// draws it the usual way.
bool DrawGlyphs(Display& display, SDL_Texture* texture, const std::uint8_t* alpha, int width,
                int height, int x, int y);

}  // namespace engine::render_detail
