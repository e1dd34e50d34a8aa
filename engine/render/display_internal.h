#pragma once
// What the display keeps per frame target: its SDL objects, the textures made for pictures
// and text runs on it, and the list of open displays (pictures forget their textures in all
// of them when they go).
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/render/blend_fill.h"
#include "engine/render/coverage.h"
#include "engine/render/display.h"
#include "engine/render/occlusion.h"
#include "engine/render/painter.h"

namespace engine {

// Text textures and scaled pictures unused for this many frames are released.
constexpr std::uint64_t kKeepFrames = 90;
// Pixels that the scaled pictures of one display may hold (4 bytes each); the least recently
// drawn go first. One picture may take half of it (a panel's middle stretched over most of the
// screen).
constexpr std::size_t kScaledBudgetPixels = std::size_t{2} << 20;

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  std::uint64_t lastUsedFrame = 0;
  std::vector<render_detail::CoverPart> cover;  // software renderers only
  // The glyphs' alpha, a byte a pixel, when the run is white throughout (offscreen only).
  std::vector<std::uint8_t> alpha;
};

// A picture's region scaled to one size, as the software renderer would scale it for each
// frame it is drawn in: drawn from here it is only blended (or copied).
struct ScaledKey {
  unsigned long long picture = 0;
  SDL_Rect source{0, 0, 0, 0};
  int width = 0;
  int height = 0;
  // The part kept, in the scaled picture's pixels; all zero: the whole. A picture scaled far
  // past the screen keeps only what of it lies on the screen.
  SDL_Rect window{0, 0, 0, 0};
  bool operator==(const ScaledKey& o) const {
    return picture == o.picture && source.x == o.source.x && source.y == o.source.y &&
           source.w == o.source.w && source.h == o.source.h && width == o.width &&
           height == o.height && window.x == o.window.x && window.y == o.window.y &&
           window.w == o.window.w && window.h == o.window.h;
  }
  // The pixels it holds.
  std::size_t Pixels() const {
    return window.w > 0 ? static_cast<std::size_t>(window.w) * window.h
                        : static_cast<std::size_t>(width) * height;
  }
};
struct ScaledKeyHash {
  std::size_t operator()(const ScaledKey& k) const {
    std::size_t h = std::hash<unsigned long long>()(k.picture);
    for (int v : {k.source.x, k.source.y, k.source.w, k.source.h, k.width, k.height, k.window.x,
                  k.window.y, k.window.w, k.window.h})
      h = h * 1000003u ^ std::hash<int>()(v);
    return h;
  }
};
struct ScaledPicture {
  // On the offscreen target a plain surface, blitted onto it; on a window's software renderer
  // a texture.
  SDL_Surface* surface = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<render_detail::CoverPart> cover;
  std::uint64_t lastUsedFrame = 0;
};

