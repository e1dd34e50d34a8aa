#include "engine/render/blend_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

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

// The strip of every channel value, in the target's format, with a renderer of its own.
bool Strip(Display::Impl& d) {
  if (!d.fillProbe) {
    d.fillProbe = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, d.target->format->format);
    d.fillProbeRenderer = d.fillProbe ? SDL_CreateSoftwareRenderer(d.fillProbe) : nullptr;
    if (!d.fillProbeRenderer) return false;
    SDL_SetRenderDrawBlendMode(d.fillProbeRenderer, SDL_BLENDMODE_BLEND);
  }
  auto* px = static_cast<Uint32*>(d.fillProbe->pixels);
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<Uint8>(i);
    px[i] = SDL_MapRGB(d.fillProbe->format, v, v, v);
  }
  return true;
}

FillTable ReadStrip(const Display::Impl& d) {
  FillTable table;
  const auto* px = static_cast<const Uint32*>(d.fillProbe->pixels);
  table.constant = true;
  for (int i = 0; i < 256; ++i) {
    SDL_GetRGB(px[i], d.fillProbe->format, &table.r[i], &table.g[i], &table.b[i]);
    if (table.r[i] != table.r[0] || table.g[i] != table.g[0] || table.b[i] != table.b[0])
      table.constant = false;
  }
  return table;
}

// The same for a large area, with the two channels in the low half of each pixel looked up
// together (a table of 65 536, made for the fill): half the work a pixel.
void FillRowsPaired(SDL_Surface* target, const SDL_Rect& area, const FillTable& table, bool redHigh) {
  const std::uint8_t* high = redHigh ? table.r : table.b;
  const std::uint8_t* low = redHigh ? table.b : table.r;
  std::vector<std::uint16_t> pair(65536);
  for (int g = 0; g < 256; ++g)
    for (int l = 0; l < 256; ++l)
      pair[static_cast<std::size_t>(g) << 8 | l] = static_cast<std::uint16_t>(table.g[g] << 8 | low[l]);
  std::uint8_t top[256];
  std::copy(high, high + 256, top);
  const std::uint16_t* lows = pair.data();
  Uint8* pixels = static_cast<Uint8*>(target->pixels);
  for (int y = area.y; y < area.y + area.h; ++y) {
    Uint32* px = reinterpret_cast<Uint32*>(pixels + y * target->pitch) + area.x;
    for (int n = area.w; n > 0; --n, ++px) {
      const Uint32 p = *px;
      *px = (p & 0xFF000000u) | (Uint32{top[(p >> 16) & 0xFF]} << 16) | lows[p & 0xFFFF];
    }
  }
}

// Past this many pixels a fill makes the paired table.
constexpr int kPairedMinPixels = 1 << 17;

