#pragma once
// What the display keeps per frame target: its SDL objects, the textures made for pictures
// and text runs on it, and the list of open displays (pictures forget their textures in all
// of them when they go).
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/render/display.h"
#include "engine/render/painter.h"

namespace engine {

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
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
  Color clearColor{0, 0, 0, 1};
  int width = 0;
  int height = 0;
  unsigned long long serial = 0;
  std::uint64_t frame = 0;
  Painter painter;
  std::unordered_map<unsigned long long, SDL_Texture*> pictureTextures;
  std::unordered_map<std::string, TextTexture> textTextures;
};

namespace render_detail {
std::vector<Display*>& OpenDisplays();
// Drops the textures of a picture that is being destroyed from every open display.
void ForgetPicture(unsigned long long pictureId);
// A texture of a text run (white, tinted when drawn), cached per display for a few frames.
const TextTexture* TextFor(Display& display, const class Font& font, std::string_view utf8);
SDL_Color ToSdl(Color c);
}  // namespace render_detail

}  // namespace engine
