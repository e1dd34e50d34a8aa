/*
 * Builds pictures from PNG bytes or raw RGBA, with pixels that may arrive later than the size.
 * When a PNG header gives the size, the encoded bytes are kept and Surface() decodes them at first
 * need, or collects a job already begun. TakePixels then stores the pixels with their opacity and
 * cover. The queries and TextureFor reach pixels through Surface(), so even a const call may
 * decode and change cached state. On a GPU display TextureFor may free the pixels again, and a
 * later Surface() decodes anew.
 */
#include "engine/render/picture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/display_internal.h"
#include "engine/render/sdl_libraries.h"
#include "engine/serial/json_record.h"

namespace engine {

namespace {
// Incremented before use, so the first id handed out is 1. Each display's texture map is keyed by
// these ids, so two pictures must not share one.
unsigned long long gNextPictureId = 0;

// Settings sit beside the image: "hero.png" reads "hero.picture.json". They are optional, and a
// missing or unreadable file leaves the picture's values untouched.
void ReadSettings(Picture& picture, const std::filesystem::path& pngPath) {
  std::filesystem::path settings = pngPath;
  settings.replace_extension(".picture.json");
  if (!files::Exists(settings)) return;
  auto text = files::ReadAll(settings);
  if (!text) return;
  std::string error;
  auto json = ParseJson(*text, &error, {.allowComments = true});
  if (!json || !json->is_object()) {
    Log::Warning("[Picture] Ignoring " + settings.string() + ": " +
                 (error.empty() ? "not an object" : error));
    return;
  }
  if (auto it = json->find("pixelsPerUnit"); it != json->end() && it->is_number())
    picture.SetPixelsPerUnit(it->get<float>());
  // The pivot is taken whole or not at all, unlike the border below, where an entry that is not a
  // number counts as 0: [4, "x", 4, 4] gives 4, 0, 4, 4.
  if (auto it = json->find("pivot");
      it != json->end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() &&
      (*it)[1].is_number())
    picture.SetPivot({(*it)[0].get<float>(), (*it)[1].get<float>()});
  if (auto it = json->find("border"); it != json->end() && it->is_array() && it->size() == 4) {
    float b[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
      if ((*it)[i].is_number()) b[i] = (*it)[i].get<float>();
    picture.SetBorder(b[0], b[1], b[2], b[3]);
  }
}

// A PNG's size from its header (the signature, then the IHDR chunk); nothing for any other
// file, or a header that gives no size.
std::optional<std::pair<int, int>> PngSize(std::string_view bytes) {
  // The length is spelled out because the literal holds zero bytes, and without it the view would
  // end at the first of them, after 8 bytes.
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  if (bytes.size() < 33 || bytes.substr(0, kSignature.size()) != kSignature) return std::nullopt;
  // PNG numbers are big-endian: 00 00 01 2C reads as 300. The cast keeps a byte above 127 from
  // being sign-extended into the higher bits.
  const auto word = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
  };
  const std::uint32_t w = word(16), h = word(20);
  // At most 2^31 - 1 by the format; far less fits in memory as RGBA.
  constexpr std::uint32_t kMax = 1u << 15;
  // A size refused here does not fail the load by itself; LoadAsset then decodes the bytes at
  // once.
  if (w == 0 || h == 0 || w > kMax || h > kMax) return std::nullopt;
  return std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
}
}  // namespace

std::vector<std::string> Picture::AssetExtensions() { return {".png"}; }

std::shared_ptr<Picture> Picture::LoadAsset(const AssetFile& file, std::string* error) {
  std::shared_ptr<Picture> picture(new Picture());
  picture->_path = file.path;
  if (auto size = PngSize(file.bytes)) {
    // Its size is all that the first frame's layout needs: the pixels wait for a look, or
    // are decoded on a worker while the scene starts when the game is drawing.
    picture->_encoded = std::make_shared<const std::string>(file.bytes);
    picture->_width = size->first;
    picture->_height = size->second;
    if (render_detail::DecodesAhead()) picture->_decoding = render_detail::StartDecoding(picture->_encoded);
  } else {
    // Without a header size the decoder must supply it, so a failure here reaches the caller as
    // null. After the branch above, bad pixels show up only later, as a warning from TakePixels.
    render_detail::DecodedPixels pixels = render_detail::DecodePixels(file.bytes);
    if (!pixels.surface) {
      if (error) *error = pixels.error;
      return nullptr;
    }
    // The size is set before TakePixels, which compares the surface with it.
    picture->_width = pixels.surface->w;
    picture->_height = pixels.surface->h;
    picture->TakePixels(std::move(pixels));
  }
  picture->_id = ++gNextPictureId;
  ReadSettings(*picture, file.fullPath);
  return picture;
}

// The size was promised before decoding and IsOpaque and PixelAt use it as their bounds, so a
// surface of another size is refused.
void Picture::TakePixels(render_detail::DecodedPixels pixels) const {
  if (pixels.surface && (pixels.surface->w != _width || pixels.surface->h != _height)) {
    pixels = {};
    pixels.error = "its pixels do not match the size its header gives";
  }
  if (!pixels.surface) {
    // Tried once: a picture that cannot be read stays empty.
    _encoded.reset();
    Log::Warning("[Picture] Cannot read the pixels of '" + _path + "': " + pixels.error);
    return;
  }
  _opacityKnown = true;
  _wholeOpaque = pixels.wholeOpaque;
  _clearBits = std::move(pixels.clearBits);
  _coverKnown = true;
  _cover = std::move(pixels.cover);
  _surface = pixels.Release();
}

SDL_Surface* Picture::Surface() const {
  if (_surface) return _surface;
  if (_decoding) {
    // Moving the job out first empties _decoding, so it is finished only once and later calls go
    // by _surface and _encoded.
    auto job = std::move(_decoding);
    TakePixels(render_detail::FinishDecoding(*job));
  } else if (_encoded) {
    TakePixels(render_detail::DecodePixels(*_encoded));
  }
  return _surface;
}

bool Picture::BeingDecoded() const {
  return !_surface && _decoding && render_detail::DecodingUnderWay(*_decoding);
}

std::shared_ptr<Picture> Picture::FromRgba(int width, int height, const std::uint8_t* rgba,
                                           std::string path) {
  if (width <= 0 || height <= 0 || !rgba) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  // Copied row by row, since a surface's pitch may be larger than width * 4.
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, rgba + y * width * 4,
                static_cast<std::size_t>(width) * 4);
  std::shared_ptr<Picture> picture(new Picture());
  picture->_path = std::move(path);
  picture->_surface = s;
  picture->_width = width;
  picture->_height = height;
  picture->_id = ++gNextPictureId;
  return picture;
}

