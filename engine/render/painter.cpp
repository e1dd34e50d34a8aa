#include "engine/render/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/display_internal.h"
#include "engine/render/font.h"
#include "engine/render/picture.h"
#include "engine/render/sdl_libraries.h"

namespace engine {

namespace {
std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return Rect{x0, y0, 0, 0};
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

// SDL's software renderer scales a picture that reaches past the target through a temporary as
// big as the whole destination: one scaled far past the screen (a canvas under an absurd
// reference resolution) would ask for gigabytes. Such a picture is drawn as the part that
// shows, in at most three pieces a side: the source pixels wholly inside at their place, and
// the one cut by each edge stretched over what shows of it (a single source pixel is one
// colour across, so this is exact).
constexpr double kMaxScaledPixels = 4096.0 * 4096.0;

struct Span {
  int from = 0, size = 0;  // source pixels
  float at = 0, length = 0;
};

// The pieces of one side, in target order; none when nothing shows.
std::vector<Span> ShownSpans(int from, int size, double at, double length, bool flip,
                             double limit) {
  std::vector<Span> out;
  if (size <= 0 || !(length > 0)) return out;
  const double scale = length / size;
  const double v0 = std::max(at, 0.0), v1 = std::min(at + length, limit);
  if (!(v1 > v0)) return out;
  const int i0 = std::clamp(static_cast<int>(std::floor((v0 - at) / scale)), 0, size - 1);
  const int i1 = std::clamp(static_cast<int>(std::ceil((v1 - at) / scale)) - 1, i0, size - 1);
  // Pixels j0..j1 in target order, from edge e0 to e1.
  auto piece = [&](int j0, int j1, double e0, double e1) {
    if (j1 < j0 || !(e1 > e0)) return;
    const int first = flip ? size - 1 - j1 : j0;
    out.push_back({from + first, j1 - j0 + 1, static_cast<float>(e0), static_cast<float>(e1 - e0)});
  };
  if (i0 == i1) {
    piece(i0, i0, v0, v1);
  } else {
    piece(i0, i0, v0, at + (i0 + 1) * scale);
    piece(i0 + 1, i1 - 1, at + (i0 + 1) * scale, at + i1 * scale);
    piece(i1, i1, at + i1 * scale, v1);
  }
  return out;
}

SDL_Vertex ToSdl(const Vertex2D& v) {
  SDL_Vertex out;
  out.position = {v.position.x, v.position.y};
  out.color = render_detail::ToSdl(v.color);
  out.tex_coord = {v.uv.x, v.uv.y};
  return out;
}

void Tint(SDL_Texture* tex, Color tint) {
  SDL_Color c = render_detail::ToSdl(tint);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
}

// Below this many pixels a picture goes to the renderer in one piece: handing it over in
// parts would cost more than the blending it saves.
constexpr int kCoverMinPixels = 64 * 64;

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// What SDL makes of a scaled copy of `src` (within the picture, `bounds`) to `to` under the
// target's clip `clip`: the part of the source that shows, and the part of the clip it is
// scaled over, by SDL's own sums (in doubles, rounded). False when nothing shows.
bool CutByClip(const SDL_Rect& src, const SDL_Rect& to, const SDL_Rect& clip, const SDL_Rect& bounds,
               SDL_Rect& part, SDL_Rect& at) {
  double sx0 = src.x, sy0 = src.y, sx1 = sx0 + src.w, sy1 = sy0 + src.h;
  double dx0 = to.x - clip.x, dy0 = to.y - clip.y, dx1 = dx0 + to.w, dy1 = dy0 + to.h;
  // One side: the source span s0..s1 scaled over d0..d1 (clip-relative), cut to 0..limit.
  const auto cut = [](double& s0, double& s1, double& d0, double& d1, double limit, double scale) {
    if (d0 < 0) {
      s0 -= d0 / scale;
      d0 = 0;
    }
    if (d1 > limit) {
      s1 -= (d1 - limit) / scale;
      d1 = limit;
    }
  };
  cut(sx0, sx1, dx0, dx1, clip.w, static_cast<double>(to.w) / src.w);
  cut(sy0, sy1, dy0, dy1, clip.h, static_cast<double>(to.h) / src.h);
  dx0 += clip.x, dx1 += clip.x, dy0 += clip.y, dy1 += clip.y;
  const auto whole = [](double v) { return static_cast<int>(std::round(v)); };
  SDL_Rect from{whole(sx0), whole(sy0), whole(sx1 - sx0), whole(sy1 - sy0)};
  SDL_Rect onto{whole(dx0), whole(dy0), whole(dx1 - dx0), whole(dy1 - dy0)};
  if (!SDL_IntersectRect(&bounds, &from, &part)) part = {0, 0, 0, 0};
  if (!SDL_IntersectRect(&clip, &onto, &at)) at = {0, 0, 0, 0};
  return at.w > 0 && at.h > 0 && part.w > 0 && part.h > 0;
}

// The picture's region `part` scaled to width x height for one draw alone (as the renderer
// scales into a picture of the destination's size), and its `window` blitted at (x, y). False
// when it cannot be scaled.
bool BlitScaledOnce(Display& display, const Picture& picture, const SDL_Rect& part, int width,
                    int height, const SDL_Rect& window, int x, int y, SDL_Color tint, SDL_BlendMode blend) {
  SDL_Surface* once = render_detail::ScaleRegion(picture, part, width, height);
  if (!once) return false;
  render_detail::DrawPart(display, {once, nullptr, tint}, window, x, y, blend);
  SDL_FreeSurface(once);
  return true;
}

// A picture drawn upright on a software renderer, by a shortcut that gives the very pixels
// the renderer gives: drawn at its size, by its coverage; scaled, from the picture kept at
// that size. On the offscreen target `from` is the picture's own surface, blitted onto it as
// the renderer blits a texture's. False when no shortcut applies (the caller draws it the
// usual way).
bool DrawByShortcut(Display& display, const Picture& picture, const render_detail::DrawSource& from,
                    const SDL_Rect& src, const SDL_FRect& dst) {
  Display::Impl& impl = display.Internals();
  SDL_Renderer* r = impl.renderer;
  // The renderer's own whole pixels: each of the four numbers cut towards zero. Numbers far
  // past any screen (a broken layout) are left to the renderer.
  constexpr float kFar = 1 << 24;
  for (float v : {dst.x, dst.y, dst.w, dst.h})
    if (!(std::fabs(v) < kFar)) return false;
  const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                    static_cast<int>(dst.h)};
  if (to.w <= 0 || to.h <= 0 || src.w <= 0 || src.h <= 0) return false;
  if (!Inside(src, {0, 0, picture.Width(), picture.Height()})) return false;
  SDL_Rect target{0, 0, 0, 0};
  SDL_GetRendererOutputSize(r, &target.w, &target.h);
  SDL_Rect clip = target;
  if (SDL_RenderIsClipEnabled(r)) SDL_RenderGetClipRect(r, &clip);
  if (!SDL_HasIntersection(&to, &clip)) return true;  // nothing of it shows
  const bool copy = impl.copyOpaque && from.tint.a == 255;
  // Blended, or copied when what is drawn is opaque throughout: as the usual way draws it.
  const auto blendFor = [&](bool opaque) { return copy && opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; };
  const int pixels = to.w * to.h;
  if (src.w == to.w && src.h == to.h) {
    if (pixels >= kCoverMinPixels) {
      render_detail::DrawCovered(display, from, picture.Cover(), src, to.x, to.y, copy);
      return true;
    }
    // A small picture goes to the renderer whole, from a texture of its own (a few kilobytes):
    // on a scene's first frames that draws its many small pictures faster than blitting each
    // from its own pixels. A sliver of a large one is blitted: its texture would hold all of it.
    if (!from.surface || picture.Width() * picture.Height() <= kCoverMinPixels) return false;
    // The renderer's own draws are not counted on to cover anything.
    if (!impl.occlusion.Dry())
      render_detail::DrawPart(display, from, src, to.x, to.y,
                              blendFor(picture.IsOpaque(src.x, src.y, src.w, src.h)));
    return true;
  }
  // A region of one pixel throughout (a flat panel's middle) scales to that pixel at any size
  // and however the clip cuts it: a fill of that pixel, with nothing scaled at all.
  if (const auto pixel = render_detail::UniformRegion(display, picture, src)) {
    static SDL_PixelFormat* const rgba = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
    if (rgba) {
      Uint8 pr, pg, pb, pa;
      SDL_GetRGBA(*pixel, rgba, &pr, &pg, &pb, &pa);
      if (pa == 0) return true;  // blending clear pixels leaves the target as it was
      const bool whole = copy && pa == 255;
      if (impl.occlusion.Dry()) {
        SDL_Rect shown;
        if (whole && impl.target && SDL_IntersectRect(&to, &clip, &shown)) impl.occlusion.Copied(shown);
        return true;
      }
      if (render_detail::UniformFill(display, SDL_PIXELFORMAT_RGBA32, from.tint, *pixel,
                                     whole ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, to))
        return true;
    }
  }
  // Scaling, the renderer scales into the clip when the destination lies within the target,
  // and the whole destination otherwise. A picture kept scaled is the same in the second case,
  // and in the first when the clip cuts nothing of it.
  const bool past = !Inside(to, target);
  if (!past && !Inside(to, clip)) {
    // Cut by the clip: on the offscreen target, what shows of it scaled for this draw alone,
    // as the renderer cuts and scales it.
    if (!from.surface || impl.occlusion.Dry()) return false;
    SDL_Rect shown;
    if (!SDL_IntersectRect(&clip, &target, &shown)) return true;
    SDL_Rect part, at;
    if (!CutByClip(src, to, shown, {0, 0, picture.Width(), picture.Height()}, part, at)) return true;
    return BlitScaledOnce(display, picture, part, at.w, at.h, {0, 0, at.w, at.h}, at.x, at.y, from.tint,
                          blendFor(picture.IsOpaque(src.x, src.y, src.w, src.h)));
  }
  // Scaled far past the screen (too large to keep whole), only what lies on the screen is kept:
  // the renderer scales it whole, so those pixels are the same.
  SDL_Rect window{0, 0, to.w, to.h};
  const bool cut = past && static_cast<std::size_t>(pixels) > kScaledBudgetPixels / 2;
  if (cut) {
    SDL_Rect on;
    if (!SDL_IntersectRect(&to, &target, &on)) return true;
    window = {on.x - to.x, on.y - to.y, on.w, on.h};
  }
  // Dry, a size not kept yet is not asked for (the real draw asks).
  const SDL_Rect* part = cut ? &window : nullptr;
  const ScaledPicture* scaled = impl.occlusion.Dry()
                                    ? render_detail::KeptScaled(display, picture, src, to.w, to.h, part)
                                    : render_detail::ScaledFor(display, picture, src, to.w, to.h, part);
  if (!scaled) {
    // Not kept (yet): on the offscreen target, scaled once for this draw, as the renderer
    // scales it into a picture of the destination's size before blitting that.
    // Scaled whole, what of it lies on the target is blitted from there.
    if (!from.surface || impl.occlusion.Dry()) return false;
    return BlitScaledOnce(display, picture, src, to.w, to.h, window, to.x + window.x, to.y + window.y,
                          from.tint, blendFor(picture.IsOpaque(src.x, src.y, src.w, src.h)));
  }
  const render_detail::DrawSource kept{scaled->surface, scaled->texture, from.tint};
  if (kept.texture) {
    SDL_SetTextureColorMod(kept.texture, from.tint.r, from.tint.g, from.tint.b);
    SDL_SetTextureAlphaMod(kept.texture, from.tint.a);
  }
  const SDL_Rect whole{0, 0, window.w, window.h};
  if (pixels >= kCoverMinPixels) {
    render_detail::DrawCovered(display, kept, scaled->cover, whole, to.x + window.x, to.y + window.y, copy);
    return true;
  }
  const auto& c = scaled->cover;
  const bool opaque = c.size() == 1 && c[0].opaque && c[0].w == to.w && c[0].h == to.h;
  if (impl.occlusion.Dry()) return true;
  render_detail::DrawPart(display, kept, whole, to.x, to.y, blendFor(opaque));
  return true;
}
}  // namespace

