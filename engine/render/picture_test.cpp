#include "engine/render/picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/testing/temp_dir.h"
#include "engine/render/display.h"
#include "engine/render/display_internal.h"
#include "engine/render/painter.h"
#include "engine/render/picture_decoding.h"

namespace engine {
namespace {

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot = Assets::Root();
    std::filesystem::create_directories(dir / "Sprites");
    Assets::SetRoot(dir.Path());
    Assets::ClearCache();
  }
  void TearDown() override {
    Assets::ClearCache();
    Assets::SetRoot(previousRoot);
  }
  void WritePng(const std::string& name, int w, int h, Uint32 rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, rgba >> 24, (rgba >> 16) & 255,
                                         (rgba >> 8) & 255, rgba & 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir / "Sprites" / (name + ".png")).string().c_str()), 0);
    SDL_FreeSurface(s);
  }
  // A picture of every kind of pixel: noise in colour and alpha (clear, half, opaque), in the
  // file's own format (RGBA32, RGB24 or INDEX8, whose palette is the first 256 pixels).
  void WriteNoise(const std::string& name, int w, int h, Uint32 format, std::uint32_t seed = 1) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        for (int c = 0; c < 4; ++c) p[c] = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
        if (x < w / 3) p[3] = 0;
        else if (x < 2 * w / 3) p[3] = 255;
      }
    SDL_Surface* file = s;
    if (format == SDL_PIXELFORMAT_INDEX8) {
      file = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, format);
      SDL_Color colours[256];
      for (int i = 0; i < 256; ++i) {
        const auto* p = static_cast<std::uint8_t*>(s->pixels) + (i / w % h) * s->pitch + (i % w) * 4;
        colours[i] = {p[0], p[1], p[2], 255};
      }
      SDL_SetPaletteColors(file->format->palette, colours, 0, 256);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          static_cast<std::uint8_t*>(file->pixels)[y * file->pitch + x] = static_cast<std::uint8_t>((x * 7 + y * 13) & 255);
    } else if (format != SDL_PIXELFORMAT_RGBA32) {
      file = SDL_ConvertSurfaceFormat(s, format, 0);
    }
    ASSERT_EQ(IMG_SavePNG(file, (dir / "Sprites" / (name + ".png")).string().c_str()), 0);
    if (file != s) SDL_FreeSurface(file);
    SDL_FreeSurface(s);
  }
  void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(dir / "Sprites" / name) << text;
  }
  // Pictures loaded from now on are decoded on their first look (false), or at once on workers
  // as when the game draws (true).
  void Drawing(bool on) {
    if (!on) {
      display.Close();
      render_detail::ForgetFramesDrawn();
      return;
    }
    std::string error;
    ASSERT_TRUE(display.Open({.width = 64, .height = 48, .offscreen = true}, &error)) << error;
    display.BeginFrame();
  }
  testing::TempDir dir;
  std::filesystem::path previousRoot;
  Display display;
};

