#include "engine/render/coverage.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/render/blend_fill.h"
#include "engine/render/display.h"
#include "engine/render/display_internal.h"

namespace engine::render_detail {

namespace {
// Rows per band: taller bands mean fewer parts, and more clear or opaque pixels at a slanted
// edge drawn with the blended part beside them.
constexpr int kBandRows = 16;
// A run of opaque or clear columns narrower than this is blended with its neighbours: a part
// of its own would cost more to hand to the renderer than blending it does.
constexpr int kMinRun = 24;
// Parts at least this large are checked for being one pixel all over.
constexpr int kUniformMinPixels = 1024;

enum class Kind : std::uint8_t { Clear, Opaque, Mixed };

struct Run {
  int from = 0, to = 0;  // columns [from, to)
  Kind kind = Kind::Clear;
  bool operator==(const Run&) const = default;
};

// The runs of one band from its columns' kinds, narrow runs folded into mixed ones.
std::vector<Run> RunsOf(const std::vector<Kind>& columns) {
  std::vector<Run> runs;
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    if (!runs.empty() && runs.back().kind == columns[c])
      runs.back().to = c + 1;
    else
      runs.push_back({c, c + 1, columns[c]});
  }
  // Narrow opaque runs, and narrow clear gaps between drawn runs, are blended.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    Run& r = runs[i];
    if (r.to - r.from >= kMinRun || r.kind == Kind::Mixed) continue;
    const bool inside = i > 0 && i + 1 < runs.size();
    if (r.kind == Kind::Opaque || inside) r.kind = Kind::Mixed;
  }
  std::vector<Run> merged;
  for (const Run& r : runs) {
    if (!merged.empty() && merged.back().kind == r.kind)
      merged.back().to = r.to;
    else
      merged.push_back(r);
  }
  merged.erase(std::remove_if(merged.begin(), merged.end(),
                              [](const Run& r) { return r.kind == Kind::Clear; }),
               merged.end());
  return merged;
}
}  // namespace

std::optional<std::uint32_t> UniformPixel(const void* pixels, int pitch, int x, int y, int w,
                                          int h) {
  const auto rowAt = [&](int row) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) +
                                                  static_cast<std::ptrdiff_t>(row) * pitch) + x;
  };
  const std::uint32_t first = rowAt(y)[0];
  for (int row = y; row < y + h; ++row)
    if (!std::all_of(rowAt(row), rowAt(row) + w, [&](std::uint32_t p) { return p == first; }))
      return std::nullopt;
  return first;
}

std::vector<CoverPart> CoverOf(const SDL_Surface* surface) {
  std::vector<CoverPart> parts;
  if (!surface || surface->w <= 0 || surface->h <= 0) return parts;
  const SDL_PixelFormat* f = surface->format;
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  if (!f->Amask) return {{0, 0, whole.w, whole.h, true}};
  if (f->BytesPerPixel != 4 || f->Aloss != 0) return {{0, 0, whole.w, whole.h, false}};
  const int w = surface->w, h = surface->h;
  const int alphaShift = f->Ashift;
  // Each column's pixels in the band ANDed and ORed whole (a word at a time, many columns at
  // once): their alpha bytes tell whether all of the column is opaque, or any of it shows.
  std::vector<std::uint32_t> all(static_cast<std::size_t>(w)), any(static_cast<std::size_t>(w));
  std::vector<Kind> columns(static_cast<std::size_t>(w)), previousColumns(columns.size());
  std::vector<Run> previous;
  std::size_t previousFirst = 0;  // where the previous band's parts start in `parts`
  for (int y0 = 0; y0 < h; y0 += kBandRows) {
    const int y1 = std::min(h, y0 + kBandRows);
    std::fill(all.begin(), all.end(), ~std::uint32_t{0});
    std::fill(any.begin(), any.end(), 0);
    for (int y = y0; y < y1; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface->pitch;
      std::uint32_t* a = all.data();
      std::uint32_t* o = any.data();
      for (int x = 0; x < w; ++x) {
        std::uint32_t p;
        std::memcpy(&p, row + 4 * x, 4);
        a[x] &= p;
        o[x] |= p;
      }
    }
    for (int x = 0; x < w; ++x) {
      const std::uint32_t allAlpha = (all[x] >> alphaShift) & 0xFF;
      const std::uint32_t anyAlpha = (any[x] >> alphaShift) & 0xFF;
      columns[x] = allAlpha == 255 ? Kind::Opaque : (anyAlpha == 0 ? Kind::Clear : Kind::Mixed);
    }
    // Columns of the same kinds as the band above have the same runs: only new ones are worked out.
    const bool sameColumns = y0 > 0 && columns == previousColumns;
    if (!sameColumns) std::swap(columns, previousColumns);
    std::vector<Run> runs = sameColumns ? std::vector<Run>{} : RunsOf(previousColumns);
    if (y0 > 0 && (sameColumns || runs == previous)) {
      // The same runs as the band above: its parts grow down instead.
      for (std::size_t i = previousFirst; i < parts.size(); ++i) parts[i].h += y1 - y0;
      continue;
    }
    previousFirst = parts.size();
    for (const Run& r : runs)
      parts.push_back({r.from, y0, r.to - r.from, y1 - y0, r.kind == Kind::Opaque});
    previous = std::move(runs);
  }
  for (CoverPart& part : parts) {
    if (part.w * part.h < kUniformMinPixels) continue;
    const auto pixel =
        UniformPixel(surface->pixels, surface->pitch, part.x, part.y, part.w, part.h);
    part.uniform = pixel.has_value();
    part.pixel = pixel.value_or(0);
  }
  return parts;
}

