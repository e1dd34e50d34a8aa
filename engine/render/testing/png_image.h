#pragma once
// Test support: a PNG file read back as RGBA pixels, the way the engine reads pictures
// (SDL_image), so tests can look at a screenshot's pixels.
//
//   auto shot = engine::testing::PngImage::Load(dir / "frame.png", &error);
//   ASSERT_TRUE(shot) << error;
//   EXPECT_EQ(shot->At(15, 8), (engine::testing::Rgba{255, 0, 0, 255}));
//   engine::testing::Rgba mean = shot->Average({0, 0, 32, 16});
//
// Points are pixels from the top-left corner, as on screen; a region is half-open.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine::testing {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};
std::ostream& operator<<(std::ostream& out, const Rgba& c);  // "rgba(1, 2, 3, 255)"

// Pixels x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class PngImage {
 public:
  // nullopt and a reason when the file is missing or does not read as a picture.
  static std::optional<PngImage> Load(const std::filesystem::path& path,
                                      std::string* error = nullptr);

  int Width() const { return _width; }
  int Height() const { return _height; }
  // A point outside the picture reads as transparent black.
  Rgba At(int x, int y) const;
  // Each channel's mean over the part of the box inside the picture, rounded; transparent
  // black when none of it is.
  Rgba Average(const PixelBox& box) const;
  // Pixels of the box (inside the picture) for which `match` holds.
  template <class Match>
  int Count(const PixelBox& box, Match match) const {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x)
        if (Inside(x, y) && match(At(x, y))) ++n;
    return n;
  }

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

  int _width = 0, _height = 0;
  std::vector<std::uint8_t> _rgba;  // rows top first, 4 bytes a pixel, no padding
};

}  // namespace engine::testing
