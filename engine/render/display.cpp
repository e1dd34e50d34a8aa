/*
 * Opens a window or an offscreen surface with an SDL renderer, runs the draw passes once a frame,
 * and keeps scaled pictures, text runs and the last frame between frames. DrawFrame is the path
 * through it: BeginFrame clears and ages the caches, the passes draw through the painter, and
 * Present keeps a copy of the frame and shows it. The caches live in each display's Impl, and the
 * list of open displays lets a picture be forgotten in all of them at once. Cached textures belong
 * to the renderer, so they must go before it does, and the pixel count of the scaled pictures must
 * change with their map.
 */
#include "engine/render/display.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/render/display_internal.h"
#include "engine/render/draw_passes.h"
#include "engine/render/font.h"
#include "engine/render/painter.h"
#include "engine/render/picture.h"
#include "engine/render/sdl_libraries.h"

namespace engine {

namespace {
Display* gCurrent = nullptr;
// Raised before it is handed out: the first successful Open gets 1, and reopening a display gives
// it a new number.
unsigned long long gNextSerial = 0;
bool gFramesDrawn = false;
bool gDecodingAhead = true;

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Resets the entry too, so freeing it twice does nothing. It leaves `scaledPixels` alone: a caller
// that removes an entry from the map subtracts its pixels itself.
void Free(ScaledPicture& scaled) {
  if (scaled.surface) SDL_FreeSurface(scaled.surface);
  if (scaled.texture) SDL_DestroyTexture(scaled.texture);
  scaled = {};
}
}  // namespace

namespace render_detail {
void ForgetFramesDrawn() { gFramesDrawn = false; }
// False until some display has begun a frame, whatever the setting; ForgetFramesDrawn brings that
// state back.
bool DecodesAhead() { return gFramesDrawn && gDecodingAhead; }
void SetDecodingAhead(bool enabled) { gDecodingAhead = enabled; }

// In order of opening, since Open appends; Close relies on this to make the latest one still open
// current.
std::vector<Display*>& OpenDisplays() {
  static std::vector<Display*> displays;
  return displays;
}

// Drops what the open displays derived from this picture: its scaled copies, the answers about its
// uniform regions and its texture. An id that a display does not hold is passed over.
void ForgetPicture(unsigned long long pictureId) {
  for (Display* d : OpenDisplays()) {
    Display::Impl& impl = d->Internals();
    for (auto it = impl.scaledPictures.begin(); it != impl.scaledPictures.end();) {
      if (it->first.picture != pictureId) {
        ++it;
        continue;
      }
      // Read from the key before the erase below destroys it.
      impl.scaledPixels -= it->first.Pixels();
      Free(it->second);
      it = impl.scaledPictures.erase(it);
    }
    std::erase_if(impl.uniformRegions, [&](const auto& r) { return r.first.picture == pictureId; });
    auto& map = impl.pictureTextures;
    auto it = map.find(pictureId);
    if (it == map.end()) continue;
    SDL_DestroyTexture(it->second);
    map.erase(it);
  }
}

// Empties the scaled copies with all that is remembered about them. The count goes to zero in the
// same step, or the budget in ScaledFor would go on charging for pictures that are gone.
void DropScaled(Display::Impl& impl) {
  for (auto& [key, scaled] : impl.scaledPictures) Free(scaled);
  impl.scaledPictures.clear();
  impl.scaledAskedOnce.clear();
  impl.uniformRegions.clear();
  impl.scaledPixels = 0;
}

bool DrawsFromSurfaces(const Display::Impl& impl) {
  return impl.target && impl.software && impl.keepScaled;
}

// Looks through the pixels once per region and remembers the answer, "not uniform" included, so a
// mixed region is not scanned again at each draw. Answers last until ForgetPicture or DropScaled.
std::optional<std::uint32_t> UniformRegion(Display& display, const Picture& picture,
                                           const SDL_Rect& source) {
  Display::Impl& d = display.Internals();
  const ScaledKey key{picture.Id(), source, 0, 0};
  if (auto it = d.uniformRegions.find(key); it != d.uniformRegions.end()) return it->second;
  std::optional<std::uint32_t> pixel;
  const SDL_Surface* pixels = picture.Surface();
  // UniformPixel reads its first pixel without any check, so an empty region or one reaching
  // outside the picture must stop here. In a picture 64 wide, x = 40 with w = 24 ends at 64 and
  // passes; w = 25 is turned away.
  if (pixels && source.w > 0 && source.h > 0 && source.x >= 0 && source.y >= 0 &&
      source.x + source.w <= picture.Width() && source.y + source.h <= picture.Height())
    pixel = render_detail::UniformPixel(pixels->pixels, pixels->pitch, source.x, source.y, source.w, source.h);
  d.uniformRegions.emplace(key, pixel);
  return pixel;
}

// Returns a new surface that the caller must free, or null when the picture is not RGBA32, the
// size is not positive or SDL fails. `window` picks a part of the scaled result, in scaled pixels;
// it is not checked here, so it must lie within `width` x `height`.
SDL_Surface* ScaleRegion(const Picture& picture, const SDL_Rect& source, int width, int height,
                         const SDL_Rect* window) {
  SDL_Surface* rgba = picture.Surface();
  if (!rgba || rgba->format->format != SDL_PIXELFORMAT_RGBA32 || width <= 0 || height <= 0) return nullptr;
  const int keptW = window ? window->w : width, keptH = window ? window->h : height;
  SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, keptW, keptH, 32, SDL_PIXELFORMAT_RGBA32);
  // The very scaling the renderer does for a scaled copy (bilinear, into a picture of the
  // destination's size); of a window, only its pixels are kept, as they are.
  SDL_Surface* scaled =
      kept && window ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32) : kept;
  SDL_Rect from = source;
  // Without a window `scaled` is `kept` itself, and the stretch writes straight into the result;
  // if `kept` could not be made, `scaled` is null as well.
  const bool made = scaled && SDL_SoftStretchLinear(rgba, &from, scaled, nullptr) == 0;
  if (made && window) {
    // Row by row, since the two surfaces have pitches of their own. For a window of 20 x 8 at (10,
    // 5), the first row copies 80 bytes from row 5, starting 40 bytes in.
    for (int y = 0; y < window->h; ++y)
      std::memcpy(static_cast<std::uint8_t*>(kept->pixels) + static_cast<std::ptrdiff_t>(y) * kept->pitch,
                  static_cast<const std::uint8_t*>(scaled->pixels) +
                      static_cast<std::ptrdiff_t>(window->y + y) * scaled->pitch + window->x * 4,
                  static_cast<std::size_t>(window->w) * 4);
  }
  // Only a separate full-size surface is freed here; when both names mean one surface, it is the
  // result.
  if (scaled && scaled != kept) SDL_FreeSurface(scaled);
  if (!made && kept) {
    SDL_FreeSurface(kept);
    kept = nullptr;
  }
  return kept;
}

