#pragma once
// A picture asset: a PNG under assets/ ("Sprites/lamp"), read with libpng (other files through
// SDL2_image), kept as a surface so that it needs no display; the offscreen target draws from
// it, and textures are made per display on first need.
//   auto lamp = engine::Assets::Load<engine::Picture>("Sprites/lamp");
// An optional "<name>.picture.json" beside the PNG sets { "pixelsPerUnit": 100,
// "pivot": [0.5, 0.5], "border": [l, b, r, t] }.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/math/math.h"
#include "engine/render/coverage.h"
#include "engine/render/picture_decoding.h"

struct SDL_Surface;
struct SDL_Texture;


namespace engine {

class Display;

class Picture {
 public:
  static std::vector<std::string> AssetExtensions();
  static std::shared_ptr<Picture> LoadAsset(const AssetFile& file, std::string* error);
  // A picture from RGBA bytes (4 per pixel, rows top to bottom): generated art and tests.
  static std::shared_ptr<Picture> FromRgba(int width, int height, const std::uint8_t* rgba,
                                           std::string path = {});
  // One opaque white pixel: the picture behind plain coloured rectangles.
  static std::shared_ptr<const Picture> White();

  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture();

  const std::string& Path() const { return _path; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  Vec2 Size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
  float PixelsPerUnit() const { return _pixelsPerUnit; }
  // Normalised point of the picture that sits at an object's position (0,0 bottom-left).
  Vec2 Pivot() const { return _pivot; }
  // Size in world units: pixels / pixels-per-unit.
  Vec2 SizeInUnits() const { return Size() / _pixelsPerUnit; }
  // Pixels kept unscaled at each edge when the picture is stretched as a nine-slice panel:
  // left, bottom, right, top. All zero: stretched whole.
  const float* Border() const { return _border; }
  bool HasBorder() const { return _border[0] > 0 || _border[1] > 0 || _border[2] > 0 || _border[3] > 0; }

  void SetPixelsPerUnit(float ppu) { _pixelsPerUnit = ppu > 0 ? ppu : 100.0f; }
  void SetPivot(Vec2 pivot) { _pivot = pivot; }
  void SetBorder(float left, float bottom, float right, float top);

  // The pixel at (x, y) from the top-left, as straight RGBA; transparent outside.
  Color PixelAt(int x, int y) const;
  // Whether every pixel of the region (from the top-left, cut to the picture) is fully
  // opaque: drawn untinted in alpha it can be copied instead of blended. Pictures do not
  // change after loading: the first call notes which pixels are not opaque (a bit each), and
  // every call after costs a few words a row.
  bool IsOpaque(int x, int y, int width, int height) const;
  // The pixels, RGBA32; nullptr when the file's pixels cannot be read (logged once). A
  // picture from a file is decoded on the first look at its pixels: a run that never draws it
  // (headless) never pays for it. Once the game draws frames, a picture loaded is decoded on a
  // worker thread at once, and the first look takes what the worker made (or waits for it).
  // The offscreen target draws upright pictures straight from these pixels. Valid until the
  // next TextureFor on a GPU display: its texture then holds the pixels and the picture lets
  // its own copy go (a later look decodes the file's bytes again).
  SDL_Surface* Surface() const;
  // Whether a worker is decoding its pixels now, so that a look at them would wait.
  bool BeingDecoded() const;
  // The picture's texture on a display, made on first use; nullptr when it cannot be made. The
  // offscreen target needs one only for what its renderer alone draws (turned or mirrored
  // pictures, meshes).
  SDL_Texture* TextureFor(Display& display) const;
  // Its opaque, mixed and (left out) clear parts, found on the first call; empty when its
  // pixels cannot be read.
  const std::vector<render_detail::CoverPart>& Cover() const;
  // Never reused by another picture (keys of its textures in each display).
  unsigned long long Id() const { return _id; }

 private:
  Picture() = default;
  void TakePixels(render_detail::DecodedPixels pixels) const;
  std::string _path;
  mutable SDL_Surface* _surface = nullptr;  // RGBA32, once decoded, until a GPU texture holds them
  // The file's bytes, kept while the pixels can be read from them; none for generated pictures.
  mutable std::shared_ptr<const std::string> _encoded;
  mutable std::shared_ptr<render_detail::DecodeJob> _decoding;  // on a worker
  int _width = 0;
  int _height = 0;
  float _pixelsPerUnit = 100.0f;
  Vec2 _pivot{0.5f, 0.5f};
  float _border[4] = {0, 0, 0, 0};
  unsigned long long _id = 0;  // key of its textures in each display
  // For IsOpaque, found when the pixels are decoded (or on its first call for a generated
  // picture): whether the whole picture is opaque, else one bit a pixel (set where it is not),
  // rows of 64-pixel words.
  mutable bool _opacityKnown = false;
  mutable bool _wholeOpaque = false;
  mutable std::vector<std::uint64_t> _clearBits;
  mutable bool _coverKnown = false;
  mutable std::vector<render_detail::CoverPart> _cover;
};

}  // namespace engine
