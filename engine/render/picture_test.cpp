#include "engine/render/picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/testing/temp_dir.h"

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
  void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(dir / "Sprites" / name) << text;
  }
  testing::TempDir dir;
  std::filesystem::path previousRoot;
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

// Its pixels are read on the first look at them: a file whose header reads but whose pixels
// do not loads with its size, and the first look logs the fault once and finds nothing.
TEST_F(PictureFiles, PixelsThatCannotBeReadAreFoundMissingOnTheFirstLook) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
  };
  const Case cases[] = {
      {"torn", [](std::string& b) { b.resize(b.size() / 2); }},
      {"a bigger size in its header", [](std::string& b) { b[19] = 9; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Assets::ClearCache();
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

}  // namespace
}  // namespace engine