const FillTable* TableFor(Display::Impl& d, SDL_Color c) {
  const std::uint32_t key = (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) |
                            (std::uint32_t{c.b} << 8) | c.a;
  if (auto it = d.fillTables.find(key); it != d.fillTables.end()) return &it->second;
  if (!Strip(d)) return nullptr;
  SDL_SetRenderDrawColor(d.fillProbeRenderer, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(d.fillProbeRenderer, nullptr);
  SDL_RenderFlush(d.fillProbeRenderer);
  if (d.fillTables.size() >= kMaxTables) d.fillTables.clear();
  return &d.fillTables.emplace(key, ReadStrip(d)).first->second;
}

// Whole numbers far past any screen (a broken layout) are left to the renderer.
bool Sane(const SDL_Rect& r) {
  constexpr int kFar = 1 << 24;
  return std::abs(r.x) < kFar && std::abs(r.y) < kFar && r.w < kFar && r.h < kFar;
}

// The renderer's clip on the target; false when it holds nothing.
bool RendererClip(const Display::Impl& d, SDL_Rect& clip) {
  clip = {0, 0, d.target->w, d.target->h};
  if (!SDL_RenderIsClipEnabled(d.renderer)) return true;
  SDL_Rect set;
  SDL_RenderGetClipRect(d.renderer, &set);
  return SDL_IntersectRect(&set, &clip, &clip);
}

void Prepare(SDL_Surface* surface, const BlitSettings& s) {
  SDL_SetSurfaceColorMod(surface, s.tint.r, s.tint.g, s.tint.b);
  SDL_SetSurfaceAlphaMod(surface, s.tint.a);
  SDL_SetSurfaceBlendMode(surface, s.blend);
}

// The table over `to` under the renderer's clip, after what the renderer has queued.
void Apply(Display::Impl& d, const SDL_Rect& to, const FillTable& table) {
  SDL_Rect clip;
  if (!RendererClip(d, clip)) return;
  SDL_Rect whole;
  if (!SDL_IntersectRect(&to, &clip, &whole)) return;
  SDL_RenderFlush(d.renderer);  // what was drawn before lies beneath
  // Only what is not hidden under the UI's panels; a fill the same whatever lies beneath
  // covers what it fills.
  if (table.constant) d.occlusion.Copied(whole);
  std::vector<SDL_Rect> shown;
  d.occlusion.Shown(whole, shown);
  const FillTable copy = table;  // one that the stores cannot alias
  // The target's clip is whatever the renderer last drew under, not the clip now: the areas
  // are cut already.
  SDL_Rect kept;
  SDL_GetClipRect(d.target, &kept);
  SDL_SetClipRect(d.target, nullptr);
  for (const SDL_Rect& area : shown) {
    if (table.constant)
      SDL_FillRect(d.target, &area, SDL_MapRGB(d.target->format, table.r[0], table.g[0], table.b[0]));
    else if (area.w * area.h >= kPairedMinPixels)
      FillRowsPaired(d.target, area, copy, d.target->format->Rshift == 16);
    else if (d.target->format->Rshift == 16)
      FillRows<16, 8, 0>(d.target, area, copy);
    else
      FillRows<0, 8, 16>(d.target, area, copy);
  }
  SDL_SetClipRect(d.target, &kept);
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
  const FillTable* t = TableFor(d, color);
  if (!t) return false;
  Apply(d, to, *t);
  return true;
}

bool BlitOntoTarget(Display& display, SDL_Surface* from, const SDL_Rect& source, const SDL_Rect& to,
                    const BlitSettings& settings) {
  Display::Impl& d = display.Internals();
  if (!d.target || !d.renderer || !from) return false;
  SDL_Rect clip;
  if (!RendererClip(d, clip)) return true;
  SDL_RenderFlush(d.renderer);  // what was drawn before lies beneath
  Prepare(from, settings);
  // The renderer sets the target's clip again on the first draw of each run of its queue.
  SDL_Rect kept;
  SDL_GetClipRect(d.target, &kept);
  SDL_SetClipRect(d.target, &clip);
  SDL_Rect part = source, at = to;
  SDL_BlitSurface(from, &part, d.target, &at);
  SDL_SetClipRect(d.target, &kept);
  return true;
}

bool UniformFill(Display& display, std::uint32_t format, SDL_Color tint, std::uint32_t pixel,
                 SDL_BlendMode blend, const SDL_Rect& to) {
  Display::Impl& d = display.Internals();
  if (!d.target || !d.renderer || !EightBitChannels(d.target->format) || !Sane(to) ||
      SDL_BYTESPERPIXEL(format) != 4)
    return false;
  const UniformKey key{pixel, format,
                       (std::uint32_t{tint.r} << 24) | (std::uint32_t{tint.g} << 16) |
                           (std::uint32_t{tint.b} << 8) | tint.a,
                       static_cast<int>(blend)};
  auto it = d.uniformTables.find(key);
  if (it == d.uniformTables.end()) {
    if (!Strip(d)) return false;
    if (d.uniformProbe && d.uniformProbe->format->format != format) {
      SDL_FreeSurface(d.uniformProbe);
      d.uniformProbe = nullptr;
    }
    if (!d.uniformProbe) d.uniformProbe = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, format);
    if (!d.uniformProbe) return false;
    auto* px = static_cast<Uint32*>(d.uniformProbe->pixels);
    std::fill(px, px + 256, pixel);
    // The blit the renderer makes of a picture's region onto the target, with its settings.
    Prepare(d.uniformProbe, {tint, blend});
    if (SDL_BlitSurface(d.uniformProbe, nullptr, d.fillProbe, nullptr) != 0) return false;
    if (d.uniformTables.size() >= kMaxTables) d.uniformTables.clear();
    it = d.uniformTables.emplace(key, ReadStrip(d)).first;
  }
  Apply(d, to, it->second);
  return true;
}

