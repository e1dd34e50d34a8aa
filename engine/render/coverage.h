#pragma once
// Which parts of a picture are worth drawing. A sprite drawn by the software renderer costs
// per pixel it blends, and most large sprites are largely clear (the sky between the trees)
// and largely opaque (their middles). The coverage splits a picture into rectangles, in bands
// of rows: each one wholly opaque (it can be copied), or mixed (it must be blended); what is
// clear is left out, since blending a clear pixel leaves the target as it was.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Display;
}

namespace engine::render_detail {

struct CoverPart {
  int x = 0, y = 0, w = 0, h = 0;  // pixels of the picture
  bool opaque = false;
  // Every pixel of it the same (a panel's middle, stretched): drawn on the offscreen target as
  // a fill of that pixel (blend_fill.h).
  bool uniform = false;
  std::uint32_t pixel = 0;  // in the surface's format
};

// The one pixel that fills the region `w` x `h` at (`x`, `y`) of 32-bit pixels (`pitch` bytes a
// row), or nothing when two of its pixels differ. The region lies within the pixels.
std::optional<std::uint32_t> UniformPixel(const void* pixels, int pitch, int x, int y, int w,
                                          int h);

// The parts of a 32-bit surface with an alpha channel, in rows from the top; they do not
// overlap, and together they hold every pixel that is not wholly clear. A surface without
// alpha is one opaque part.
std::vector<CoverPart> CoverOf(const SDL_Surface* surface);

// The pixels a shortcut draws: a surface blitted straight onto the offscreen target, or else a
// texture handed to the renderer (its colour and alpha modulation set to `tint` already).
struct DrawSource {
  SDL_Surface* surface = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Color tint{255, 255, 255, 255};
};

// Draws `from`'s region `source` at its size with its top-left at (x, y) in target pixels, in
// `blend` (a texture's blend mode is left so).
void DrawPart(Display& display, const DrawSource& from, const SDL_Rect& source, int x, int y,
              SDL_BlendMode blend);

// Draws `from` (whose pixels `cover` describes) 1:1: its `source` rect with its top-left at
// (x, y) in target pixels. Opaque parts are copied when `copyOpaque` (the tint leaves alpha
// whole); the others blend. A texture's blend mode is left at blending.
void DrawCovered(Display& display, const DrawSource& from, const std::vector<CoverPart>& cover,
                 const SDL_Rect& source, int x, int y, bool copyOpaque);

}  // namespace engine::render_detail
