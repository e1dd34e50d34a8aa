/*
 * Opens the two SDL helper libraries by hand and collects the functions the engine calls into
 * tables of pointers. The first call to either accessor opens its library, finds every function
 * and starts it, all inside the initializer of a function-local static. Later calls only hand back
 * that stored result, so a failure is remembered as well and is not tried again.
 */
#include "engine/render/sdl_libraries.h"

#include <SDL.h>

#include <optional>

#include "engine/platform/shared_library.h"

namespace engine::render_detail {

namespace {

// The file names a library goes by where the game runs.
#if defined(_WIN32)
#define NMT_LIBRARY_NAMES(name, version) {name ".dll"}
#elif defined(__APPLE__)
#define NMT_LIBRARY_NAMES(name, version) {"lib" name "-" version ".0.dylib", "lib" name ".dylib"}
#else
// The pieces are joined as adjacent string literals, so both arguments must be literals:
// "SDL2_ttf" and "2.0" give "libSDL2_ttf-2.0.so.0", then "libSDL2_ttf.so".
#define NMT_LIBRARY_NAMES(name, version) {"lib" name "-" version ".so.0", "lib" name ".so"}
#endif

// Never unloaded: the library's pictures and fonts may live until the process ends.
using shared_library::Find;

template <class Library>
const Library* Loaded(const std::optional<Library>& library, const std::string& reason,
                      std::string* error) {
  // The stored reason is copied on each failing call, not just the first; a null `error` means the
  // caller does not want it.
  if (!library && error) *error = reason;
  return library ? &*library : nullptr;
}

}  // namespace

const ImageLibrary* Images(std::string* error) {
  static std::string reason;
  // `reason` is declared before this static because the initializer writes to it.
  static const std::optional<ImageLibrary> library = []() -> std::optional<ImageLibrary> {
    std::string why;
    void* object = shared_library::Open(NMT_LIBRARY_NAMES("SDL2_image", "2.0"), why);
    ImageLibrary l{};
    decltype(&IMG_Init) init = nullptr;
    bool found = object && Find(object, "IMG_Init", init, why) &&
                 Find(object, "IMG_Load_RW", l.Load_RW, why) &&
                 Find(object, "IMG_SavePNG", l.SavePNG, why);
    if (!found) {
      reason = "SDL_image is not available: " + why;
      return std::nullopt;
    }
    // IMG_Init returns the formats that are ready as a bit mask, so the PNG bit itself is tested.
    if ((init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
      reason = std::string("SDL_image cannot read PNG: ") + SDL_GetError();
      return std::nullopt;
    }
    return l;
  }();
  return Loaded(library, reason, error);
}

const FontLibrary* Fonts(std::string* error) {
  static std::string reason;
  static const std::optional<FontLibrary> library = []() -> std::optional<FontLibrary> {
    std::string why;
    void* object = shared_library::Open(NMT_LIBRARY_NAMES("SDL2_ttf", "2.0"), why);
    FontLibrary l{};
    decltype(&TTF_Init) init = nullptr;
    decltype(&TTF_WasInit) wasInit = nullptr;
    bool found = object && Find(object, "TTF_Init", init, why) &&
                 Find(object, "TTF_WasInit", wasInit, why) &&
                 Find(object, "TTF_OpenFont", l.OpenFont, why) &&
                 Find(object, "TTF_CloseFont", l.CloseFont, why) &&
                 Find(object, "TTF_SetFontStyle", l.SetFontStyle, why) &&
                 Find(object, "TTF_FontAscent", l.FontAscent, why) &&
                 Find(object, "TTF_FontDescent", l.FontDescent, why) &&
                 Find(object, "TTF_FontHeight", l.FontHeight, why) &&
                 Find(object, "TTF_FontLineSkip", l.FontLineSkip, why) &&
                 Find(object, "TTF_SizeUTF8", l.SizeUTF8, why) &&
                 Find(object, "TTF_MeasureUTF8", l.MeasureUTF8, why) &&
                 Find(object, "TTF_RenderUTF8_Blended", l.RenderUTF8_Blended, why);
    if (!found) {
      reason = "SDL_ttf is not available: " + why;
      return std::nullopt;
    }
    // Started only if nobody has done so yet; TTF_Init returns 0 on success.
    if (wasInit() <= 0 && init() != 0) {
      reason = std::string("SDL_ttf failed to start: ") + SDL_GetError();
      return std::nullopt;
    }
    return l;
  }();
  return Loaded(library, reason, error);
}

}  // namespace engine::render_detail
