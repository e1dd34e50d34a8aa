// The kit's checks on a run's log, on runs made up here: which lines a clean run may have;
// and its helpers on screenshots, asset files and the locale, on small cases made here.
#include "e2e/checks.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/platform/files.h"
#include "engine/platform/testing/temp_dir.h"

namespace e2e {
namespace {

using engine::LogLevel;
using engine::testing::PngImage;
using engine::testing::Rgba;

Result Logged(std::vector<LogLine> log) {
  Result r;
  r.log = std::move(log);
  return r;
}

TEST(E2eChecks, OnlyTheNoSoundDeviceWarningIsExpected) {
  const LogLine noDevice{LogLevel::Warning, "[Audio] No sound: no device; sounds are not heard"};
  struct Case {
    const char* name;
    std::vector<LogLine> log;
    std::vector<std::string> unexpected;
  };
  // Two cases share one half of the excused line: the [Audio] tag with another text, and the text
  // under another tag. Both stay unexpected, so a match on either half alone would fail here. The
  // last case logs its warning before its error yet expects the error first.
  const Case cases[] = {
      {"info only", {{LogLevel::Info, "[App] Scene Boot"}}, {}},
      {"no device", {noDevice}, {}},
      {"another audio warning", {{LogLevel::Warning, "[Audio] Clip 'x' not found"}}, {"[Audio] Clip 'x' not found"}},
      {"the words elsewhere", {{LogLevel::Warning, "[Save] sounds are not heard"}}, {"[Save] sounds are not heard"}},
      {"an error, then a warning", {noDevice, {LogLevel::Warning, "[UI] w"}, {LogLevel::Error, "[App] e"}},
       {"[App] e", "[UI] w"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Logged(c.log);
    EXPECT_EQ(UnexpectedLines(r), c.unexpected);
    // ErrorsAndWarnings keeps the no-device line that UnexpectedLines drops; the comparison adds 1
    // for it, as in 2 + 1 = 3 for the last case. It looks at the first line alone, so a case with
    // noDevice must put it in front, and once.
    EXPECT_EQ(ErrorsAndWarnings(r).size(), c.unexpected.size() + (c.log.front().text == noDevice.text));
  }
}

TEST(E2eChecks, AnalyticsAreReadInTheOrderLogged) {
  // Two lines are there to be mistaken: the [Quiz] one has an event's name without the analytics
  // tag, and lamp_open_more begins with lamp_open, so a match by prefix would take it too.
  const Result r = Logged({{LogLevel::Info, "[Analytics] lamp_open | lamp_id=0"},
                           {LogLevel::Info, "[Quiz] lamp_result"},
                           {LogLevel::Info, "[Analytics] quiz_start | lamp_id=0"},
                           {LogLevel::Info, "[Analytics] lamp_result | lamp_id=0, score=200"},
                           {LogLevel::Info, "[Analytics] lamp_open_more | lamp_id=1"}});
  EXPECT_EQ(AnalyticsLines(r), (std::vector<std::string>{"lamp_open | lamp_id=0", "quiz_start | lamp_id=0",
                                                          "lamp_result | lamp_id=0, score=200",
                                                          "lamp_open_more | lamp_id=1"}));
  // The names are asked for in the reverse of the logged order, so the result shows that the log
  // decides and the argument list merely selects.
  EXPECT_EQ(AnalyticsOrder(r, {"lamp_result", "lamp_open"}), (std::vector<std::string>{"lamp_open", "lamp_result"}));
  EXPECT_EQ(Field(r.Analytics("lamp_result").at(0), "score"), "200");
  EXPECT_EQ(Field(r.Analytics("lamp_result").at(0), "passed"), "<none>");
}

TEST(E2eChecks, AWorldStatePairsItsIdsWithTheirValues) {
  const auto level = engine::Json::parse(
      R"({"worldStateIds": ["door_1", "bridge_1"], "worldStateValues": [1, 0], "inventoryItemIds": ["key", "rope"]})");
  // Pairs go by position: door_1 is first and takes 1, bridge_1 second and takes 0. The map then
  // sorts by id, hence the other order here.
  EXPECT_EQ(WorldState(level), (std::map<std::string, int>{{"bridge_1", 0}, {"door_1", 1}}));
  EXPECT_TRUE(WorldState(engine::Json::parse(R"({"worldStateIds": [], "worldStateValues": []})")).empty());
  EXPECT_EQ(Strings(level["inventoryItemIds"]), (std::vector<std::string>{"key", "rope"}));
}

// A picture of w x h written as a PNG file.
void WritePicture(const fs::path& file, int w, int h, const std::function<Rgba(int, int)>& colour) {
  // RGBA32 puts the bytes in memory as red, green, blue, alpha on either byte order, which the
  // writes through p[0] to p[3] rely on.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  EXPECT_NE(s, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba c = colour(x, y);
      // Rows lie `pitch` bytes apart, which may be more than 4 * w, so the pixel (3, 2) is at 2 *
      // pitch + 12.
      auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

// The same read back as tests read screenshots.
PngImage Picture(int w, int h, const std::function<Rgba(int, int)>& colour) {
  engine::testing::TempDir dir;
  WritePicture(dir / "p.png", w, h, colour);
  std::string error;
  auto png = PngImage::Load(dir / "p.png", &error);
  EXPECT_TRUE(png) << error;
  // A failed load has already failed the test above; the empty picture lets the caller go on
  // without reading an empty optional.
  return png.value_or(PngImage{});
}

constexpr Rgba kGrey{100, 100, 100, 255};

TEST(E2eChecks, ScreenshotsDifferWhereASampledPixelDoes) {
  const auto grey = Picture(6, 4, [](int, int) { return kGrey; });
  // One pixel off, at (3, 2), and by one step of blue only.
  const auto speck = Picture(6, 4, [](int x, int y) { return x == 3 && y == 2 ? Rgba{100, 100, 101, 255} : kGrey; });
  EXPECT_EQ(Differing(grey, grey), 0);
  EXPECT_EQ(FirstDifference(grey, grey), "");
  EXPECT_EQ(Differing(grey, speck), 1);
  EXPECT_EQ(FirstDifference(grey, speck), "(3, 2): rgba(100, 100, 100, 255) and rgba(100, 100, 101, 255)");
  struct Case {
    int step, top, differing;
  };
  // The speck is at (3, 2). Step 2 from row 0 samples columns 0, 2 and 4 and misses it; step 3
  // from row 2 samples columns 0 and 3 of row 2 and hits it, so the sampling starts at `top`
  // itself. From row 3 the speck lies above the part compared.
  for (const Case c : {Case{2, 0, 0}, Case{3, 2, 1}, Case{1, 3, 0}, Case{1, 2, 1}}) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << ", from row " << c.top);
    EXPECT_EQ(Differing(grey, speck, c.step, c.top), c.differing);
  }
  // Another size fails the test; the part only one of them has counts as differing.
  const auto wider = Picture(8, 4, [](int, int) { return kGrey; });
  int differing = 0;
  // The macro passes when its statement makes exactly one non-fatal failure with this text; the
  // assignment inside keeps the count for the next check.
  EXPECT_NONFATAL_FAILURE(differing = Differing(grey, wider), "screenshots of 6 x 4 and 8 x 4");
  EXPECT_EQ(differing, 2 * 4);
}

TEST(E2eChecks, ColoursAreCountedOverTheSamplesOfABoxAtTheBitsAsked) {
  // Left half grey, right half two near reds in alternate columns, one green pixel at (5, 0).
  const auto shot = Picture(6, 2, [](int x, int y) {
    // Tested first because column 5 is odd and would otherwise be the first red. The picture thus
    // has 6 grey pixels, 3 of the first red, 2 of the second and 1 green.
    if (x == 5 && y == 0) return Rgba{0, 200, 0, 255};
    if (x < 3) return kGrey;
    return x % 2 ? Rgba{200, 10, 10, 255} : Rgba{201, 12, 9, 255};
  });
  EXPECT_EQ(ColourCounts(shot, 1).size(), 4u);
  EXPECT_EQ(ColourCounts(shot, 1, 4).size(), 3u) << "the two reds share their top four bits";
  EXPECT_EQ(ColourCounts(shot, 2).size(), 2u) << "columns 0, 2, 4: grey and one red";
  const auto right = ColourCounts(shot, 1, 4, engine::testing::PixelBox{3, 0, 6, 2});
  ASSERT_EQ(right.size(), 2u);
  int samples = 0;
  for (const auto& [colour, n] : right) samples += n;
  EXPECT_EQ(samples, 6);
  // The map runs by rising key. Green has 0 in its top red bits and the reds have 12, so its
  // coming first also fixes that red sits above green in the key.
  EXPECT_EQ(right.begin()->second, 1) << "the green, the lowest key";
  // Both reds are near the first within 3, alpha aside; the grey and the green are not.
  EXPECT_EQ(shot.Count({0, 0, 6, 2}, Near{{200, 10, 10, 0}, 3}), 5);
  // The tolerance is a strict bound: 12 - 10 = 2 is not less than 2, so just the 3 pixels of the
  // first red remain.
  EXPECT_EQ(shot.Count({0, 0, 6, 2}, Near{{200, 10, 10, 255}, 2}), 3) << "the other red is 2 away in green";
  EXPECT_EQ(shot.Count({0, 0, 6, 2}, Near{{100, 100, 100, 255}, 1}), 6);
}

TEST(E2eChecks, APicturesHueIsTheMeanOfItsStronglyColouredPixels) {
  struct Case {
    const char* name;
    Rgba colour;
    std::optional<double> hue;
  };
  // Worked for blue: the spread is 240 - 40 = 200, so the hue is 240 + 60 * (40 - 60) / 200 = 234.
  // The nearly grey one has a spread of 160 - 101 = 59, just under the 60 that a hue needs.
  const Case cases[] = {
      {"red", {220, 20, 20, 255}, 0},          {"yellow", {200, 200, 0, 255}, 60},
      {"green", {30, 180, 30, 255}, 120},      {"blue", {40, 60, 240, 255}, 234},
      {"violet", {150, 60, 240, 255}, 270},    {"grey", kGrey, std::nullopt},
      {"nearly grey", {160, 130, 101, 255}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hue = HueOf(c.colour);
    ASSERT_EQ(hue.has_value(), c.hue.has_value());
    if (hue) {
      EXPECT_NEAR(*hue, *c.hue, 0.5);
    }
  }
  // Red and a red leaning to violet meet across 0 degrees; the transparent and the grey pixels
  // have no say.
  const auto crystal = Picture(4, 1, [](int x, int) {
    return std::array{Rgba{220, 20, 20, 255}, Rgba{220, 20, 87, 255}, Rgba{20, 220, 20, 0}, kGrey}[x];
  });
  ASSERT_TRUE(Hue(crystal));
  EXPECT_NEAR(*Hue(crystal), 350, 0.5);
  EXPECT_FALSE(Hue(Picture(2, 1, [](int, int) { return kGrey; })));
  // A match keeps to the tolerance on both sides of the circle's seam.
  const OfHue reddish{350};
  EXPECT_TRUE(reddish(Rgba{220, 50, 20, 255})) << "9 degrees";
  EXPECT_TRUE(reddish(Rgba{220, 20, 110, 255})) << "333 degrees";
  EXPECT_FALSE(reddish(Rgba{220, 90, 20, 255})) << "21 degrees";
  EXPECT_FALSE(reddish(Rgba{220, 20, 140, 255})) << "324 degrees";
  EXPECT_FALSE(reddish(kGrey));
}

TEST(E2eChecks, AScenesPictureIsFoundByItsObjectsIdAndAnInstancesOverride) {
  engine::testing::TempDir assets;
  fs::create_directories(assets / "Scenes");
  fs::create_directories(assets / "Sprites");
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read. The slot lies under its parent's `children` and has a component without a picture first,
  // so the search must go down the tree and past the Button.
  std::ofstream(assets / "Scenes" / "S.json") << R"(// a scene file with comments
{ "objects": [
    { "id": "book", "name": "Book", "children": [
        { "id": "slot", "components": [{ "type": "Button" },
                                       { "type": "Image", "picture": "Sprites/red" }] } ] },
    { "template": "Templates/Hud", "id": "hud", "set": { "Slot/Image.picture": "Sprites/green" } },
    { "id": "lost", "components": [{ "type": "Image", "picture": "Sprites/missing" }] }
] })";
  // The widths differ, 2 and 3, so that Width() tells below which file was read.
  WritePicture(assets / "Sprites" / "red.png", 2, 1, [](int, int) { return Rgba{220, 20, 20, 255}; });
  WritePicture(assets / "Sprites" / "green.png", 3, 1, [](int, int) { return Rgba{30, 180, 30, 255}; });

  const auto red = ScenePicture("S", "slot", {}, assets.Path());
  ASSERT_TRUE(red);
  EXPECT_EQ(red->Width(), 2);
  const auto green = ScenePicture("S", "hud", "Slot/Image.picture", assets.Path());
  ASSERT_TRUE(green);
  EXPECT_EQ(green->Width(), 3);

  // A null result passes the inner EXPECT_FALSE, so the one failure caught is ScenePicture's own;
  // a picture returned here would add a second and fail the test.
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(ScenePicture("S", "shelf", {}, assets.Path())), "no object \"shelf\"");
  // The book's child has a picture, which must not be taken for the book's.
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(ScenePicture("S", "book", {}, assets.Path())), "names no picture");
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(ScenePicture("S", "hud", "Other/Image.picture", assets.Path())),
                          "names no picture under Other/Image.picture");
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(ScenePicture("S", "lost", {}, assets.Path())), "Sprites/missing");
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(ScenePicture("T", "slot", {}, assets.Path())), "T.json");
}