TEST_F(PictureFiles, LoadsAPngWithDefaults) {
  WritePng("box", 30, 20, 0x11223380);
  std::string error;
  auto pic = Assets::Load<Picture>("Sprites/box", &error);
  ASSERT_NE(pic, nullptr) << error;
  EXPECT_EQ(pic->Width(), 30);
  EXPECT_EQ(pic->Height(), 20);
  EXPECT_EQ(pic->PixelsPerUnit(), 100.0f);
  EXPECT_EQ(pic->Pivot(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(pic->SizeInUnits(), Vec2(0.3f, 0.2f));
  Color c = pic->PixelAt(3, 3);
  EXPECT_NEAR(c.r, 0x11 / 255.0f, 1e-6);
  EXPECT_NEAR(c.a, 0x80 / 255.0f, 1e-6);
  EXPECT_EQ(pic->PixelAt(30, 0), Color::Clear());
  EXPECT_EQ(Assets::Load<Picture>("Sprites/box"), pic);  // shared
}

TEST_F(PictureFiles, ReadsItsSettingsFile) {
  WritePng("hero", 64, 128, 0xFFFFFFFF);
  WriteText("hero.picture.json",
            R"({ "pixelsPerUnit": 64, "pivot": [0.5, 0], "border": [4, 5, 6, 7] })");
  auto pic = Assets::Load<Picture>("Sprites/hero");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->PixelsPerUnit(), 64.0f);
  EXPECT_EQ(pic->Pivot(), Vec2(0.5f, 0.0f));
  EXPECT_EQ(pic->SizeInUnits(), Vec2(1.0f, 2.0f));
  ASSERT_TRUE(pic->HasBorder());
  EXPECT_EQ(pic->Border()[1], 5.0f);
}

TEST_F(PictureFiles, ABrokenFileIsAnErrorAndABrokenSettingsFileIsIgnored) {
  WriteText("junk.png", "not a png");
  std::string error;
  EXPECT_EQ(Assets::Load<Picture>("Sprites/junk", &error), nullptr);
  EXPECT_FALSE(error.empty());

  WritePng("odd", 4, 4, 0xFFFFFFFF);
  WriteText("odd.picture.json", R"({ "pixelsPerUnit": "many", "pivot": [1] )");
  LogCapture log;
  Log::SetStderrEnabled(false);
  auto pic = Assets::Load<Picture>("Sprites/odd");
  Log::SetStderrEnabled(true);
  EXPECT_EQ(log.Count(LogLevel::Warning, "[Picture] Ignoring"), 1);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->PixelsPerUnit(), 100.0f);
  EXPECT_EQ(pic->Pivot(), Vec2(0.5f, 0.5f));
}

// Its pixels are read on the first look at them, or on a worker while the game draws: either
// way a file whose header reads but whose pixels do not loads with its size, and the first look
// logs the fault once and finds nothing.
TEST_F(PictureFiles, PixelsThatCannotBeReadAreFoundMissingOnTheFirstLook) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
  };
  const Case cases[] = {
      {"torn", [](std::string& b) { b.resize(b.size() / 2); }},
      {"a bigger size in its header", [](std::string& b) { b[19] = 9; }},
  };
  for (bool ahead : {false, true})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (ahead ? ", decoded ahead" : ", on the first look"));
    Assets::ClearCache();
    Drawing(ahead);
    WritePng("whole", 6, 5, 0x336699FF);
    std::ifstream in(dir / "Sprites" / "whole.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    c.damage(bytes);
    WriteText("damaged.png", bytes);
    LogCapture log;
    Log::SetStderrEnabled(false);
    auto pic = Assets::Load<Picture>("Sprites/damaged");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->Height(), 5);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "nothing read yet";
    EXPECT_EQ(pic->PixelAt(1, 1), Color::Clear());
    EXPECT_FALSE(pic->IsOpaque(0, 0, 1, 1));
    EXPECT_EQ(pic->Surface(), nullptr);
    Log::SetStderrEnabled(true);
    EXPECT_EQ(log.Count(LogLevel::Warning, "[Picture] Cannot read the pixels of 'Sprites/damaged'"),
              1);

    // The whole file gives the same pixels on its first look as ever.
    auto whole = Assets::Load<Picture>("Sprites/whole");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Width(), 6);
    EXPECT_EQ(whole->Height(), 5);
    const Color px = whole->PixelAt(5, 4);
    EXPECT_NEAR(px.r, 0x33 / 255.0f, 1e-6f);
    EXPECT_NEAR(px.b, 0x99 / 255.0f, 1e-6f);
    EXPECT_TRUE(whole->IsOpaque(0, 0, 6, 5));
  }
}

struct Look {
  std::vector<Color> pixels;
  std::vector<bool> opaque;  // of a few regions
  std::vector<render_detail::CoverPart> cover;
};

Look LookAt(const Picture& pic) {
  Look look;
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) look.pixels.push_back(pic.PixelAt(x, y));
  const int w = pic.Width(), h = pic.Height();
  for (const SDL_Rect& r : {SDL_Rect{0, 0, w, h}, SDL_Rect{w / 3, 0, w / 3, h}, SDL_Rect{w / 3, 1, 2, 2},
                            SDL_Rect{w / 3 - 1, 0, 2, h}, SDL_Rect{2 * w / 3, 0, 1, 1}})
    look.opaque.push_back(pic.IsOpaque(r.x, r.y, r.w, r.h));
  look.cover = pic.Cover();
  return look;
}