namespace render_detail {
const TextTexture* TextFor(Display& display, const Font& font, std::string_view utf8) {
  auto& impl = display.Internals();
  if (!impl.renderer || utf8.empty()) return nullptr;
  std::string key = std::to_string(font.Id());
  key += '\x1f';
  key += utf8;
  auto it = impl.textTextures.find(key);
  if (it == impl.textTextures.end()) {
    std::string text(utf8);
    // A text many screens large (a label scaled by an absurd canvas) is not drawn: its picture
    // alone would take gigabytes and minutes to make.
    int w = 0, h = 0;
    if (Fonts()->SizeUTF8(font.Handle(), text.c_str(), &w, &h) != 0 ||
        static_cast<double>(w) * h > kMaxScaledPixels)
      return nullptr;
    SDL_Surface* s = Fonts()->RenderUTF8_Blended(font.Handle(), text.c_str(),
                                                   SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    TextTexture t;
    t.texture = SDL_CreateTextureFromSurface(impl.renderer, s);
    t.width = s->w;
    t.height = s->h;
    if (impl.software) t.cover = CoverOf(s);
    if (impl.target && s->format->BytesPerPixel == 4) {
      // White throughout (as the text is made), its glyphs are their alpha alone.
      bool white = true;
      t.alpha.resize(static_cast<std::size_t>(s->w) * s->h);
      const SDL_PixelFormat* f = s->format;
      // Channels of eight bits are read by their masks, as SDL_GetRGBA reads them.
      const bool whole = f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 && f->Aloss == 0 && f->Amask;
      const Uint32 rgb = f->Rmask | f->Gmask | f->Bmask;
      for (int y = 0; white && y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        std::uint8_t* out = &t.alpha[static_cast<std::size_t>(y) * s->w];
        for (int x = 0; x < s->w; ++x) {
          Uint8 a;
          bool lit;
          if (whole) {
            a = static_cast<Uint8>((row[x] & f->Amask) >> f->Ashift);
            lit = (row[x] & rgb) == rgb;
          } else {
            Uint8 r, g, b;
            SDL_GetRGBA(row[x], f, &r, &g, &b, &a);
            lit = (r & g & b) == 255;
          }
          if (!lit && a != 0) {
            white = false;
            break;
          }
          out[x] = a;
        }
      }
      if (!white) std::vector<std::uint8_t>().swap(t.alpha);
    }
    SDL_FreeSurface(s);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    it = impl.textTextures.emplace(std::move(key), t).first;
  }
  it->second.lastUsedFrame = impl.frame;
  return &it->second;
}
}  // namespace render_detail

void Painter::StartPass(bool world) { _display.Internals().occlusion.StartPass(world); }

bool Painter::Dry() const { return _display.Internals().occlusion.Dry(); }

bool Painter::LeftOut(float x0, float y0, float x1, float y1) {
  render_detail::Occlusion& o = _display.Internals().occlusion;
  if (!o.Hiding()) return false;
  constexpr float kFar = 1 << 24;
  for (float v : {x0, y0, x1, y1})
    if (!(std::fabs(v) < kFar)) return false;
  // A pixel more on every side: the renderer's rounding never reaches past it.
  const int l = static_cast<int>(std::floor(std::min(x0, x1))) - 1;
  const int t = static_cast<int>(std::floor(std::min(y0, y1))) - 1;
  const int r = static_cast<int>(std::ceil(std::max(x0, x1))) + 1;
  const int b = static_cast<int>(std::ceil(std::max(y0, y1))) + 1;
  return o.LeavesOut({l, t, r - l, b - t});
}

int Painter::Width() const { return _display.Width(); }
int Painter::Height() const { return _display.Height(); }

void Painter::FillRect(const Rect& rect, Color color) {
  _display.Internals().occlusion.NextDraw();
  SDL_Renderer* r = _display.Renderer();
  if (!r || color.a <= 0 || rect.width <= 0 || rect.height <= 0 || ClipIsEmpty()) return;
  if (Dry() || LeftOut(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height)) return;
  SDL_Color c = render_detail::ToSdl(color);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_FRect fr{rect.x, rect.y, rect.width, rect.height};
  const bool copy = c.a == 255 && _display.Internals().copyOpaque;
  if (!copy && _display.Internals().keepScaled && render_detail::BlendFill(_display, fr, c)) return;
  if (copy) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(r, &fr);
  if (copy) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);  // lines and shapes blend
}