void DrawPart(Display& display, const DrawSource& from, const SDL_Rect& source, int x, int y,
              SDL_BlendMode blend) {
  const SDL_Rect to{x, y, source.w, source.h};
  if (from.surface) {
    BlitOntoTarget(display, from.surface, source, to, {from.tint, blend});
    return;
  }
  SDL_SetTextureBlendMode(from.texture, blend);
  SDL_RenderCopy(display.Renderer(), from.texture, &source, &to);
}

void DrawCovered(Display& display, const DrawSource& from, const std::vector<CoverPart>& cover,
                 const SDL_Rect& source, int x, int y, bool copyOpaque) {
  SDL_Renderer* renderer = display.Renderer();
  // Parts wholly outside the clip are not drawn at all.
  SDL_Rect clip{0, 0, 0, 0};
  SDL_RenderGetClipRect(renderer, &clip);
  if (clip.w <= 0 || clip.h <= 0) {
    clip = {0, 0, 0, 0};
    SDL_GetRendererOutputSize(renderer, &clip.w, &clip.h);
  }
  const SDL_Rect target{x, y, source.w, source.h};
  SDL_Rect shown;
  if (!SDL_IntersectRect(&target, &clip, &shown)) return;
  // What of the picture shows, in its own pixels.
  const SDL_Rect visible{source.x + shown.x - x, source.y + shown.y - y, shown.w, shown.h};
  Occlusion& occlusion = display.Internals().occlusion;
  Uint32 format = 0;
  if (from.surface)
    format = from.surface->format->format;
  else if (SDL_QueryTexture(from.texture, &format, nullptr, nullptr, nullptr) != 0)
    format = 0;
  std::vector<SDL_Rect> parts;
  // The copies first, then the blends.
  for (int pass = copyOpaque ? 0 : 1; pass < 2; ++pass) {
    const bool copying = pass == 0;
    const SDL_BlendMode blend = copying ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    for (const CoverPart& part : cover) {
      if (copying != (copyOpaque && part.opaque)) continue;
      const SDL_Rect rect{part.x, part.y, part.w, part.h};
      SDL_Rect piece;
      if (!SDL_IntersectRect(&rect, &visible, &piece)) continue;
      const SDL_Rect to{x + piece.x - source.x, y + piece.y - source.y, piece.w, piece.h};
      if (occlusion.Dry()) {
        if (copying) occlusion.Copied(to);
        continue;
      }
      if (part.uniform && UniformFill(display, format, from.tint, part.pixel, blend, to)) continue;
      if (copying) occlusion.Copied(to);
      // Drawn at its size, pixel for pixel: what of it shows is drawn alone.
      occlusion.Shown(to, parts);
      for (const SDL_Rect& s : parts)
        DrawPart(display, from, {piece.x + s.x - to.x, piece.y + s.y - to.y, s.w, s.h}, s.x, s.y, blend);
    }
  }
  if (from.texture) SDL_SetTextureBlendMode(from.texture, SDL_BLENDMODE_BLEND);
}

}  // namespace engine::render_detail
