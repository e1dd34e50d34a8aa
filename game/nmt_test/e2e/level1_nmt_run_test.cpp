// The NMT lamp of Level1 played on the real executable: a test answered in any order and
// finished, its results, the review and the score reaching the lamp and the save; a second
// test run out of time; a third one abandoned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "e2e/checks.h"
#include "e2e/game_run.h"
#include "engine/assets/assets.h"
#include "game/core/game_difficulty_settings.h"
#include "game/nmt_test/core/question_kinds.h"
#include "game/nmt_test/core/time_budget.h"
#include "game/nmt_test/io/resources_quiz_loader.h"

namespace {

using engine::testing::PixelBox;
using engine::testing::Rgba;
using Fields = e2e::Fields;
using e2e::ExpectCleanLog;
using e2e::Field;
using e2e::TapAt;
using P = e2e::Point;
namespace Core = NmtTest::Core;

// Where things are on a 1280 x 720 screen: the lamp in the world at the start, and the
// screen laid out on 1280 x 720 canvas units.
constexpr P kNmtLamp{446, 450};
constexpr P kFirstOption{400, 232};
constexpr P kSecondOption{400, 308};
constexpr P kSave{400, 665};
constexpr P kNext{630, 665};
constexpr P kCloseTest{830, 665};
constexpr P kFinish{1080, 665};
constexpr P kStrip3{216, 45};
constexpr P kMyMistakes{330, 580};
constexpr P kToMap{640, 580};
constexpr P kReviewBack{640, 665};
// The grid's cell of a row (1..4) and a column (0 for А .. 4 for Д).
P Cell(int row, int col) { return {560.0f + 130.0f * col, 330.0f + 80.0f * (row - 1)}; }

// Frames of the first test: answered and finished, the review opened and left, accepted.
constexpr int kAfterReview = 106;  // the review is open
constexpr int kAccepted = 120;     // the lamp has its score
std::vector<e2e::Step> FirstTest() {
  return {TapAt(10, kNmtLamp),
          // 1: А, saved; on to 2, which stays unanswered.
          TapAt(20, kFirstOption), TapAt(26, kSave), TapAt(32, kNext),
          // 3 from the strip: Б, saved; on to the grid.
          TapAt(38, kStrip3), TapAt(44, kSecondOption), TapAt(50, kSave), TapAt(56, kNext),
          // 1->В, 2->Б, 3->В, 4->А, saved.
          TapAt(62, Cell(1, 2)), TapAt(68, Cell(2, 1)), TapAt(74, Cell(3, 2)), TapAt(80, Cell(4, 0)),
          TapAt(86, kSave), TapAt(92, kFinish), TapAt(100, kMyMistakes), TapAt(110, kReviewBack),
          TapAt(116, kToMap)};
}

class Level1NmtRun : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Assets::SetRoot(NMT_SOURCE_DIR "/assets");
    quiz = NmtTest::IO::ResourcesQuizLoader("Quizzes").Load("nmt_demo");
  }

  e2e::Launch Level1(std::vector<e2e::Step> input, long long frames, bool shot = false) const {
    return {.args = {"--scene", "Level1", "--size", "1280x720"},
            .frames = frames,
            .input = std::move(input),
            .screenshot = shot,
            .seed = 12345,
            .timeLimit = std::chrono::milliseconds(240'000)};
  }

  std::vector<Core::QuestionPtr> OfKind(std::string_view kind) const {
    std::vector<Core::QuestionPtr> out;
    for (const auto& q : quiz->questions)
      if (q && Core::QuestionKindKey(*q) == kind) out.push_back(q);
    return out;
  }

  // The longest countdown a Low pick (one question of each kind) can get.
  float LongestLowBudget() const {
    float longest = 0;
    for (const auto& a : OfKind(Core::kKind1of4))
      for (const auto& b : OfKind(Core::kKind1of5Letters))
        for (const auto& c : OfKind(Core::kKind1of5Shapes))
          for (const auto& d : OfKind(Core::kKindMatchMatrix4x5)) {
            Core::QuestionList pick{a, b, c, d};
            longest = std::max(longest, Core::TimeBudgetCalculator().Calculate(&quiz->meta, &pick).totalSeconds);
          }
    return longest;
  }

  // Numbers in the lines are the Ukrainian culture's whatever the machine's locale.
  e2e::UkrainianLocale locale;
  std::shared_ptr<Core::QuizDefinition> quiz;
};

// What makes every pick give 1 point of 7: the script's answers are wrong wherever a pick can
// put them, except row 1 of the grid.
TEST_F(Level1NmtRun, TheDemoQuizMakesTheScriptScoreTheSameForAnyPick) {
  Core::QuizPlanConfig plan;
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Low;
  GameDifficultySettings::ApplyToNmtPlan(&plan);
  EXPECT_EQ(plan.count_1of4, 1);
  EXPECT_EQ(plan.count_1of5_letters, 1);
  EXPECT_EQ(plan.count_1of5_shapes, 1);
  EXPECT_EQ(plan.count_match_matrix_4x5, 1);
  const std::vector<std::string> letters = {"А", "Б", "В", "Г", "Д"};
  for (const auto& q : quiz->questions) {
    ASSERT_TRUE(q);
    SCOPED_TRACE(q->id);
    const std::string kind = Core::QuestionKindKey(*q);
    if (q->type == Core::kSingleChoiceType) {
      EXPECT_EQ(q->points, 1);
      for (std::size_t i = 0; i < q->options.size(); ++i) EXPECT_EQ(q->options[i].key, letters.at(i));
      if (kind == Core::kKind1of4) {
        EXPECT_NE(q->correct.at(0), "А");
      }
      if (kind == Core::kKind1of5Shapes) {
        EXPECT_NE(q->correct.at(0), "Б");
      }
    } else {
      EXPECT_EQ(kind, Core::kKindMatchMatrix4x5);
      EXPECT_EQ(q->pointsPerRow, 1);
      ASSERT_EQ(q->cols.size(), 5u);
      for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(q->cols[i].key, letters[i]);
      auto right = q->correctMap.ToDictionary();
      EXPECT_EQ(right["1"], "В");
      EXPECT_NE(right["2"], "Б");
      EXPECT_NE(right["3"], "В");
      EXPECT_NE(right["4"], "А");
    }
  }
}

TEST_F(Level1NmtRun, APupilAnswersInAnyOrderFinishesReviewsAndTheLampGetsTheScore) {
  e2e::Game game;
  auto r = game.Run(Level1(FirstTest(), kAccepted + 10));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectCleanLog(r);

  ASSERT_EQ(r.Analytics("lamp_open").size(), 1u) << r.output;
  EXPECT_EQ(Field(r.Analytics("lamp_open")[0], "lamp_id"), "3");
  ASSERT_EQ(r.Analytics("nmt_quiz_start").size(), 1u);
  EXPECT_EQ(Field(r.Analytics("nmt_quiz_start")[0], "picked_questions"), "4");
  EXPECT_EQ(r.Analytics("nmt_quiz_close"),
            (std::vector<Fields>{{{"scene", "Level1"}, {"quiz_title", *quiz->meta.title}, {"commit", "True"}}}));
  EXPECT_TRUE(r.Logged("[NMT] Raw score: 1/7")) << r.output;
  EXPECT_EQ(r.Analytics("nmt_quiz_finished"),
            (std::vector<Fields>{{{"scene", "Level1"}, {"quiz_title", *quiz->meta.title},
                                  {"questions_count", "4"}, {"raw_score", "1"}, {"max_score", "7"},
                                  {"score_200", "105"}, {"ended_by_time", "False"}}}));
  EXPECT_EQ(r.Analytics("lamp_result"),
            (std::vector<Fields>{{{"scene", "Level1"}, {"lamp_id", "3"}, {"quiz_file", "nmt_demo"},
                                  {"quiz_type", "Practice"}, {"score", "105"}, {"passed", "False"},
                                  {"ended_by_time", "False"}}}));
  EXPECT_TRUE(r.Analytics("nmt_quiz_aborted").empty());

  auto level = r.Level("Level1");
  ASSERT_TRUE(level) << r.output;
  const auto ids = (*level)["practiceLampIds"];
  const auto scores = (*level)["practiceScores"];
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0], "3");
  EXPECT_EQ(scores[0], 105.0);
}