// Only looks: it neither marks the copy as used nor counts as asking for it, so it does not keep
// an entry from ageing out.
const ScaledPicture* KeptScaled(Display& display, const Picture& picture, const SDL_Rect& source,
                                int width, int height, const SDL_Rect* window) {
  const auto& kept = display.Internals().scaledPictures;
  const auto it = kept.find(ScaledKey{picture.Id(), source, width, height, window ? *window : SDL_Rect{0, 0, 0, 0}});
  return it == kept.end() ? nullptr : &it->second;
}

// Gives the kept copy, or null when the caller must draw another way. A new size gets null the
// first time and is scaled when asked for again, so a size that changes with every frame is not
// scaled and stored for nothing. The pointer belongs to the cache: a later call that evicts,
// BeginFrame, ForgetPicture or DropScaled can end it.
const ScaledPicture* ScaledFor(Display& display, const Picture& picture, const SDL_Rect& source,
                               int width, int height, const SDL_Rect* window) {
  Display::Impl& d = display.Internals();
  const ScaledKey key{picture.Id(), source, width, height, window ? *window : SDL_Rect{0, 0, 0, 0}};
  if (auto it = d.scaledPictures.find(key); it != d.scaledPictures.end()) {
    it->second.lastUsedFrame = d.frame;
    return &it->second;
  }
  if (width <= 0 || height <= 0) return nullptr;
  // ScaleRegion copies the window's rows unchecked, so one that sticks out would read past the
  // scaled picture.
  if (window && (window->w <= 0 || window->h <= 0 || window->x < 0 || window->y < 0 ||
                 window->x + window->w > width || window->y + window->h > height))
    return nullptr;
  const std::size_t pixels = key.Pixels();
  // One copy may take at most half the budget, so a huge one cannot push out nearly everything
  // else. With a budget of 100, 50 would pass and 51 would not.
  if (pixels > kScaledBudgetPixels / 2) return nullptr;
  // The insertion succeeds only for a key not yet noted, which makes this the first request. One
  // noted in frame 10 survives the start of frame 11 and is dropped at the start of frame 12,
  // where asking begins anew.
  if (d.scaledAskedOnce.try_emplace(key, d.frame).second) return nullptr;
  // The request is used up even if scaling fails below, so a failure is tried again only after two
  // more requests.
  d.scaledAskedOnce.erase(key);
  SDL_Surface* kept = ScaleRegion(picture, source, width, height, window);
  if (!kept) return nullptr;
  ScaledPicture entry;
  // Worked out while the pixels are still in memory: the texture path below frees the surface.
  entry.cover = CoverOf(kept);
  if (d.target) {
    // The entry now owns the surface, and Free releases it.
    entry.surface = kept;
  } else {
    // A window's software renderer draws it from a texture of its own.
    entry.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      kept->w, kept->h);
    if (entry.texture && SDL_UpdateTexture(entry.texture, nullptr, kept->pixels, kept->pitch) != 0) {
      SDL_DestroyTexture(entry.texture);
      entry.texture = nullptr;
    }
    SDL_FreeSurface(kept);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  }
  entry.lastUsedFrame = d.frame;
  // Makes room by dropping the copies unused for longest. The new entry is not in the map yet, so
  // it cannot be picked itself. With a budget of 100, 90 held and 30 to add, dropping one of 25
  // leaves 65, and 65 + 30 fits.
  while (d.scaledPixels + pixels > kScaledBudgetPixels && !d.scaledPictures.empty()) {
    auto oldest = std::min_element(d.scaledPictures.begin(), d.scaledPictures.end(),
                                   [](const auto& a, const auto& b) {
                                     return a.second.lastUsedFrame < b.second.lastUsedFrame;
                                   });
    d.scaledPixels -= oldest->first.Pixels();
    Free(oldest->second);
    d.scaledPictures.erase(oldest);
  }
  d.scaledPixels += pixels;
  return &d.scaledPictures.emplace(key, std::move(entry)).first->second;
}