void ExpectSame(const Look& a, const Look& b) {
  ASSERT_EQ(a.pixels.size(), b.pixels.size());
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    ASSERT_EQ(a.pixels[i], b.pixels[i]) << "pixel " << i;
  EXPECT_EQ(a.opaque, b.opaque);
  ASSERT_EQ(a.cover.size(), b.cover.size());
  for (std::size_t i = 0; i < a.cover.size(); ++i) {
    const auto &p = a.cover[i], &q = b.cover[i];
    EXPECT_TRUE(p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h && p.opaque == q.opaque &&
                p.uniform == q.uniform && p.pixel == q.pixel)
        << "part " << i;
  }
}

// What a worker made of a file is what the first look makes of it, whatever the file's format:
// RGBA as the art is stored, and files without alpha or with a palette, which are converted.
TEST_F(PictureFiles, APictureDecodedAheadLooksAsOneDecodedOnItsFirstLook) {
  struct Case {
    const char* name;
    Uint32 format;
  };
  const Case cases[] = {{"rgba", SDL_PIXELFORMAT_RGBA32},
                        {"rgb", SDL_PIXELFORMAT_RGB24},
                        {"palette", SDL_PIXELFORMAT_INDEX8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteNoise(c.name, 90, 70, c.format);
    Assets::ClearCache();
    Drawing(false);
    auto onFirstLook = Assets::Load<Picture>(std::string("Sprites/") + c.name);
    ASSERT_NE(onFirstLook, nullptr);
    const Look expected = LookAt(*onFirstLook);
    if (c.format != SDL_PIXELFORMAT_RGBA32) {
      // Read as opaque RGBA.
      EXPECT_EQ(expected.pixels[5].a, 1.0f);
      EXPECT_TRUE(expected.opaque[0]);
    }
    onFirstLook.reset();
    // Looked at once a worker has made its pixels, and at once (before any worker began).
    for (bool ready : {true, false}) {
      SCOPED_TRACE(ready ? "decoded by a worker" : "looked at as soon as loaded");
      Assets::ClearCache();
      Drawing(true);
      auto ahead = Assets::Load<Picture>(std::string("Sprites/") + c.name);
      ASSERT_NE(ahead, nullptr);
      EXPECT_GT(render_detail::DecodeWorkers(), 0);
      if (ready) render_detail::WaitForDecoding();
      ExpectSame(LookAt(*ahead), expected);
    }
  }
}

// Pictures let go while their pixels are queued or being decoded (a scene left at once): the
// worker drops what it made, and the pictures loaded next are decoded as ever.
TEST_F(PictureFiles, PicturesLetGoWhileTheyAreDecodedCostNothingLater) {
  for (int i = 0; i < 12; ++i) WriteNoise("big" + std::to_string(i), 400, 300, SDL_PIXELFORMAT_RGBA32, i + 1);
  WriteNoise("small", 30, 20, SDL_PIXELFORMAT_RGBA32, 99);
  Drawing(false);
  const Look expected = LookAt(*Assets::Load<Picture>("Sprites/small"));
  Assets::ClearCache();
  Drawing(true);
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 12; ++i) ASSERT_NE(Assets::Load<Picture>("Sprites/big" + std::to_string(i)), nullptr);
    Assets::ClearCache();
  }
  auto small = Assets::Load<Picture>("Sprites/small");
  ASSERT_NE(small, nullptr);
  ExpectSame(LookAt(*small), expected);
}