TEST(E2eChecks, AnAssetIsWrittenOrChangedInTheGamesOwnCopyOnly) {
  Game game;
  // Reads through OwnAssets(), whose first call makes the copy; later calls give the same folder,
  // changes included.
  const auto copy = [&](const char* file) { return engine::files::ReadAll(game.OwnAssets() / file).value_or("<none>"); };
  const std::string from = R"("scenes")";
  ReplaceInAsset(game, "Scenes/scenes.json", from, R"("scenes_renamed")");
  EXPECT_NE(copy("Scenes/scenes.json").find(R"("scenes_renamed")"), std::string::npos) << copy("Scenes/scenes.json");
  EXPECT_FALSE(BuildList().empty()) << "the source tree's list is untouched";
  WriteAsset(game, "Scenes/Own.json", R"({"objects": []})");
  EXPECT_EQ(copy("Scenes/Own.json"), R"({"objects": []})");
  EXPECT_FALSE(engine::files::Exists(std::string(NMT_SOURCE_DIR) + "/assets/Scenes/Own.json"));

  EXPECT_NONFATAL_FAILURE(ReplaceInAsset(game, "Scenes/scenes.json", "no such text", "x"), "no such text");
  EXPECT_NONFATAL_FAILURE(ReplaceInAsset(game, "Scenes/NoSuchFile.json", from, "x"), "NoSuchFile.json");
  // Scenes is a folder in the copy, so it cannot be opened as a file to write.
  EXPECT_NONFATAL_FAILURE(WriteAsset(game, "Scenes", "a folder"), "Scenes");
}