TEST_F(Level1NmtRun, ASecondTestRunsOutOfTimeAndAThirdIsAbandoned) {
  const int waitFrames = static_cast<int>(std::ceil(LongestLowBudget())) * 60 + 30;
  const int second = kAccepted + 10;
  const int timeUpAccept = second + waitFrames;
  const int third = timeUpAccept + 20;
  auto input = FirstTest();
  input.push_back(TapAt(second, kNmtLamp));  // the world hears taps again: the pause was lifted
  input.push_back(TapAt(timeUpAccept, kToMap));
  input.push_back(TapAt(third, kNmtLamp));
  input.push_back(TapAt(third + 30, kCloseTest));

  e2e::Game game;
  auto r = game.Run(Level1(input, third + 40));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectCleanLog(r);
  EXPECT_EQ(r.Analytics("lamp_open").size(), 3u) << r.output;
  EXPECT_EQ(r.Lines("[NMT] FinishQuiz (TIME UP)").size(), 1u) << r.output;
  auto results = r.Analytics("lamp_result");
  ASSERT_EQ(results.size(), 2u) << r.output;
  EXPECT_EQ(Field(results[0], "ended_by_time"), "False");
  EXPECT_EQ(Field(results[1], "ended_by_time"), "True");
  EXPECT_EQ(Field(results[1], "score"), "0");
  auto aborted = r.Analytics("nmt_quiz_aborted");
  ASSERT_EQ(aborted.size(), 1u) << r.output;
  EXPECT_GT(std::stoi(Field(aborted[0], "time_left")), 0);
  auto level = r.Level("Level1");
  ASSERT_TRUE(level);
  EXPECT_EQ((*level)["practiceScores"][0], 0.0);  // the last accepted score
}

