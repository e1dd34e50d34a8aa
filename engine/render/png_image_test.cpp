// The tests' PNG reader: what it reads back from a file SDL_image wrote.
#include "engine/render/testing/png_image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/files.h"
#include "engine/platform/testing/temp_dir.h"

namespace engine::testing {
namespace {

TEST(PngImage, ReadsPixelsFromTheTopLeftAndAveragesTheInsideOfABox) {
  TempDir dir;
  // 3x2: a red, a green and a half-transparent blue pixel over a white, a black and a grey one.
  const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0,   0,   255, 128,
                                 255, 255, 255, 255, 0, 0, 0, 255, 100, 100, 100, 255};
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < 2; ++y)
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, pixels + y * 12, 12);
  ASSERT_EQ(IMG_SavePNG(s, (dir / "p.png").c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);

  std::string error;
  auto png = PngImage::Load(dir / "p.png", &error);
  ASSERT_TRUE(png) << error;
  EXPECT_EQ(png->Width(), 3);
  EXPECT_EQ(png->Height(), 2);
  EXPECT_EQ(png->At(0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(png->At(2, 0), (Rgba{0, 0, 255, 128}));
  EXPECT_EQ(png->At(2, 1), (Rgba{100, 100, 100, 255}));
  EXPECT_EQ(png->At(3, 0), Rgba{});  // outside
  EXPECT_EQ(png->At(0, -1), Rgba{});
  // The top row: (255 + 0 + 0) / 3 = 85, alpha (255 + 255 + 128) / 3 = 212.67 -> 213.
  EXPECT_EQ(png->Average({0, 0, 3, 1}), (Rgba{85, 85, 85, 213}));
  // A box reaching past the corner counts only what is inside.
  EXPECT_EQ(png->Average({1, 1, 10, 10}), (Rgba{50, 50, 50, 255}));
  EXPECT_EQ(png->Average({5, 5, 9, 9}), Rgba{});
  EXPECT_EQ(png->Count({0, 0, 3, 2}, [](Rgba c) { return c.r > 200; }), 2);
}

TEST(PngImage, AMissingOrBrokenFileIsAReasonNotAPicture) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(PngImage::Load(dir / "none.png", &error));
  EXPECT_NE(error.find("none.png"), std::string::npos) << error;
  ASSERT_TRUE(files::WriteAll(dir / "junk.png", "not a png"));
  error.clear();
  EXPECT_FALSE(PngImage::Load(dir / "junk.png", &error));
  EXPECT_NE(error.find("junk.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::testing