SDL_Color ToSdl(Color c) {
  // Clamps first, as converting a float outside the byte's range is undefined, then rounds to
  // nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}
}  // namespace render_detail

Display::Display() : _impl(std::make_unique<Impl>(*this)) {}

Display::~Display() { Close(); }

// Closes whatever was open before, even if the new options are then refused. The display joins the
// open list and becomes current only after its renderer exists, so a failed Open leaves it in
// neither place.
bool Display::Open(const DisplayOptions& options, std::string* error) {
  Close();
  if (options.width <= 0 || options.height <= 0) {
    SetError(error, "display size must be positive");
    return false;
  }
  Impl& d = *_impl;
  d.offscreen = options.offscreen;
  if (options.offscreen) {
    // Opaque, like a window's surface: the software renderer blends onto it exactly as it
    // does onto a window, and a screenshot has no see-through pixels.
    d.target = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                              SDL_PIXELFORMAT_RGB888);
    if (!d.target) {
      SetError(error, std::string("cannot create the offscreen surface: ") + SDL_GetError());
      return false;
    }
    // The target is the source of the kept copy of each frame: copied, never blended onto
    // the frame before it.
    SDL_SetSurfaceBlendMode(d.target, SDL_BLENDMODE_NONE);
    // The renderer draws into the target's own memory, so the target has to outlive it; Close
    // destroys them in that order.
    d.renderer = SDL_CreateSoftwareRenderer(d.target);
    if (!d.renderer) {
      SetError(error, std::string("cannot create the software renderer: ") + SDL_GetError());
      SDL_FreeSurface(d.target);
      d.target = nullptr;
      return false;
    }
  } else {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetError(error, std::string("cannot start video: ") + SDL_GetError());
        return false;
      }
      // Tells Close to quit the video subsystem; it stays unset when video was already running.
      d.ownsVideo = true;
    }
    // No high-DPI back buffer: pointer events come in window units, and so stay pixels.
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!d.window) {
      SetError(error, std::string("cannot create the window: ") + SDL_GetError());
      Close();
      return false;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    d.renderer = SDL_CreateRenderer(d.window, -1, rflags);
    // Falls back to software drawing when no accelerated renderer can be had.
    if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.renderer) {
      SetError(error, std::string("cannot create a renderer: ") + SDL_GetError());
      Close();
      return false;
    }
  }
  SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  // Asked of the renderer rather than taken from the options, since a window may have ended up
  // with the software one too.
  d.software = SDL_GetRendererInfo(d.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  d.serial = ++gNextSerial;
  d.frame = 0;
  render_detail::OpenDisplays().push_back(this);
  gCurrent = this;
  // Takes the size from the renderer, which need not be the one asked for, and passes it to the
  // input code.
  HandleResize();
  return true;
}

