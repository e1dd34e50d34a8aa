// Pictures readied for the display when a scene loads, not on their first draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/assets.h"
#include "engine/platform/files.h"
#include "engine/platform/testing/temp_dir.h"
#include "engine/render/display.h"
#include "engine/render/display_internal.h"
#include "engine/world/picture_warm_up.h"
#include "engine/world/testing/world_fixture.h"

namespace engine {
namespace {

class PictureWarmUpTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Two small PNGs drawn and written by a display, and one whose header is whole but whose
    // pixels are not there.
    Display painter;
    ASSERT_TRUE(painter.Open({.width = 3, .height = 2, .offscreen = true}));
    std::filesystem::create_directories(assets / "Sprites");
    std::filesystem::create_directories(assets / "Scenes");
    for (const char* name : {"a", "b"}) {
      painter.SetClearColor(name[0] == 'a' ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
      painter.BeginFrame();
      painter.Present();
      ASSERT_TRUE(painter.SavePng(assets / "Sprites" / (std::string(name) + ".png")));
    }
    painter.Close();
    auto a = files::ReadAll(assets / "Sprites/a.png");
    ASSERT_TRUE(a);
    ASSERT_TRUE(files::WriteAll(assets / "Sprites/torn.png", a->substr(0, 33) + "no pixels here"));
    auto scene = [](std::string pictures) {
      return R"({"objects": [)" + pictures + "]}";
    };
    auto sprite = [](const char* name) {
      return std::string(R"({"name": ")") + name +
             R"(", "components": [{"type": "Sprite", "picture": "Sprites/)" + name + R"("}]})";
    };
    ASSERT_TRUE(files::WriteAll(assets / "Scenes/First.json", scene(sprite("a") + ", " + sprite("torn"))));
    ASSERT_TRUE(files::WriteAll(assets / "Scenes/Second.json", scene(sprite("a") + ", " + sprite("b"))));
    Assets::SetRoot(assets.Path());
    Assets::ClearCache();
    ASSERT_TRUE(display.Open({.width = 16, .height = 16, .offscreen = true}));
  }
  void TearDown() override {
    Runtime::Reset();
    Assets::ClearCache();
    display.Close();
    WorldTest::TearDown();
  }
  std::size_t Textures() const { return display.Internals().pictureTextures.size(); }
  int TornWarnings() const { return log->Count(LogLevel::Warning, "Cannot read the pixels of 'Sprites/torn'"); }

  engine::testing::TempDir assets;
  Display display;
};

TEST_F(PictureWarmUpTest, ASceneLoadReadiesThePicturesItReadAndOnlyThose) {
  {
    PictureWarmUp warmUp(display);
    ASSERT_TRUE(Runtime::Get().LoadSceneNow("First"));
    // "a" has its texture before any frame is drawn; the torn one says so, once, at the load.
    EXPECT_EQ(Textures(), 1u);
    EXPECT_EQ(TornWarnings(), 1);

    // The next load readies what it read itself ("b"); "a" came from the cache.
    ASSERT_TRUE(Runtime::Get().LoadSceneNow("Second"));
    EXPECT_EQ(Textures(), 2u);

    // A load of pictures all in the cache has nothing to ready, and the torn one is not tried
    // again.
    ASSERT_TRUE(Runtime::Get().LoadSceneNow("First"));
    EXPECT_EQ(Textures(), 2u);
    EXPECT_EQ(TornWarnings(), 1);
  }
  // Once it is gone, a load leaves its pictures to their first draw.
  Runtime::Reset();
  Assets::ClearCache();
  ASSERT_EQ(Textures(), 0u);
  ASSERT_TRUE(Runtime::Get().LoadSceneNow("Second"));
  EXPECT_EQ(Textures(), 0u);
}

TEST_F(PictureWarmUpTest, AClosedDisplayReadiesNothing) {
  PictureWarmUp warmUp(display);
  display.Close();
  ASSERT_TRUE(Runtime::Get().LoadSceneNow("First"));
  EXPECT_EQ(TornWarnings(), 0);
}

}  // namespace
}  // namespace engine