// Once a software display's texture holds a picture's pixels the picture keeps no copy of its
// own: drawn scaled it is made from the texture, read it decodes its file again, and on another
// display after the first has closed it is drawn the same.
TEST_F(PictureFiles, APictureWhoseTextureHoldsItsPixelsDrawsAndReadsAsEver) {
  WriteNoise("sprite", 90, 70, SDL_PIXELFORMAT_RGBA32);
  Drawing(false);
  const Look expected = LookAt(*Assets::Load<Picture>("Sprites/sprite"));
  Assets::ClearCache();

  constexpr int kW = 160, kH = 120;
  // Three frames: at its size, then scaled twice, the second from the picture kept at that
  // size (or, without the software shortcuts, scaled by the renderer each time).
  auto frames = [&](const Picture& pic, bool keepScaled) {
    Display d;
    EXPECT_TRUE(d.Open({.width = kW, .height = kH, .offscreen = true}));
    d.Internals().keepScaled = keepScaled;
    std::vector<std::uint32_t> pixels;
    for (int frame = 0; frame < 3; ++frame) {
      d.SetClearColor(Color(0.2f, 0.4f, 0.6f, 1));
      d.BeginFrame();
      const Rect at = frame == 0 ? Rect{3, 5, 90, 70} : Rect{2, 1, 150, 111};
      d.GetPainter().DrawPicture(pic, at, {});
      d.Present();
      SDL_Surface* t = d.Internals().target;
      for (int y = 0; y < kH; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(t->pixels) + y * t->pitch);
        for (int x = 0; x < kW; ++x) pixels.push_back(row[x] & 0xFFFFFF);  // the target has no alpha
      }
    }
    return pixels;
  };
  auto renderer = Assets::Load<Picture>("Sprites/sprite");
  const auto byRenderer = frames(*renderer, false);
  renderer.reset();
  Assets::ClearCache();

  for (bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "decoded ahead" : "decoded on its first look");
    Assets::ClearCache();
    Drawing(ahead);
    auto pic = Assets::Load<Picture>("Sprites/sprite");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(frames(*pic, true), byRenderer) << "the first display";
    ExpectSame(LookAt(*pic), expected);
    EXPECT_EQ(frames(*pic, true), byRenderer) << "a display opened after the first closed";
  }
}

// Which pixels are not opaque, one bit each in rows of 64-pixel words: rows that end inside a
// word, just before or after one, or two words on; rows spaced wider than their pixels, the
// space between them clear (it must not be read as pixels).
TEST(Opacity, EachPixelThatIsNotWhollyOpaqueHasItsBit) {
  const std::uint8_t alphas[] = {0, 255, 128, 255, 255, 254, 1, 255, 255, 255, 255};
  for (int w : {1, 63, 64, 65, 130}) {
    for (const char* pattern : {"mixed", "opaque", "the last pixel clear", "clear"}) {
      SCOPED_TRACE(std::to_string(w) + " wide, " + pattern);
      const int h = 3, pitch = (w + 3) * 4;
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) * h, 0);
      const auto alphaAt = [&](int x, int y) -> std::uint8_t {
        const std::string_view p = pattern;
        if (p == "opaque") return 255;
        if (p == "clear") return 0;
        if (p == "the last pixel clear") return x == w - 1 && y == h - 1 ? 0 : 255;
        return alphas[(x * 7 + y * 3) % std::size(alphas)];
      };
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          std::uint8_t* p = &pixels[static_cast<std::size_t>(y) * pitch + x * 4];
          p[0] = static_cast<std::uint8_t>(x);
          p[1] = 0xFF;
          p[2] = static_cast<std::uint8_t>(y);
          p[3] = alphaAt(x, y);
        }
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, pitch,
                                                          SDL_PIXELFORMAT_RGBA32);
      ASSERT_NE(s, nullptr);
      bool whole = true;
      std::vector<std::uint64_t> bits{42};
      render_detail::FindOpacity(s, &whole, &bits);
      SDL_FreeSurface(s);
      const bool opaque = std::string_view(pattern) == "opaque";
      EXPECT_EQ(whole, opaque);
      if (opaque) {
        EXPECT_TRUE(bits.empty());
        continue;
      }
      const std::size_t words = (w + 63) / 64;
      ASSERT_EQ(bits.size(), words * h);
      for (int y = 0; y < h; ++y)
        for (std::size_t word = 0; word < words; ++word) {
          std::uint64_t expected = 0;
          for (int x = static_cast<int>(word) * 64; x < std::min<int>(w, (word + 1) * 64); ++x)
            if (alphaAt(x, y) != 255) expected |= std::uint64_t{1} << (x % 64);
          EXPECT_EQ(bits[y * words + word], expected) << "row " << y << ", word " << word;
        }
    }
  }
}

