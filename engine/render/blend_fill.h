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

// Fills `rect` (as the renderer places a float rect) with `color` blended, under the renderer's
// clip; false when the display has no such target (the caller fills the usual way).
bool BlendFill(Display& display, const SDL_FRect& rect, SDL_Color color);

// Draws `to` (target pixels) as the renderer would copy or blend a region of `texture` whose
// pixels are all `pixel`, with the texture's colour and alpha modulation: learnt from SDL by
// blitting that pixel so over the strip of all values. False when the display has no such
// target (the caller copies the usual way).
bool UniformFill(Display& display, SDL_Texture* texture, std::uint32_t pixel, SDL_BlendMode blend,
                 const SDL_Rect& to);

}  // namespace engine::render_detail