namespace {
// Tints of text remembered per display (about 200 KB each).
constexpr std::size_t kMaxGlyphTables = 16;

const GlyphTable* GlyphTableFor(Display::Impl& d, SDL_Texture* texture) {
  Uint32 format = 0;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 ||
      SDL_BYTESPERPIXEL(format) != 4)
    return nullptr;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  const std::uint32_t key = (std::uint32_t{r} << 24) | (std::uint32_t{g} << 16) | (std::uint32_t{b} << 8) | a;
  if (auto it = d.glyphTables.find(key); it != d.glyphTables.end()) return it->second.get();
  auto [asked, fresh] = d.glyphAskedOnce.try_emplace(key, d.frame);
  if (fresh || asked->second == d.frame) return nullptr;
  d.glyphAskedOnce.erase(asked);
  // Every alpha over every value: a white pixel of alpha `row` over a row of all values,
  // blended by SDL with the texture's own settings.
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, format);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, d.target->format->format);
  auto table = std::make_unique<GlyphTable>();
  bool ok = src && dst;
  if (ok) {
    Uint32 values[256];
    for (int v = 0; v < 256; ++v)
      values[v] = SDL_MapRGB(dst->format, static_cast<Uint8>(v), static_cast<Uint8>(v), static_cast<Uint8>(v));
    for (int row = 0; row < 256; ++row) {
      auto* s = reinterpret_cast<Uint32*>(static_cast<Uint8*>(src->pixels) + row * src->pitch);
      auto* t = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + row * dst->pitch);
      std::fill(s, s + 256, SDL_MapRGBA(src->format, 255, 255, 255, static_cast<Uint8>(row)));
      std::copy(values, values + 256, t);
    }
    SDL_SetSurfaceColorMod(src, r, g, b);
    SDL_SetSurfaceAlphaMod(src, a);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    ok = SDL_BlitSurface(src, nullptr, dst, nullptr) == 0;
  }
  if (ok) {
    table->clearKeeps = true;
    const int rs = dst->format->Rshift, gs = dst->format->Gshift, bs = dst->format->Bshift;
    for (int row = 0; row < 256; ++row) {
      const auto* t = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(dst->pixels) + row * dst->pitch);
      for (int v = 0; v < 256; ++v) {
        table->r[row][v] = static_cast<std::uint8_t>(t[v] >> rs);
        table->g[row][v] = static_cast<std::uint8_t>(t[v] >> gs);
        table->b[row][v] = static_cast<std::uint8_t>(t[v] >> bs);
      }
    }
    for (int v = 0; v < 256; ++v)
      if (table->r[0][v] != v || table->g[0][v] != v || table->b[0][v] != v) table->clearKeeps = false;
  }
  if (src) SDL_FreeSurface(src);
  if (dst) SDL_FreeSurface(dst);
  if (!ok) return nullptr;
  if (d.glyphTables.size() >= kMaxGlyphTables) d.glyphTables.clear();
  return d.glyphTables.emplace(key, std::move(table)).first->second.get();
}

template <int rs, int gs, int bs>
void GlyphRows(SDL_Surface* target, const SDL_Rect& area, const GlyphTable& t,
               const std::uint8_t* alpha, int width, int x, int y) {
  constexpr Uint32 keep = ~((0xFFu << rs) | (0xFFu << gs) | (0xFFu << bs));
  Uint8* pixels = static_cast<Uint8*>(target->pixels);
  for (int row = area.y; row < area.y + area.h; ++row) {
    Uint32* px = reinterpret_cast<Uint32*>(pixels + row * target->pitch) + area.x;
    const std::uint8_t* a = alpha + static_cast<std::size_t>(row - y) * width + (area.x - x);
    for (int n = area.w; n > 0; --n, ++px, ++a) {
      if (*a == 0 && t.clearKeeps) continue;
      const Uint32 p = *px;
      *px = (p & keep) | (Uint32{t.r[*a][(p >> rs) & 0xFF]} << rs) |
            (Uint32{t.g[*a][(p >> gs) & 0xFF]} << gs) | (Uint32{t.b[*a][(p >> bs) & 0xFF]} << bs);
    }
  }
}
}  // namespace

bool DrawGlyphs(Display& display, SDL_Texture* texture, const std::uint8_t* alpha, int width,
                int height, int x, int y) {
  Display::Impl& d = display.Internals();
  const SDL_Rect to{x, y, width, height};
  if (!d.target || !d.renderer || !EightBitChannels(d.target->format) || !Sane(to)) return false;
  SDL_Rect clip{0, 0, d.target->w, d.target->h};
  if (SDL_RenderIsClipEnabled(d.renderer)) {
    SDL_Rect set;
    SDL_RenderGetClipRect(d.renderer, &set);
    if (!SDL_IntersectRect(&set, &clip, &clip)) return true;
  }
  SDL_Rect area;
  if (!SDL_IntersectRect(&to, &clip, &area)) return true;
  const GlyphTable* t = GlyphTableFor(d, texture);
  if (!t) return false;
  SDL_RenderFlush(d.renderer);  // what was drawn before lies beneath
  if (d.target->format->Rshift == 16)
    GlyphRows<16, 8, 0>(d.target, area, *t, alpha, width, x, y);
  else
    GlyphRows<0, 8, 16>(d.target, area, *t, alpha, width, x, y);
  return true;
}

}  // namespace engine::render_detail
