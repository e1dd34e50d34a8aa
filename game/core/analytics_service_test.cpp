#include "game/core/analytics_service.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "engine/platform/culture.h"
#include "engine/scene/runtime.h"
#include "game/core/game_difficulty_settings.h"
#include "game/core/level_score_manager.h"
#include "game/core/scene_analytics_tracker.h"
#include "game/core/testing/core_test.h"

namespace {

using core_testing::CoreTest;
using engine::LogLevel;

class AnalyticsTest : public CoreTest {
 protected:
  void TearDown() override {
    engine::Culture::SetCurrent(engine::Culture::Invariant());
    CoreTest::TearDown();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& r : log->Records())
      if (r.message.rfind("[Analytics]", 0) == 0) {
        EXPECT_EQ(r.level, LogLevel::Info);
        out.push_back(r.message);
      }
    return out;
  }
};

struct ValueCase {
  std::string name;
  AnalyticsValue value;
  std::string invariant;
  std::string ukrainian;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class AnalyticsValueTest : public AnalyticsTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(AnalyticsValueTest, ValuesPrintInTheCulturesNumberFormat) {
  const ValueCase& c = GetParam();
  engine::Culture::SetCurrent(engine::Culture::Invariant());
  EXPECT_EQ(c.value.Text(), c.invariant);
  engine::Culture::SetCurrent(engine::Culture::Ukrainian());
  EXPECT_EQ(c.value.Text(), c.ukrainian);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AnalyticsValueTest,
    ::testing::Values(
        ValueCase{"None", AnalyticsValue(), "null", "null"},
        ValueCase{"Null", nullptr, "null", "null"},
        ValueCase{"NullText", static_cast<const char*>(nullptr), "null", "null"},
        ValueCase{"EmptyText", "", "", ""},
        ValueCase{"TextAsIs", "a=b, \"c\"", "a=b, \"c\"", "a=b, \"c\""},
        ValueCase{"LiteralIsTextNotBool", "x", "x", "x"},
        ValueCase{"True", true, "True", "True"},
        ValueCase{"False", false, "False", "False"},
        ValueCase{"Negative", -42, "-42", "-42"},
        ValueCase{"Lowest", std::numeric_limits<std::int32_t>::min(), "-2147483648",
                  "-2147483648"},
        ValueCase{"WholeFloat", 130.0f, "130", "130"},
        ValueCase{"HalfFloat", 142.5f, "142.5", "142,5"},
        ValueCase{"SevenDigits", 400.0f / 3.0f, "133.3333", "133,3333"},
        ValueCase{"TenMillion", 1e7f, "1E+07", "1E+07"},
        ValueCase{"JustBelowTenMillion", 9999999.0f, "9999999", "9999999"},
        ValueCase{"Tiny", 0.00005f, "5E-05", "5E-05"},
        ValueCase{"SmallestPlain", 0.0001f, "0.0001", "0,0001"},
        ValueCase{"NamedEnum", LevelScoreManager::LampQuizType::Key, "Key", "Key"},
        ValueCase{"UnnamedEnum", static_cast<GameDifficultyLevel>(-3), "-3", "-3"}),
    [](const auto& info) { return info.param.name; });

TEST_F(AnalyticsTest, TheLineHoldsTheNameAndTheDataInOrder) {
  AnalyticsService::Log("   ");
  AnalyticsService::Log("");
  AnalyticsService::Log("\t\n", {{"a", 1}});
  AnalyticsService::Log("bare");
  AnalyticsService::Log("empty_map", AnalyticsData{});
  AnalyticsService::Log("lamp_result",
                        {{"scene", "Level1"},
                         {"lamp_id", 2},
                         {"quiz_type", LevelScoreManager::LampQuizType::Practice},
                         {"score", 142},
                         {"passed", true},
                         {"note", ""},
                         {"missing", nullptr}});
  AnalyticsData data{{"b", 1}, {"a", 2}};
  data.Set("b", 3);  // replaced in its place
  AnalyticsService::Log("order", data);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "[Analytics] bare",
                         "[Analytics] empty_map",
                         "[Analytics] lamp_result | scene=Level1, lamp_id=2, quiz_type=Practice, "
                         "score=142, passed=True, note=, missing=null",
                         "[Analytics] order | b=3, a=2",
                     }));
}

// A tracker in a loaded scene.
class TrackerTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    old = engine::Runtime::SetSceneBuilder(
        [](std::string_view, std::string*) -> std::function<void()> {
          return [] {
            auto* t = engine::CreateEntity("Tracker")->AddComponent<SceneAnalyticsTracker>();
            if (!entry.empty()) t->entryPoint = entry;
          };
        });
  }
  void TearDown() override {
    engine::Runtime::SetSceneBuilder(std::move(old));
    AnalyticsTest::TearDown();
  }
  SceneAnalyticsTracker* Open(const std::string& scene, const std::string& entryPoint = {}) {
    entry = entryPoint;
    EXPECT_TRUE(runtime().LoadSceneNow(scene));
    return runtime().FindFirst<SceneAnalyticsTracker>();
  }
  static inline std::string entry;
  engine::Runtime::SceneBuilder old;
};

TEST_F(TrackerTest, OpeningWritesTheSceneAndItsEntryPoint) {
  Open("Level1");
  Open("Level2", "home_level_button");
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "[Analytics] scene_open | scene=Level1, entry_point=unknown",
                         "[Analytics] scene_open | scene=Level2, entry_point=home_level_button",
                     }));  // leaving by a scene load writes no exit
}

TEST_F(TrackerTest, OneExitPerTrackerWhateverComesLater) {
  Open("Level1");
  log->Clear();
  runtime().SendApplicationPause(false);  // a resume is no exit
  runtime().SendApplicationPause(true);
  runtime().SendApplicationPause(true);
  runtime().SendQuit();
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "[Analytics] scene_exit | scene=Level1, reason=app_pause"}));

  SceneAnalyticsTracker* next = Open("Level2");
  log->Clear();
  next->LogExit("button", "HomeScene");
  next->LogExit("button", "Level3");
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "[Analytics] scene_exit | scene=Level2, reason=button, "
                         "target_scene=HomeScene"}));
}

TEST_F(TrackerTest, QuitWithoutAPauseWritesTheQuit) {
  Open("Level1");
  log->Clear();
  runtime().SendQuit();
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"[Analytics] scene_exit | scene=Level1, reason=app_quit"}));
}

}  // namespace