// The same script cut at the question screen, the results and the review: three different,
// real pictures, and a review whose list shows rows, not one flat colour.
TEST_F(Level1NmtRun, TheScreensOfTheTestAreRealPictures) {
  struct Cut {
    const char* name;
    long long frames;
  };
  const Cut cuts[] = {{"question", 48}, {"results", 98}, {"review", kAfterReview + 2}};
  std::vector<engine::testing::PngImage> shots;
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.name);
    e2e::Game game;
    auto r = game.Run(Level1(FirstTest(), cut.frames, true));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.screenshot) << r.screenshotError;
    shots.push_back(*r.screenshot);
  }
  EXPECT_GT(e2e::Differing(shots[0], shots[1], 4), 5000);
  EXPECT_GT(e2e::Differing(shots[1], shots[2], 4), 5000);
  EXPECT_GT(e2e::Differing(shots[0], shots[2], 4), 5000);

  // The question screen: light panel, dark text of the question.
  EXPECT_GT(shots[0].Count({40, 100, 1240, 180}, [](Rgba c) { return c.r < 80 && c.g < 80; }), 1000);
  // The results: the green "До мапи" and the orange "Мої помилки" show.
  EXPECT_GT(shots[1].Count({500, 545, 780, 615}, [](Rgba c) { return c.g > 130 && c.r < 90; }), 5000);
  EXPECT_GT(shots[1].Count({190, 545, 470, 615}, [](Rgba c) { return c.r > 200 && c.b < 80; }), 5000);
  // The review's list: white rows with red and green text on the list's grey.
  const PixelBox list{60, 60, 1220, 600};
  EXPECT_GT(e2e::ColourCounts(shots[2], 3, 4, list).size(), 20u);
  EXPECT_GT(shots[2].Count(list, [](Rgba c) { return c.r > 150 && c.g < 90 && c.b < 80; }), 300) << "no red answers";
  EXPECT_GT(shots[2].Count(list, [](Rgba c) { return c.g > 100 && c.r < 60 && c.b < 90; }), 300) << "no green answers";
}

}  // namespace