// Can be called on a display that is closed or only half opened: each handle is tested, then
// nulled. The order matters: SDL_DestroyRenderer frees the renderer's textures, so destroying the
// cached ones after it would touch freed memory, and a renderer goes before the window or surface
// it draws on.
void Display::Close() {
  Impl& d = *_impl;
  for (auto& [id, tex] : d.pictureTextures) SDL_DestroyTexture(tex);
  d.pictureTextures.clear();
  for (auto& [key, t] : d.textTextures) SDL_DestroyTexture(t.texture);
  d.textTextures.clear();
  render_detail::DropScaled(d);
  d.fillTables.clear();
  d.uniformTables.clear();
  d.glyphTables.clear();
  d.glyphAskedOnce.clear();
  if (d.uniformProbe) SDL_FreeSurface(d.uniformProbe);
  d.uniformProbe = nullptr;
  // This renderer draws on `fillProbe`, so it goes first.
  if (d.fillProbeRenderer) SDL_DestroyRenderer(d.fillProbeRenderer);
  d.fillProbeRenderer = nullptr;
  if (d.fillProbe) SDL_FreeSurface(d.fillProbe);
  d.fillProbe = nullptr;
  if (d.renderer) SDL_DestroyRenderer(d.renderer);
  d.renderer = nullptr;
  if (d.window) SDL_DestroyWindow(d.window);
  d.window = nullptr;
  if (d.target) SDL_FreeSurface(d.target);
  d.target = nullptr;
  if (d.lastFrame) SDL_FreeSurface(d.lastFrame);
  d.lastFrame = nullptr;
  if (d.ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  d.ownsVideo = false;
  d.width = d.height = 0;
  auto& open = render_detail::OpenDisplays();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
  // The display opened last among those left takes over, or none.
  if (gCurrent == this) gCurrent = open.empty() ? nullptr : open.back();
}

bool Display::IsOpen() const { return _impl->renderer != nullptr; }
bool Display::IsOffscreen() const { return _impl->offscreen; }
int Display::Width() const { return _impl->width; }
int Display::Height() const { return _impl->height; }

// Call it after the output changes size. If the renderer cannot tell its size, an offscreen
// display uses its target's, while a window's becomes 0 x 0. The input code holds one screen size,
// so the latest call from any display sets it.
void Display::HandleResize() {
  Impl& d = *_impl;
  if (!d.renderer) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(d.renderer, &w, &h) != 0 && d.target) {
    w = d.target->w;
    h = d.target->h;
  }
  d.width = w;
  d.height = h;
  Input::SetScreenSize(w, h);
}

void Display::SetClearColor(Color color) { _impl->clearColor = color; }

