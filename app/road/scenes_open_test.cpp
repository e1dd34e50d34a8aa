// Every scene of the build list, opened directly by name on a fresh data folder with no sound
// device, runs headless with exit 0, a log free of errors and warnings (but the one that says
// there is no sound) and a screenshot that is a picture. The cases come from scenes.json, so a
// scene added to the list is checked without a new test.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e/game_run.h"
#include "engine/serial/json_record.h"

namespace {

using engine::LogLevel;

std::vector<std::string> BuildList() {
  std::ifstream file(std::string(NMT_SOURCE_DIR) + "/assets/Scenes/scenes.json");
  auto json = engine::Json::parse(file, nullptr, false);
  std::vector<std::string> out;
  if (json.is_object() && json.contains("scenes") && json["scenes"].is_array())
    for (const auto& name : json["scenes"])
      if (name.is_string()) out.push_back(name.get<std::string>());
  // An unreadable list is a case of its own that fails, never an empty suite that passes.
  if (out.empty()) out.push_back("");
  return out;
}

bool Listed(const std::string& scene) {
  for (const auto& name : BuildList())
    if (name == scene) return true;
  return false;
}

void ExpectClean(const e2e::Result& r) {
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.Lines(LogLevel::Error), std::vector<std::string>{}) << r.output;
  for (const std::string& line : r.Lines(LogLevel::Warning))
    EXPECT_EQ(line.rfind("[Audio]", 0) == 0 && line.find("sounds are not heard") != std::string::npos,
              true)
        << "unexpected warning: " << line;
}

// A picture, not a flat fill or a clear colour with a speck on it: many colours, none of them
// covering almost all of it (a calm background may hold nine tenths).
void ExpectPicture(const e2e::Result& r) {
  ASSERT_TRUE(r.screenshot) << r.screenshotError << "\n" << r.output;
  const auto& shot = *r.screenshot;
  std::set<std::uint32_t> colours;
  std::map<std::uint32_t, int> counts;
  for (int y = 0; y < shot.Height(); y += 2)
    for (int x = 0; x < shot.Width(); x += 2) {
      const auto p = shot.At(x, y);
      const std::uint32_t c = (std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b;
      colours.insert(c);
      ++counts[c];
    }
  int most = 0;
  for (const auto& [c, n] : counts) most = std::max(most, n);
  const int samples = ((shot.Width() + 1) / 2) * ((shot.Height() + 1) / 2);
  EXPECT_GE(colours.size(), 64u) << "a flat screen";
  EXPECT_LT(most, samples * 97 / 100) << "one colour covers nearly all of the screen";
}

class SceneOpens : public testing::TestWithParam<std::string> {};

TEST_P(SceneOpens, ThirtyFramesOnAFreshFolderRunCleanAndDrawAPicture) {
  ASSERT_FALSE(GetParam().empty()) << "assets/Scenes/scenes.json lists no scene";
  e2e::Game game;
  auto r = game.Run({.args = {"--scene", GetParam()}, .frames = 30, .screenshot = true});
  ExpectClean(r);
  ExpectPicture(r);
}

INSTANTIATE_TEST_SUITE_P(BuildList, SceneOpens, testing::ValuesIn(BuildList()),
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
  ExpectClean(r);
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
  ExpectClean(r);
  EXPECT_GT(r.peakResidentKb, 0);
  EXPECT_LT(r.peakResidentKb, 80 * 1024) << "peak resident " << r.peakResidentKb << " kB";
}

}  // namespace