// The offscreen target draws a picture upright from its own pixels, so a texture made to turn
// or mirror it does not take them over: they are neither let go of nor decoded again.
TEST_F(PictureFiles, TheOffscreenTargetKeepsAPicturesPixelsBesideATextureMadeToMirrorIt) {
  WriteNoise("sprite", 90, 70, SDL_PIXELFORMAT_RGBA32);
  Drawing(true);
  auto pic = Assets::Load<Picture>("Sprites/sprite");
  ASSERT_NE(pic, nullptr);
  Painter& p = display.GetPainter();
  p.DrawPicture(*pic, {3, 5, 90, 70}, {});
  SDL_Surface* const pixels = pic->Surface();
  ASSERT_NE(pixels, nullptr);
  EXPECT_TRUE(display.Internals().pictureTextures.empty()) << "drawn upright without a texture";
  DrawOptions mirrored;
  mirrored.flipX = true;
  p.DrawPicture(*pic, {3, 5, 90, 70}, mirrored);
  EXPECT_TRUE(display.Internals().pictureTextures.count(pic->Id()));
  EXPECT_EQ(pic->Surface(), pixels);
  display.Present();
}

// A frame's dry run does not wait for a picture a worker is still decoding (it takes it to cover
// nothing and goes on); the draw itself waits and gives the pixels of a picture decoded before.
TEST_F(PictureFiles, TheDryRunGoesOnPastAPictureBeingDecodedAndTheDrawWaitsForIt) {
  WriteNoise("layer", 64, 48, SDL_PIXELFORMAT_RGBA32);
  const auto drawnPixels = [&] {
    const SDL_Surface* t = display.Internals().target;
    const auto* p = static_cast<const std::uint8_t*>(t->pixels);
    return std::vector<std::uint8_t>(p, p + static_cast<std::size_t>(t->pitch) * t->h);
  };
  Drawing(true);
  auto decoded = Assets::Load<Picture>("Sprites/layer");
  ASSERT_NE(decoded, nullptr);
  render_detail::WaitForDecoding();
  display.GetPainter().DrawPicture(*decoded, {0, 0, 64, 48}, {});
  const std::vector<std::uint8_t> expected = drawnPixels();
  decoded.reset();
  Drawing(false);

  Assets::ClearCache();
  Drawing(true);
  render_detail::HoldDecoding(true);
  // Should the dry run wait after all, it is let go of after a while rather than hanging.
  std::mutex m;
  std::condition_variable done;
  bool finished = false, rescued = false;
  std::thread watchdog([&] {
    std::unique_lock lock(m);
    if (!done.wait_for(lock, std::chrono::seconds(5), [&] { return finished; })) {
      rescued = true;
      render_detail::HoldDecoding(false);
    }
  });
  auto layer = Assets::Load<Picture>("Sprites/layer");
  ASSERT_NE(layer, nullptr);
  for (int i = 0; i < 5000 && !layer->BeingDecoded(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(layer->BeingDecoded());
  auto& occlusion = display.Internals().occlusion;
  occlusion.StartFrame(true, 64, 48);
  occlusion.StartDry();
  display.GetPainter().DrawPicture(*layer, {0, 0, 64, 48}, {});
  occlusion.EndDry();
  {
    std::lock_guard lock(m);
    finished = true;
  }
  done.notify_all();
  watchdog.join();
  EXPECT_FALSE(rescued) << "the dry run waited for the worker";
  render_detail::HoldDecoding(false);
  occlusion.StartPass(false);
  display.GetPainter().DrawPicture(*layer, {0, 0, 64, 48}, {});
  EXPECT_TRUE(occlusion.LeftOutIsCovered());
  occlusion.FinishFrame();
  EXPECT_EQ(drawnPixels(), expected);
  display.Present();
}

}  // namespace
}  // namespace engine
