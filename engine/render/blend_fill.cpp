#include "engine/render/blend_fill.h"

#include <algorithm>
#include <cmath>

#include "engine/render/display.h"
#include "engine/render/display_internal.h"

namespace engine::render_detail {

namespace {
// Fill colours remembered per display; past this many (a fade goes through a colour a frame)
// they are forgotten and asked again.
constexpr std::size_t kMaxTables = 256;

// A 32-bit target with red or blue in the high byte of the colour.
bool EightBitChannels(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
         f->Gshift == 8 && ((f->Rshift == 16 && f->Bshift == 0) || (f->Rshift == 0 && f->Bshift == 16));
}

// The fill over `area`, for a target whose channels sit at these shifts (known, so that the loop
// is a few instructions a pixel).
template <int rs, int gs, int bs>
void FillRows(SDL_Surface* target, const SDL_Rect& area, const FillTable& table) {
  constexpr Uint32 keep = ~((0xFFu << rs) | (0xFFu << gs) | (0xFFu << bs));
  Uint8* pixels = static_cast<Uint8*>(target->pixels);
  for (int y = area.y; y < area.y + area.h; ++y) {
    Uint32* px = reinterpret_cast<Uint32*>(pixels + y * target->pitch) + area.x;
    for (int n = area.w; n > 0; --n, ++px) {
      const Uint32 p = *px;
      *px = (p & keep) | (Uint32{table.r[(p >> rs) & 0xFF]} << rs) |
            (Uint32{table.g[(p >> gs) & 0xFF]} << gs) | (Uint32{table.b[(p >> bs) & 0xFF]} << bs);
    }
  }
}

const FillTable* TableFor(Display::Impl& d, SDL_Color c) {
  const std::uint32_t key = (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) |
                            (std::uint32_t{c.b} << 8) | c.a;
  if (auto it = d.fillTables.find(key); it != d.fillTables.end()) return &it->second;
  if (!d.fillProbe) {
    // A strip holding every channel value, drawn on by a renderer of its own.
    d.fillProbe = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, d.target->format->format);
    d.fillProbeRenderer = d.fillProbe ? SDL_CreateSoftwareRenderer(d.fillProbe) : nullptr;
    if (!d.fillProbeRenderer) return nullptr;
    SDL_SetRenderDrawBlendMode(d.fillProbeRenderer, SDL_BLENDMODE_BLEND);
  }
  auto* px = static_cast<Uint32*>(d.fillProbe->pixels);
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<Uint8>(i);
    px[i] = SDL_MapRGB(d.fillProbe->format, v, v, v);
  }
  SDL_SetRenderDrawColor(d.fillProbeRenderer, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(d.fillProbeRenderer, nullptr);
  SDL_RenderFlush(d.fillProbeRenderer);
  FillTable table;
  for (int i = 0; i < 256; ++i) SDL_GetRGB(px[i], d.fillProbe->format, &table.r[i], &table.g[i], &table.b[i]);
  if (d.fillTables.size() >= kMaxTables) d.fillTables.clear();
  return &d.fillTables.emplace(key, table).first->second;
}
}  // namespace

bool BlendFill(Display& display, const SDL_FRect& rect, SDL_Color color) {
  Display::Impl& d = display.Internals();
  if (!d.target || !d.renderer || !EightBitChannels(d.target->format)) return false;
  // The renderer's whole pixels: each number cut towards zero. Numbers far past any screen
  // (a broken layout) are left to the renderer.
  constexpr float kFar = 1 << 24;
  for (float v : {rect.x, rect.y, rect.w, rect.h})
    if (!(std::fabs(v) < kFar)) return false;
  const SDL_Rect to{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
                    static_cast<int>(rect.h)};
  if (to.w <= 0 || to.h <= 0) return false;
  SDL_Rect clip{0, 0, d.target->w, d.target->h};
  if (SDL_RenderIsClipEnabled(d.renderer)) {
    SDL_Rect set;
    SDL_RenderGetClipRect(d.renderer, &set);
    if (!SDL_IntersectRect(&set, &clip, &clip)) return true;
  }
  SDL_Rect area;
  if (!SDL_IntersectRect(&to, &clip, &area)) return true;
  const FillTable* t = TableFor(d, color);
  if (!t) return false;
  SDL_RenderFlush(d.renderer);  // what was drawn before lies beneath
  const SDL_PixelFormat* f = d.target->format;
  const FillTable table = *t;  // a copy that the stores below cannot alias
  if (f->Rshift == 16)
    FillRows<16, 8, 0>(d.target, area, table);
  else
    FillRows<0, 8, 16>(d.target, area, table);
  return true;
}

}  // namespace engine::render_detail