struct Display::Impl {
  explicit Impl(Display& owner) : painter(owner) {}
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* target = nullptr;     // offscreen only
  SDL_Surface* lastFrame = nullptr;  // copy of the last presented frame
  bool offscreen = false;
  bool keepLastFrame = false;
  bool ownsVideo = false;
  // Opaque fills and pictures drawn untinted in alpha are copied, not blended (the same
  // pixels, several times faster in software); tests turn it off to compare with blending.
  bool copyOpaque = true;
  // On a software renderer: pictures drawn scaled are scaled once for each size they are drawn
  // at, and large pictures and text are drawn by their coverage (clear parts left out, opaque
  // ones copied). The same pixels again; tests and benchmarks turn it off to compare.
  bool keepScaled = true;
  bool software = false;  // the renderer is SDL's software one
  Color clearColor{0, 0, 0, 1};
  int width = 0;
  int height = 0;
  unsigned long long serial = 0;
  std::uint64_t frame = 0;
  Painter painter;
  std::unordered_map<unsigned long long, SDL_Texture*> pictureTextures;
  std::unordered_map<std::string, TextTexture> textTextures;
  std::unordered_map<ScaledKey, ScaledPicture, ScaledKeyHash> scaledPictures;
  std::size_t scaledPixels = 0;  // held by scaledPictures
  // Sizes asked for once: a picture is kept scaled only when its size comes again (a layer
  // scrolling past the screen's edge asks for a new region every frame).
  std::unordered_map<ScaledKey, std::uint64_t, ScaledKeyHash> scaledAskedOnce;
  // Regions of pictures drawn scaled (keys without a size), and the one pixel each is
  // throughout when it is (a flat panel's middle): scaled, it is that pixel at any size.
  std::unordered_map<ScaledKey, std::optional<std::uint32_t>, ScaledKeyHash> uniformRegions;
  // Translucent fills on the offscreen target (blend_fill.h): what SDL makes of each channel
  // value under a fill colour, learnt on a strip of its own.
  std::unordered_map<std::uint32_t, render_detail::FillTable> fillTables;
  SDL_Surface* fillProbe = nullptr;
  SDL_Renderer* fillProbeRenderer = nullptr;
  // The same for a region of one pixel copied or blended (a panel's stretched middle), keyed by
  // the pixel, its picture's format, the tint and the blend mode; the pixel drawn from a strip
  // of its own.
  std::unordered_map<render_detail::UniformKey, render_detail::FillTable, render_detail::UniformKeyHash>
      uniformTables;
  SDL_Surface* uniformProbe = nullptr;
  // Text in one tint (blend_fill.h), and the frame each tint was first asked for.
  std::unordered_map<std::uint32_t, std::unique_ptr<render_detail::GlyphTable>> glyphTables;
  std::unordered_map<std::uint32_t, std::uint64_t> glyphAskedOnce;
  // The world left out under the UI's steady opaque panels (occlusion.h), in frames drawn by
  // DrawFrame with the shortcuts on.
  render_detail::Occlusion occlusion;
};

namespace render_detail {
// Tests: as if no display had begun a frame yet.
void ForgetFramesDrawn();
// Whether a picture loaded now is decoded ahead on the decoding threads: once any display has
// begun a frame (the game draws), unless turned off. The fuzz targets turn it off: they load the game's pictures anew for
// every input and look at few of them.
bool DecodesAhead();
void SetDecodingAhead(bool enabled);
std::vector<Display*>& OpenDisplays();
// Drops the textures of a picture that is being destroyed from every open display.
void ForgetPicture(unsigned long long pictureId);
// The picture's region scaled to width x height on a software display, when it is kept (or
// now made): nullptr the first time a size is asked for, or when it would not fit. With a
// `window`, only that part of the scaled picture is kept (its pixels as in the whole).
const ScaledPicture* ScaledFor(Display& display, const class Picture& picture, const SDL_Rect& source,
                               int width, int height, const SDL_Rect* window = nullptr);
// The same when it is kept already, without asking for it (nothing is made or noted).
const ScaledPicture* KeptScaled(Display& display, const class Picture& picture, const SDL_Rect& source,
                                int width, int height, const SDL_Rect* window = nullptr);
// The pixel (RGBA32, as the picture holds it) that every pixel of the picture's
// region is, when they are all the same; looked at once per region and display.
std::optional<std::uint32_t> UniformRegion(Display& display, const class Picture& picture,
                                           const SDL_Rect& source);
// Frees every kept scaled picture of a display (it closes, or a test starts afresh).
void DropScaled(Display::Impl& impl);
// The picture's region scaled to width x height as the software renderer scales it for a copy
// (of a `window`, only that part), as a new RGBA32 surface; nullptr when it cannot be made.
SDL_Surface* ScaleRegion(const class Picture& picture, const SDL_Rect& source, int width, int height,
                         const SDL_Rect* window = nullptr);
// Whether pictures are drawn upright straight from their own pixels: on the offscreen target,
// with the shortcuts on. Otherwise (and for what only the renderer does) from a texture.
bool DrawsFromSurfaces(const Display::Impl& impl);
// A texture of a text run (white, tinted when drawn), cached per display for a few frames.
const TextTexture* TextFor(Display& display, const class Font& font, std::string_view utf8);
SDL_Color ToSdl(Color c);
}  // namespace render_detail

}  // namespace engine
