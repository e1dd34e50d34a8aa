/*
 * Loads a picture through SDL_image into a plain byte buffer and reads single or averaged pixels
 * from it. Load converts the decoded surface to RGBA and copies it out, so the result holds no SDL
 * surface. At and Average test each point against the picture's bounds and so accept coordinates
 * outside it.
 */
#include "engine/render/testing/png_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/render/sdl_libraries.h"

namespace engine::testing {

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
             << ")";
}

std::optional<PngImage> PngImage::Load(const std::filesystem::path& path, std::string* error) {
  if (!render_detail::Images(error)) return std::nullopt;
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) {
    if (error) *error = path.string() + ": not a readable picture: " + IMG_GetError();
    return std::nullopt;
  }
  // RGBA32 fixes the byte order in memory whatever the machine's endianness, so At can read the
  // bytes as r, g, b, a.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    if (error) *error = path.string() + ": cannot convert the picture: " + SDL_GetError();
    return std::nullopt;
  }
  PngImage image;
  image._width = rgba->w;
  image._height = rgba->h;
  image._rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // SDL may pad its rows: `pitch` is the surface's step, w * 4 the buffer's, so each row is copied
  // by itself.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image._rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

Rgba PngImage::At(int x, int y) const {
  if (!Inside(x, y)) return {};
  const std::uint8_t* p = _rgba.data() + (static_cast<std::size_t>(y) * _width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

Rgba PngImage::Average(const PixelBox& box) const {
  unsigned long long sum[4] = {};
  unsigned long long n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      if (!Inside(x, y)) continue;
      Rgba c = At(x, y);
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
      sum[3] += c.a;
      ++n;
    }
  if (n == 0) return {};
  // Adding n / 2 rounds to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
  auto mean = [&](int i) { return static_cast<std::uint8_t>((sum[i] + n / 2) / n); };
  return {mean(0), mean(1), mean(2), mean(3)};
}

}  // namespace engine::testing