void Painter::OutlineRect(const Rect& rect, Color color, float width) {
  if (width <= 0) return;
  float w = std::min({width, rect.width / 2, rect.height / 2});
  FillRect({rect.x, rect.y, rect.width, w}, color);
  FillRect({rect.x, rect.y + rect.height - w, rect.width, w}, color);
  FillRect({rect.x, rect.y + w, w, rect.height - 2 * w}, color);
  FillRect({rect.x + rect.width - w, rect.y + w, w, rect.height - 2 * w}, color);
}

void Painter::DrawPicture(const Picture& picture, const Rect& dest, const DrawOptions& options) {
  _display.Internals().occlusion.NextDraw();
  SDL_Renderer* r = _display.Renderer();
  if (!r || options.tint.a <= 0 || dest.width == 0 || dest.height == 0 || ClipIsEmpty()) return;
  // Dry, a picture a worker is still decoding is taken to cover nothing rather than waited
  // for: the rest of the dry run (laying out text, other pictures) goes on meanwhile, and the
  // draw itself waits for what is left of the decoding. Covering less only leaves less out.
  if (Dry() && picture.BeingDecoded()) return;
  // On the offscreen target upright pictures are drawn from their own pixels; a texture is made
  // on first need, for what only the renderer draws.
  const bool fromSurface = render_detail::DrawsFromSurfaces(_display.Internals());
  if (fromSurface ? !picture.Surface() : !picture.TextureFor(_display)) return;
  const auto texture = [&]() -> SDL_Texture* {
    SDL_Texture* tex = picture.TextureFor(_display);
    if (tex) Tint(tex, options.tint);
    return tex;
  };
  SDL_Rect src{0, 0, picture.Width(), picture.Height()};
  if (options.source)
    src = {static_cast<int>(std::lround(options.source->x)),
           static_cast<int>(std::lround(options.source->y)),
           static_cast<int>(std::lround(options.source->width)),
           static_cast<int>(std::lround(options.source->height))};
  SDL_FRect dst{dest.x, dest.y, dest.width, dest.height};
  int flip = SDL_FLIP_NONE;
  if (options.flipX) flip |= SDL_FLIP_HORIZONTAL;
  if (options.flipY) flip |= SDL_FLIP_VERTICAL;
  // Negative sizes mirror the picture instead of drawing nothing.
  if (dst.w < 0) {
    dst.x += dst.w;
    dst.w = -dst.w;
    flip ^= SDL_FLIP_HORIZONTAL;
  }
  if (dst.h < 0) {
    dst.y += dst.h;
    dst.h = -dst.h;
    flip ^= SDL_FLIP_VERTICAL;
  }
  // A place or size within a thousandth of a pixel of a whole one is that whole one. The
  // renderer cuts each of the four numbers towards zero, so float noise in a layout (1050.9999
  // for 1051) would cost a whole pixel: a picture meant texel for pixel would be scaled by one,
  // a blur, and drawn a pixel off.
  for (float* v : {&dst.x, &dst.y, &dst.w, &dst.h})
    if (const float whole = std::round(*v); std::fabs(*v - whole) < 1e-3f) *v = whole;
  if (options.angleDegrees == 0) {
    if (LeftOut(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)) return;
  } else if (_display.Internals().occlusion.Hiding()) {
    // Turned about its centre of rotation: within the circle through its farthest corner.
    const float cx = dst.x + dst.w * options.rotationCenter.x, cy = dst.y + dst.h * options.rotationCenter.y;
    const float rx = std::max(std::fabs(cx - dst.x), std::fabs(dst.x + dst.w - cx));
    const float ry = std::max(std::fabs(cy - dst.y), std::fabs(dst.y + dst.h - cy));
    const float radius = std::hypot(rx, ry);
    if (LeftOut(cx - radius, cy - radius, cx + radius, cy + radius)) return;
  }
  if (static_cast<double>(dst.w) * dst.h > kMaxScaledPixels) {
    if (options.angleDegrees != 0 || Dry()) return;  // turned that large, it is no picture to see
    const auto xs = ShownSpans(src.x, src.w, dst.x, dst.w, (flip & SDL_FLIP_HORIZONTAL) != 0, Width());
    const auto ys = ShownSpans(src.y, src.h, dst.y, dst.h, (flip & SDL_FLIP_VERTICAL) != 0, Height());
    SDL_Texture* tex = texture();
    if (!tex) return;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    for (const Span& y : ys)
      for (const Span& x : xs) {
        const SDL_Rect part{x.from, y.from, x.size, y.size};
        const SDL_FRect to{x.at, y.at, x.length, y.length};
        if (flip == SDL_FLIP_NONE)
          SDL_RenderCopyF(r, tex, &part, &to);
        else
          SDL_RenderCopyExF(r, tex, &part, &to, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
      }
    return;
  }
  const Display::Impl& impl = _display.Internals();
  if (impl.software && impl.keepScaled && options.angleDegrees == 0 && flip == SDL_FLIP_NONE) {
    render_detail::DrawSource from{fromSurface ? picture.Surface() : nullptr, nullptr,
                                   render_detail::ToSdl(options.tint)};
    if (!from.surface) from.texture = texture();
    if ((from.surface || from.texture) && DrawByShortcut(_display, picture, from, src, dst)) return;
  }
  if (Dry()) return;  // the renderer's own draws are not counted on to cover anything
  SDL_Texture* tex = texture();
  if (!tex) return;
  // A turned picture leaves uncovered corners in the rect it is drawn through, which a copy
  // would not leave as they were.
  const bool copy = options.angleDegrees == 0 && _display.Internals().copyOpaque &&
                    render_detail::ToSdl(options.tint).a == 255 &&
                    picture.IsOpaque(src.x, src.y, src.w, src.h);
  SDL_SetTextureBlendMode(tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (options.angleDegrees == 0 && flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(r, tex, &src, &dst);
    return;
  }
  SDL_FPoint center{dst.w * options.rotationCenter.x, dst.h * options.rotationCenter.y};
  SDL_RenderCopyExF(r, tex, &src, &dst, options.angleDegrees, &center,
                    static_cast<SDL_RendererFlip>(flip));
}

void Painter::DrawSliced(const Picture& picture, const Rect& dest, Color tint, float borderScale) {
  if (!picture.HasBorder()) {
    DrawOptions options;
    options.tint = tint;
    DrawPicture(picture, dest, options);
    return;
  }
  const float* b = picture.Border();  // left, bottom, right, top (in picture pixels)
  float pw = static_cast<float>(picture.Width()), ph = static_cast<float>(picture.Height());
  float left = b[0], right = b[2], top = b[3], bottom = b[1];
  float k = borderScale > 0 ? borderScale : 1;
  // A rect smaller than the borders shrinks them in proportion.
  float sx = (left + right) * k > dest.width && left + right > 0 ? dest.width / ((left + right) * k) : 1;
  float sy = (top + bottom) * k > dest.height && top + bottom > 0 ? dest.height / ((top + bottom) * k) : 1;
  float dl = left * k * sx, dr = right * k * sx, dt = top * k * sy, db = bottom * k * sy;
  float srcX[4] = {0, left, pw - right, pw};
  float srcY[4] = {0, top, ph - bottom, ph};
  // Whole pixels, so that neighbouring slices meet without a seam.
  auto snap = [](float v) { return std::round(v); };
  float dstX[4] = {snap(dest.x), snap(dest.x + dl), snap(dest.x + dest.width - dr),
                   snap(dest.x + dest.width)};
  float dstY[4] = {snap(dest.y), snap(dest.y + dt), snap(dest.y + dest.height - db),
                   snap(dest.y + dest.height)};
  for (int iy = 0; iy < 3; ++iy)
    for (int ix = 0; ix < 3; ++ix) {
      Rect s{srcX[ix], srcY[iy], srcX[ix + 1] - srcX[ix], srcY[iy + 1] - srcY[iy]};
      Rect d{dstX[ix], dstY[iy], dstX[ix + 1] - dstX[ix], dstY[iy + 1] - dstY[iy]};
      if (s.width <= 0 || s.height <= 0 || d.width <= 0 || d.height <= 0) continue;
      DrawOptions options;
      options.tint = tint;
      options.source = s;
      DrawPicture(picture, d, options);
    }
}

void Painter::DrawTriangles(const Picture* picture, const std::vector<Vertex2D>& vertices,
                            const std::vector<int>& indices) {
  _display.Internals().occlusion.NextDraw();
  SDL_Renderer* r = _display.Renderer();
  if (!r || vertices.empty() || ClipIsEmpty() || Dry()) return;
  SDL_Texture* tex = picture ? picture->TextureFor(_display) : nullptr;
  if (tex) {
    Tint(tex, Color::White());
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  }
  // SDL's software rasterizer works in ints: a vertex far past any screen, or a place that is
  // not a number (a broken scene's scale or turn), sends it outside its buffers, so such a
  // mesh is not drawn.
  constexpr float kFar = 1 << 16;
  const auto near = [](float v) { return std::isfinite(v) && std::fabs(v) <= kFar; };
  for (const auto& v : vertices)
    if (!near(v.position.x) || !near(v.position.y)) return;
  if (_display.Internals().occlusion.Hiding()) {
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const auto& v : vertices) {
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    if (LeftOut(x0, y0, x1, y1)) return;
  }
  std::vector<SDL_Vertex> sdl;
  sdl.reserve(vertices.size());
  for (const auto& v : vertices) sdl.push_back(ToSdl(v));
  for (int i : indices)
    if (i < 0 || i >= static_cast<int>(sdl.size())) return;
  SDL_RenderGeometry(r, tex, sdl.data(), static_cast<int>(sdl.size()),
                     indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void Painter::DrawLine(Vec2 from, Vec2 to, float width, Color color) {
  DrawPolyline({from, to}, width, color);
}

void Painter::DrawPolyline(const std::vector<Vec2>& points, float width, Color color,
                           const std::vector<float>& widths, bool closed) {
  const std::size_t n = points.size();
  if (n < 2 || color.a <= 0) return;
  auto widthAt = [&](std::size_t i) { return i < widths.size() ? widths[i] : width; };
  auto normalOf = [](Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len = d.Length();
    return len > 1e-6f ? Vec2{-d.y / len, d.x / len} : Vec2{0, 0};
  };
  // One offset per point: the mitred normal of its two segments, limited so sharp turns
  // do not throw spikes.
  std::vector<Vec2> offset(n);
  for (std::size_t i = 0; i < n; ++i) {
    bool hasPrev = i > 0 || closed;
    bool hasNext = i + 1 < n || closed;
    Vec2 nPrev = hasPrev ? normalOf(points[(i + n - 1) % n], points[i]) : Vec2{};
    Vec2 nNext = hasNext ? normalOf(points[i], points[(i + 1) % n]) : Vec2{};
    Vec2 m = !hasPrev ? nNext : (!hasNext ? nPrev : nPrev + nNext);
    float len = m.Length();
    float half = widthAt(i) / 2;
    if (len < 1e-6f) {
      offset[i] = nNext * half;
      continue;
    }
    m = m / len;
    float cosHalf = hasPrev && hasNext ? m.Dot(nNext) : 1.0f;
    float scale = cosHalf > 0.25f ? 1.0f / cosHalf : 4.0f;
    offset[i] = m * (half * scale);
  }
  std::vector<Vertex2D> verts;
  std::vector<int> idx;
  std::size_t segments = closed ? n : n - 1;
  for (std::size_t s = 0; s < segments; ++s) {
    std::size_t a = s, b = (s + 1) % n;
    int base = static_cast<int>(verts.size());
    verts.push_back({points[a] + offset[a], color, {}});
    verts.push_back({points[a] - offset[a], color, {}});
    verts.push_back({points[b] + offset[b], color, {}});
    verts.push_back({points[b] - offset[b], color, {}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
  }
  DrawTriangles(nullptr, verts, idx);
}

int Painter::DrawText(const Font& font, std::string_view utf8, Vec2 topLeft, Color color) {
  _display.Internals().occlusion.NextDraw();
  const TextTexture* t = render_detail::TextFor(_display, font, utf8);
  if (!t) return 0;
  if (color.a > 0 && !ClipIsEmpty() && !Dry() &&
      !LeftOut(topLeft.x, topLeft.y, topLeft.x + static_cast<float>(t->width),
               topLeft.y + static_cast<float>(t->height))) {
    Tint(t->texture, color);
    const Display::Impl& impl = _display.Internals();
    // Whole pixels; a place far past any screen (a broken layout) is left to the renderer.
    constexpr float kFar = 1 << 24;
    const bool sane = std::fabs(topLeft.x) < kFar && std::fabs(topLeft.y) < kFar;
    const int x = sane ? static_cast<int>(std::round(topLeft.x)) : 0;
    const int y = sane ? static_cast<int>(std::round(topLeft.y)) : 0;
    if (!sane) {
      SDL_FRect dst{std::round(topLeft.x), std::round(topLeft.y), static_cast<float>(t->width),
                    static_cast<float>(t->height)};
      SDL_RenderCopyF(_display.Renderer(), t->texture, nullptr, &dst);
    } else if (impl.keepScaled && !t->alpha.empty() &&
        render_detail::DrawGlyphs(_display, t->texture, t->alpha.data(), t->width, t->height, x, y)) {
    } else if (impl.software && impl.keepScaled && t->width * t->height >= kCoverMinPixels) {
      const bool copy = impl.copyOpaque && render_detail::ToSdl(color).a == 255;
      render_detail::DrawCovered(_display, {nullptr, t->texture, render_detail::ToSdl(color)}, t->cover,
                                 {0, 0, t->width, t->height}, x, y, copy);
    } else {
      SDL_FRect dst{std::round(topLeft.x), std::round(topLeft.y), static_cast<float>(t->width),
                    static_cast<float>(t->height)};
      SDL_RenderCopyF(_display.Renderer(), t->texture, nullptr, &dst);
    }
  }
  return t->width;
}

void Painter::PushClip(const Rect& rect) {
  _clips.push_back(_clips.empty() ? rect : *Intersect(_clips.back(), rect));
  ApplyClip();
}

void Painter::PopClip() {
  if (!_clips.empty()) _clips.pop_back();
  ApplyClip();
}

std::optional<Rect> Painter::CurrentClip() const {
  if (_clips.empty()) return std::nullopt;
  return _clips.back();
}

void Painter::ResetClip() {
  _clips.clear();
  ApplyClip();
}

bool Painter::ClipIsEmpty() const {
  return !_clips.empty() && (_clips.back().width <= 0 || _clips.back().height <= 0);
}

void Painter::ApplyClip() {
  SDL_Renderer* r = _display.Renderer();
  if (!r) return;
  if (_clips.empty() || ClipIsEmpty()) {
    SDL_RenderSetClipRect(r, nullptr);
    return;
  }
  const Rect& c = _clips.back();
  // Whole pixels that the clip covers at least half of. An edge far past any screen (a rect
  // sized by a broken layout) is as good as one just past it, and keeps the sums in range.
  const auto pixel = [](float v) {
    constexpr float kFar = 1 << 24;
    return v == v ? static_cast<int>(std::lround(std::clamp(v, -kFar, kFar))) : 0;
  };
  const int x0 = pixel(c.x), y0 = pixel(c.y);
  const int x1 = pixel(c.x + c.width), y1 = pixel(c.y + c.height);
  SDL_Rect sr{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(r, &sr);
}

}  // namespace engine
