/*
 * Wraps SDL's object loader so that failure comes back as a null pointer plus SDL's error text.
 */
#include "engine/platform/shared_library.h"

#include <SDL.h>

namespace engine::shared_library {

void* Open(std::initializer_list<const char*> names, std::string& error) {
  for (const char* name : names)
    if (void* library = SDL_LoadObject(name)) return library;
  // With several names tried, this is the reason the last one failed.
  error = SDL_GetError();
  return nullptr;
}

void* Symbol(void* library, const char* name, std::string& error) {
  void* symbol = SDL_LoadFunction(library, name);
  if (!symbol) error = SDL_GetError();
  return symbol;
}

}  // namespace engine::shared_library
