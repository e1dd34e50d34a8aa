// The lamp quiz played on the real executable: the gallery's lamp opens the quiz, words are
// dragged into slots and answered, and the result reaches the lamp; the countdown ending a run
// and the close cross aborting one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "e2e/checks.h"
#include "e2e/game_run.h"

namespace {

using engine::testing::Rgba;
using Fields = e2e::Fields;
using e2e::AnalyticsLines;
using e2e::ExpectCleanLog;
using e2e::Field;
using e2e::Point;

// Where the quiz screen puts things on a 1280 × 720 screen.
constexpr Point kLamp1{400, 400};
constexpr Point kFirstBankWord{110, 476};
constexpr Point kFirstSlot{180, 290};
constexpr Point kAnswer{1060, 650};
constexpr Point kReview{440, 575};
constexpr Point kDone{840, 575};
constexpr Point kCloseCross{1200, 60};

constexpr int kFirstQuestion = 20;  // the quiz opens on frame 5
constexpr int kPerQuestion = 100;   // a drag, the answer, the 1.5 s pause and a little more
constexpr int kAfterLast = kFirstQuestion + 8 * kPerQuestion;

// On a screen of half the size (the canvas scales with it) every point halves.
Point At(Point p, float scale) { return {p.first * scale, p.second * scale}; }
e2e::Step TapAt(long long frame, Point p, float scale = 1) { return e2e::TapAt(frame, At(p, scale)); }

// Lamp 1, then every question: the bank's first word onto the first slot, and "Відповідь".
std::vector<e2e::Step> AnswerEveryQuestion(float scale = 1) {
  std::vector<e2e::Step> steps = {TapAt(5, kLamp1, scale)};
  for (int k = 0; k < 8; ++k) {
    const int f = kFirstQuestion + k * kPerQuestion;
    steps.push_back(e2e::Drag(f, At(kFirstBankWord, scale), At(kFirstSlot, scale), 4));
    steps.push_back(TapAt(f + 7, kAnswer, scale));
  }
  return steps;
}

e2e::Launch Gallery(std::vector<e2e::Step> input, long long frames, bool shot = false,
                    const char* size = "1280x720") {
  return {.args = {"--scene", "QuizGallery", "--size", size},
          .frames = frames,
          .input = std::move(input),
          .screenshot = shot,
          .seed = 2024,
          .timeLimit = std::chrono::milliseconds(240'000)};
}

TEST(LampQuizRun, TheGalleryIsInTheBuildAndRunsCleanToARealPicture) {
  e2e::Game game;
  auto r = game.Run({.args = {"--scene", "QuizGallery", "--size", "1280x720"}, .frames = 60, .screenshot = true});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectCleanLog(r);
  // Not a near-blank picture: the buttons' colours and the title's dark text both show.
  const auto& shot = r.Shot();
  EXPECT_GT(shot.Count({0, 0, 1280, 720}, [](Rgba c) { return c.r > 200 && c.g < 160 && c.b < 80; }), 10000);
  EXPECT_GT(shot.Count({0, 0, 1280, 720}, [](Rgba c) { return c.r < 60 && c.g < 60; }), 2000);
  const auto scenes = e2e::BuildList();
  EXPECT_NE(std::find(scenes.begin(), scenes.end(), "QuizGallery"), scenes.end());
}

TEST(LampQuizRun, APlayerAnswersEveryQuestionAndTheLampHearsTheScore) {
  auto input = AnswerEveryQuestion();
  input.push_back(TapAt(kAfterLast + 10, kDone));
  const auto launch = Gallery(input, kAfterLast + 20);
  for (bool hardStored : {false, true}) {
    SCOPED_TRACE(hardStored ? "Hard in the preferences" : "no preferences");
    e2e::Game game;
    // Before any visit of the home screen the difficulty is Low, whatever is stored.
    if (hardStored) game.WriteData("prefs.json", R"({"game_difficulty": 3})");
    auto r = game.Run(launch);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectCleanLog(r);
    EXPECT_EQ(r.Analytics("lamp_open").size(), 1u) << r.output;
    EXPECT_EQ(r.Analytics("quiz_start"),
              (std::vector<Fields>{{{"scene", "QuizGallery"}, {"quiz_file", "lamp_stress"}, {"lamp_id", "1"},
                                    {"planned_questions", "8"}, {"use_timer", "True"}}}));
    auto answers = r.Analytics("quiz_answer");
    ASSERT_EQ(answers.size(), 8u) << r.output;
    for (std::size_t i = 0; i < answers.size(); ++i)
      EXPECT_EQ(Field(answers[i], "question_number"), std::to_string(i + 1));
    auto finished = r.Analytics("quiz_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(Field(finished[0], "answered_count"), "8");
    EXPECT_EQ(Field(finished[0], "ended_by_time"), "False");
    auto result = r.Analytics("lamp_result");
    ASSERT_EQ(result.size(), 1u) << r.output;
    const std::string score = Field(finished[0], "score");
    EXPECT_EQ(Field(result[0], "score"), score);
    EXPECT_EQ(Field(result[0], "passed"), std::stoi(score) >= 130 ? "True" : "False");
    EXPECT_EQ(Field(result[0], "ended_by_time"), "False");

    // The same script and seed play the same run.
    auto again = game.Run(launch);
    EXPECT_EQ(AnalyticsLines(again), AnalyticsLines(r));
  }
}

// The screens a pupil sees along the way, cut from the same script at earlier frames.
TEST(LampQuizRun, TheFilledSlotTheFeedbackTheResultAndTheReviewShow) {
  e2e::Game game;
  const auto input = AnswerEveryQuestion();
  const auto panelLight = [](Rgba c) { return c.r > 230 && c.g > 230 && c.b > 230; };

  // A word in the first slot: its text darkens that slot and not the empty one beside it.
  auto filled = game.Run(Gallery(input, kFirstQuestion + 6, true));
  ASSERT_EQ(filled.exitCode, 0) << filled.output;
  const auto dark = [](Rgba c) { return c.r < 100 && c.g < 100; };
  EXPECT_GT(filled.Shot().Count({100, 270, 260, 312}, dark), 150);
  EXPECT_LT(filled.Shot().Count({316, 270, 476, 296}, dark), 20);

  // The feedback tints the question panel red or green.
  auto feedback = game.Run(Gallery(input, kFirstQuestion + 30, true));
  ASSERT_EQ(feedback.exitCode, 0) << feedback.output;
  const Rgba tint = feedback.Shot().Average({560, 370, 720, 400});
  EXPECT_TRUE((tint.r > 200 && tint.g < 80) || (tint.g > 200 && tint.r < 80)) << tint;

  // A headless run with a screenshot draws every frame: the two long runs play the same
  // script on a screen of half the size.
  const auto half = AnswerEveryQuestion(0.5f);

  // The result: the question panel gone (the backdrop shows above the result), "Готово" green.
  auto result = game.Run(Gallery(half, kAfterLast + 5, true, "640x360"));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.Analytics("quiz_finished").size(), 1u);
  EXPECT_FALSE(panelLight(result.Shot().Average({280, 15, 360, 25})));
  const Rgba done = result.Shot().Average({390, 280, 450, 295});
  EXPECT_GT(done.g, done.r + 60) << done;

  // The review: white rows on the scroll view.
  auto review = half;
  review.push_back(TapAt(kAfterLast + 5, kReview, 0.5f));
  auto rows = game.Run(Gallery(review, kAfterLast + 15, true, "640x360"));
  ASSERT_EQ(rows.exitCode, 0) << rows.output;
  ASSERT_EQ(rows.Analytics("quiz_review_mistakes_open").size(), 1u) << rows.output;
  EXPECT_GT(rows.Shot().Count({60, 60, 580, 120}, [](Rgba c) { return c.r > 250 && c.g > 250; }), 5000);
  ExpectCleanLog(rows);
}

TEST(LampQuizRun, ACountdownLeftToRunOutEndsTheRunByTime) {
  e2e::Game game;
  const long long end = 5 + 240 * 60;  // 8 questions of 30 s
  auto r = game.Run(Gallery({TapAt(5, kLamp1), TapAt(end + 30, kDone)}, end + 40));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto finished = r.Analytics("quiz_finished");
  ASSERT_EQ(finished.size(), 1u) << r.output;
  EXPECT_EQ(Field(finished[0], "answered_count"), "0");
  EXPECT_EQ(Field(finished[0], "ended_by_time"), "True");
  auto result = r.Analytics("lamp_result");
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(Field(result[0], "score"), "0");
  EXPECT_EQ(Field(result[0], "ended_by_time"), "True");

  // Cut a little before the end, the run is still going.
  auto early = game.Run(Gallery({TapAt(5, kLamp1)}, end - 120));
  EXPECT_TRUE(early.Analytics("quiz_finished").empty());
}

TEST(LampQuizRun, TheCloseCrossAbortsAndTheLampHearsNothing) {
  e2e::Game game;
  auto r = game.Run(Gallery({TapAt(5, kLamp1), TapAt(30, kCloseCross), TapAt(60, kDone)}, 70));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.Analytics("quiz_aborted"),
            (std::vector<Fields>{{{"scene", "QuizGallery"}, {"quiz_file", "lamp_stress"}, {"lamp_id", "1"},
                                  {"answered_count", "0"}, {"wrong_count", "0"}, {"score", "0"}}}));
  EXPECT_TRUE(r.Analytics("lamp_result").empty());
  EXPECT_TRUE(r.Analytics("quiz_finished").empty());
  ExpectCleanLog(r);
}

}  // namespace