// The variables start in different states (set to another value, set where the locale wants none,
// unset), so that each way of putting one back is tried.
TEST(E2eChecks, TheUkrainianLocaleLastsAsLongAsItsObject) {
  ::setenv("LANGUAGE", "en_GB", 1);
  ::setenv("LC_ALL", "C", 1);
  ::unsetenv("LC_MESSAGES");
  const char* lang = ::getenv("LANG");
  // Copied, since later changes to the environment may leave getenv's pointer stale.
  const std::string langBefore = lang ? lang : "<unset>";
  {
    UkrainianLocale locale;
    EXPECT_STREQ(::getenv("LANGUAGE"), "uk_UA");
    EXPECT_STREQ(::getenv("LANG"), "uk_UA.UTF-8");
    EXPECT_EQ(::getenv("LC_ALL"), nullptr);
    EXPECT_EQ(::getenv("LC_MESSAGES"), nullptr);
    EXPECT_EQ(engine::Culture::Current().decimalSeparator, ",");
  }
  EXPECT_STREQ(::getenv("LANGUAGE"), "en_GB");
  EXPECT_STREQ(::getenv("LC_ALL"), "C");
  // Unset before, so it must be gone again and not left as an empty string.
  EXPECT_EQ(::getenv("LC_MESSAGES"), nullptr);
  lang = ::getenv("LANG");
  EXPECT_EQ(lang ? lang : "<unset>", langBefore);
  EXPECT_EQ(engine::Culture::Current().decimalSeparator, ".");
}

}  // namespace
}  // namespace e2e
