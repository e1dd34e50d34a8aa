// Every scene of the build list, opened directly by name on a fresh data folder with no sound
// device, runs headless with exit 0, a log free of errors and warnings (but the one that says
// there is no sound) and a screenshot that is a picture. The cases come from scenes.json, so a
// scene added to the list is checked without a new test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "e2e/checks.h"
#include "e2e/game_run.h"

namespace {

using e2e::ExpectCleanExit;

// An unreadable list is a case of its own that fails, never an empty suite that passes.
std::vector<std::string> Cases() {
  auto scenes = e2e::BuildList();
  if (scenes.empty()) scenes.push_back("");
  return scenes;
}

bool Listed(const std::string& scene) {
  const auto scenes = e2e::BuildList();
  return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

// A picture, not a flat fill or a clear colour with a speck on it: many colours, none of them
// covering almost all of it (a calm background may hold nine tenths).
void ExpectPicture(const e2e::Result& r) {
  ASSERT_TRUE(r.screenshot) << r.screenshotError << "\n" << r.output;
  const auto counts = e2e::ColourCounts(*r.screenshot, 2);
  int most = 0, samples = 0;
  for (const auto& [c, n] : counts) {
    most = std::max(most, n);
    samples += n;
  }
  EXPECT_GE(counts.size(), 64u) << "a flat screen";
  EXPECT_LT(most, samples * 97 / 100) << "one colour covers nearly all of the screen";
}

class SceneOpens : public testing::TestWithParam<std::string> {};

TEST_P(SceneOpens, ThirtyFramesOnAFreshFolderRunCleanAndDrawAPicture) {
  ASSERT_FALSE(GetParam().empty()) << "assets/Scenes/scenes.json lists no scene";
  e2e::Game game;
  auto r = game.Run({.args = {"--scene", GetParam()}, .frames = 30, .screenshot = true});
  ExpectCleanExit(r);
  ExpectPicture(r);
}

INSTANTIATE_TEST_SUITE_P(BuildList, SceneOpens, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param.empty() ? "none" : info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(SceneOpensLonger, Level2RunsCleanForTenSeconds) {
  if (!Listed("Level2")) GTEST_SKIP() << "Level2 is not in the build list";
  e2e::Game game;
  auto r = game.Run({.args = {"--scene", "Level2"}, .frames = 600, .screenshot = true});
  ExpectCleanExit(r);
  ExpectPicture(r);
}

#if defined(__SANITIZE_ADDRESS__)
#define NMT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NMT_SANITIZED 1
#endif
#endif

TEST(SceneOpensLonger, Level1StaysUnderEightyMegabytesOverTenSeconds) {
#ifdef NMT_SANITIZED
  GTEST_SKIP() << "the address sanitizer's shadow memory is no measure of the game's";
#endif
  e2e::Game game;
  auto r = game.Run({.args = {"--scene", "Level1"}, .frames = 600});
  ExpectCleanExit(r);
  EXPECT_GT(r.peakResidentKb, 0);
  EXPECT_LT(r.peakResidentKb, 80 * 1024) << "peak resident " << r.peakResidentKb << " kB";
}

}  // namespace
