#pragma once
// Translucent fills (a screen's dim, a tinted panel) on the offscreen software target. SDL
// blends such a fill pixel by pixel through its general routine; what it makes of each colour
// channel depends only on that channel's value beneath. So the display asks SDL once per fill
// colour what it makes of every value, on a strip of 256 pixels, and fills by looking them up:
// the very pixels, several times faster.
#include <SDL.h>

#include <cstdint>

namespace engine {
class Display;
}

namespace engine::render_detail {

struct FillTable {
  std::uint8_t r[256], g[256], b[256];
};

// Fills `rect` (as the renderer places a float rect) with `color` blended, under the renderer's
// clip; false when the display has no such target (the caller fills the usual way).
bool BlendFill(Display& display, const SDL_FRect& rect, SDL_Color color);

}  // namespace engine::render_detail