// Advances the frame number by which the caches age, so it must run once per frame. Without a
// renderer it does nothing.
void Display::BeginFrame() {
  Impl& d = *_impl;
  if (!d.renderer) return;
  ++d.frame;
  gFramesDrawn = true;
  d.painter.ResetClip();
  SDL_Color c = render_detail::ToSdl(d.clearColor);
  SDL_SetRenderDrawColor(d.renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(d.renderer);
  // Text runs that were not drawn for a while (labels that changed or went away).
  for (auto it = d.textTextures.begin(); it != d.textTextures.end();) {
    // Something last used in frame f is kept through frame f + kKeepFrames and dropped at the
    // start of the one after; the scaled pictures below follow the same rule.
    if (d.frame - it->second.lastUsedFrame > kKeepFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = d.textTextures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = d.scaledPictures.begin(); it != d.scaledPictures.end();) {
    if (d.frame - it->second.lastUsedFrame > kKeepFrames) {
      d.scaledPixels -= it->first.Pixels();
      Free(it->second);
      it = d.scaledPictures.erase(it);
    } else {
      ++it;
    }
  }
  // A size asked for once is kept scaled only if it comes again in the next frame.
  std::erase_if(d.scaledAskedOnce, [&](const auto& asked) { return d.frame - asked.second > 1; });
}

// Copies the frame before showing it, because the contents of a window's back buffer are undefined
// after SDL_RenderPresent.
void Display::Present() {
  Impl& d = *_impl;
  if (!d.renderer) return;
  if (d.keepLastFrame) {
    // A copy of another size cannot hold this frame, so it is made anew after a resize.
    if (d.lastFrame && (d.lastFrame->w != d.width || d.lastFrame->h != d.height)) {
      SDL_FreeSurface(d.lastFrame);
      d.lastFrame = nullptr;
    }
    // An offscreen frame is kept in the target's own format: a plain copy of its memory each
    // frame, made into the picture file's format only when it is saved.
    if (!d.lastFrame)
      d.lastFrame = SDL_CreateRGBSurfaceWithFormat(
          0, d.width, d.height, 32,
          d.target ? d.target->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    if (d.lastFrame) {
      // SDL queues draw calls; until they are flushed, the target's memory lacks the latest ones
      // and the plain blit below would miss them.
      SDL_RenderFlush(d.renderer);
      if (d.target) {
        SDL_BlitSurface(d.target, nullptr, d.lastFrame, nullptr);
      } else {
        SDL_RenderSetClipRect(d.renderer, nullptr);
        SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, d.lastFrame->pixels,
                             d.lastFrame->pitch);
      }
    }
  }
  if (d.window) {
    SDL_RenderPresent(d.renderer);
  } else {
    // There is nothing to present offscreen, but the queued drawing must still reach the surface.
    SDL_RenderFlush(d.renderer);
  }
}

void Display::SetKeepLastFrame(bool keep) { _impl->keepLastFrame = keep; }

// Saves the kept frame if there is one, else the offscreen target, else what can be read back from
// the renderer. `read` holds whatever temporary surface was made on the way and is freed at the
// end; the display's own surfaces are left alone.
bool Display::SavePng(const std::filesystem::path& path, std::string* error) const {
  const Impl& d = *_impl;
  SDL_Surface* source = d.lastFrame ? d.lastFrame : d.target;
  SDL_Surface* read = nullptr;
  if (!source && d.renderer) {
    read = SDL_CreateRGBSurfaceWithFormat(0, d.width, d.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (read)
      SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, read->pixels,
                           read->pitch);
    source = read;
  }
  if (!source) {
    SetError(error, "the display has no frame");
    return false;
  }
  if (d.renderer) SDL_RenderFlush(d.renderer);
  // Converts into a new surface, so the kept frame stays in the target's format for the next
  // Present.
  if (source == d.lastFrame && source->format->format != SDL_PIXELFORMAT_ARGB8888) {
    read = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!read) {
      SetError(error, std::string("cannot convert the frame: ") + SDL_GetError());
      return false;
    }
    source = read;
  }
  std::string why;
  const render_detail::ImageLibrary* images = render_detail::Images(&why);
  // `images` is null when the image library could not be had; `why` then holds the reason, and
  // otherwise the error comes from SDL.
  bool ok = images && images->SavePNG(source, path.string().c_str()) == 0;
  if (!ok)
    SetError(error, std::string("cannot write ") + path.string() + ": " +
                        (images ? SDL_GetError() : why));
  if (read) SDL_FreeSurface(read);
  return ok;
}

// Draws and presents one frame. The passes may run more than once in it: the UI dry, then all of
// them, then all again if something was wrongly left out. A pass that advances its own state while
// drawing would therefore advance it several times.
void Display::DrawFrame() {
  if (!IsOpen()) return;
  BeginFrame();
  Impl& d = *_impl;
  // Leaving out hidden pixels needs the software renderer on an offscreen target, with both scaled
  // copies and opaque copying switched on; otherwise the passes simply run once.
  const bool occlude = d.target && d.software && d.keepScaled && d.copyOpaque;
  d.occlusion.StartFrame(occlude, d.width, d.height);
  if (occlude) {
    // The UI dry first: what it will copy over.
    d.occlusion.StartDry();
    // During this run DrawCovered notes the rectangles it would copy and draws nothing.
    DrawPasses::RunAll(GetPainter(), DrawPasses::kUi);
    d.occlusion.EndDry();
    // The dry run may have left a clip set, which would cut the real one short.
    d.painter.ResetClip();
  }
  DrawPasses::RunAll(GetPainter());
  if (!d.occlusion.LeftOutIsCovered()) {
    // Some of the world left out shows after all (the UI drew otherwise than it would dry):
    // the frame again, whole.
    d.occlusion.StartAgain();
    // Repeats the clear by hand rather than through BeginFrame, which would count a second frame
    // and age the caches twice.
    d.painter.ResetClip();
    SDL_Color c = render_detail::ToSdl(d.clearColor);
    SDL_SetRenderDrawColor(d.renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(d.renderer);
    DrawPasses::RunAll(GetPainter());
  }
  d.occlusion.FinishFrame();
  Present();
}

Painter& Display::GetPainter() { return _impl->painter; }
SDL_Renderer* Display::Renderer() const { return _impl->renderer; }
SDL_Window* Display::Window() const { return _impl->window; }
unsigned long long Display::Serial() const { return _impl->serial; }
Display* Display::Current() { return gCurrent; }

}  // namespace engine
