#include "engine/render/sdl_libraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace engine::render_detail {

bool EnsureImageLibrary(std::string* error) {
  static const bool ok = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  if (!ok && error) *error = std::string("SDL_image cannot read PNG: ") + IMG_GetError();
  return ok;
}

bool EnsureFontLibrary(std::string* error) {
  static const bool ok = TTF_WasInit() > 0 || TTF_Init() == 0;
  if (!ok && error) *error = std::string("SDL_ttf failed to start: ") + TTF_GetError();
  return ok;
}

}  // namespace engine::render_detail