std::shared_ptr<const Picture> Picture::White() {
  static const std::shared_ptr<const Picture> white = [] {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    return std::shared_ptr<const Picture>(FromRgba(1, 1, px, "white"));
  }();
  return white;
}

Picture::~Picture() {
  if (_decoding) render_detail::CancelDecoding(*_decoding);
  render_detail::ForgetPicture(_id);
  if (_surface) SDL_FreeSurface(_surface);
}

// The order is left, bottom, right, top, the same as in the settings file; negative values become
// 0.
void Picture::SetBorder(float left, float bottom, float right, float top) {
  _border[0] = left < 0 ? 0 : left;
  _border[1] = bottom < 0 ? 0 : bottom;
  _border[2] = right < 0 ? 0 : right;
  _border[3] = top < 0 ? 0 : top;
}

Color Picture::PixelAt(int x, int y) const {
  // The bounds come first, so asking outside the picture never triggers a decode.
  if (x < 0 || y < 0 || x >= _width || y >= _height || !Surface()) return Color::Clear();
  const auto* p = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Picture::IsOpaque(int x, int y, int width, int height) const {
  if (!_opacityKnown) {
    if (!Surface()) return false;
    // Checked again because Surface() may just have filled this in through TakePixels. A picture
    // from FromRgba already has its surface and is scanned here.
    if (!_opacityKnown) {
      _opacityKnown = true;
      render_detail::FindOpacity(_surface, &_wholeOpaque, &_clearBits);
    }
  }
  // One bit per pixel, each row starting on a new word: a width of 65 takes two words. A set bit
  // marks a pixel that is not opaque.
  const std::size_t words = (static_cast<std::size_t>(_width) + 63) / 64;
  if (_wholeOpaque) return true;
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(_width, x + std::max(0, width));
  const int y1 = std::min(_height, y + std::max(0, height));
  if (x1 <= x0 || y1 <= y0) return false;  // nothing of the picture is drawn
  // The bits of columns x0 <= col < x1 in each word the region touches.
  const int firstWord = x0 / 64, lastWord = (x1 - 1) / 64;
  // For columns 70 to 129, word 1 drops its lowest 6 bits and word 2 keeps only its lowest 2. When
  // x1 is a multiple of 64 the last word is used to its end; the shift would otherwise be 0 and
  // mask out the whole word.
  auto maskOf = [&](int word) {
    std::uint64_t mask = ~std::uint64_t{0};
    if (word == firstWord) mask &= ~std::uint64_t{0} << (x0 % 64);
    if (word == lastWord && x1 % 64 != 0) mask &= ~(~std::uint64_t{0} << (x1 % 64));
    return mask;
  };
  for (int row = y0; row < y1; ++row) {
    const std::uint64_t* line = &_clearBits[static_cast<std::size_t>(row) * words];
    for (int word = firstWord; word <= lastWord; ++word)
      if (line[word] & maskOf(word)) return false;
  }
  return true;
}

const std::vector<render_detail::CoverPart>& Picture::Cover() const {
  if (!_coverKnown && Surface()) {
    _coverKnown = true;
    _cover = render_detail::CoverOf(_surface);
  }
  return _cover;
}

// Makes one texture per picture and display, and the display's map keeps it. A failure is not
// remembered, so the next call tries again.
SDL_Texture* Picture::TextureFor(Display& display) const {
  SDL_Renderer* renderer = display.Renderer();
  if (!renderer) return nullptr;
  auto& map = display.Internals().pictureTextures;
  if (auto it = map.find(_id); it != map.end()) return it->second;
  if (!Surface()) return nullptr;
  const bool software = display.Internals().software;
  SDL_Texture* tex = nullptr;
  if (software) {
    tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, _width, _height);
    if (tex && SDL_UpdateTexture(tex, nullptr, _surface->pixels, _surface->pitch) != 0) {
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
  } else {
    tex = SDL_CreateTextureFromSurface(renderer, _surface);
  }
  if (!tex) {
    Log::Warning("[Picture] Cannot make a texture of '" + _path + "': " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  map.emplace(_id, tex);
  // A software display draws most of its pictures from their own pixels, and scales them from
  // there: the picture keeps them. On a GPU, once its opacity and coverage are known, the
  // texture holds all that is read of the pixels from now on, and the file's bytes give them
  // again should anything else look.
  if (!software && _encoded && _opacityKnown && _coverKnown) {
    // Any pointer obtained earlier from Surface() is dead after this, so don't hold one across a
    // call to TextureFor. Pictures without _encoded keep their pixels, having nothing to decode
    // them from.
    SDL_FreeSurface(_surface);
    _surface = nullptr;
  }
  return tex;
}

}  // namespace engine
