// The NMT debug scripts on the real executable: the shipped NmtDebug scene, and a scene and
// quiz file of the test's own in a copied assets folder, with the Ukrainian locale pinned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/checks.h"
#include "e2e/game_run.h"
#include "engine/assets/assets.h"
#include "game/nmt_test/core/question_picker.h"
#include "game/nmt_test/core/score_converter.h"
#include "game/nmt_test/core/time_budget.h"
#include "game/nmt_test/io/resources_quiz_loader.h"

namespace {

using engine::LogLevel;

// The time budget line the debug script should write for a file under an assets folder. The
// game reads its number format from the locale: the runs pin it (e2e::UkrainianLocale), and
// this line is formatted here in the same culture.
std::string TimeBudgetLine(const std::filesystem::path& assets, const std::string& name,
                           NmtTest::Core::QuizPlanConfig plan, int seed) {
  const auto oldRoot = engine::Assets::Root();
  engine::Assets::SetRoot(assets);
  engine::Assets::ClearCache();
  auto quiz = NmtTest::IO::ResourcesQuizLoader("Quizzes").Load(name);
  engine::Assets::SetRoot(oldRoot);
  engine::Assets::ClearCache();
  auto picked = NmtTest::Core::QuestionPicker().BuildQuizQuestions(quiz.get(), &plan, seed);
  auto budget = NmtTest::Core::TimeBudgetCalculator().Calculate(&quiz->meta, &picked);
  return "[NMT] TimeBudget for " + name + ": " + budget.ToString();
}

TEST(NmtDebugRun, TheDebugSceneWritesTheGradeAndTimeLinesAndShowsTheQuestionScreen) {
  e2e::UkrainianLocale locale;
  e2e::Game game;
  e2e::Result r = game.Run({.args = {"--scene", "NmtDebug", "--size", "1280x720"},
                            .frames = 5, .screenshot = true, .seed = 12345});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  e2e::ExpectCleanLog(r);
  // Against the shipped Cyrillic keys only the matrix's first two rows score.
  EXPECT_EQ(r.Lines(LogLevel::Info, "[NMT] Grade raw:"),
            std::vector<std::string>{"[NMT] Grade raw: 2 | scaled45=10 | 200-scale=122"});
  EXPECT_EQ(r.Lines(LogLevel::Info, "[NMT] TimeBudget"),
            std::vector<std::string>{TimeBudgetLine(NMT_SOURCE_DIR "/assets", "nmt_demo", {4, 4, 0, 2}, 12345)});
  EXPECT_EQ(r.Analytics("nmt_quiz_start").size(), 1u);
  // The question screen: the light panel, the dark title on it, the orange finish button.
  const auto& shot = r.Shot();
  EXPECT_GT(shot.Average({400, 540, 500, 600}).g, 150);   // the panel
  const auto finish = shot.At(1080, 665);
  EXPECT_GT(finish.r, 180);
  EXPECT_LT(finish.b, 100);
}

TEST(NmtDebugRun, ASceneAndQuizOfItsOwnGetTheirFigures) {
  e2e::UkrainianLocale locale;
  e2e::Game game;
  const auto assets = game.OwnAssets();
  // Singles s1 (right "A": the script's pick) and s2 (right "Б"), a matrix right at 1->B,
  // 2->C, 3->A, 4->D, which the script answers B, C, A, B; quarter seconds show the decimals.
  e2e::WriteAsset(game, "Quizzes/own_check.json", R"({
  "meta": { "title": "Своя перевірка", "timeBasePerQuestionSec": 12.25, "timePerWordSec": 0.75,
            "countWordMinLetters": 3 },
  "questions": [
    { "id": "s1", "type": "SingleChoice", "subtype": "1of4", "prompt": "Перше питання тесту",
      "options": [{ "key": "A", "text": "слово" }, { "key": "Б", "text": "інше" }], "correct": ["A"] },
    { "id": "s2", "type": "SingleChoice", "subtype": "1of5_letters", "prompt": "Друге",
      "options": [{ "key": "A", "text": "так" }, { "key": "Б", "text": "ні" }], "correct": ["Б"] },
    { "id": "m1", "type": "MatchingMatrix", "subtype": "4x5", "prompt": "Установіть відповідність",
      "rows": [{ "key": "1", "text": "один" }, { "key": "2", "text": "два" }, { "key": "3", "text": "три" },
               { "key": "4", "text": "чотири" }],
      "cols": [{ "key": "A", "text": "а" }, { "key": "B", "text": "б" }, { "key": "C", "text": "в" },
               { "key": "D", "text": "г" }],
      "correctMap": { "items": [{ "key": "1", "value": "B" }, { "key": "2", "value": "C" },
                                { "key": "3", "value": "A" }, { "key": "4", "value": "D" }] } }
  ] })");
  e2e::WriteAsset(game, "Scenes/OwnCheck.json", R"({
  "objects": [
    { "id": "check", "name": "Check",
      "components": [
        { "type": "QuizGradeDebug", "quizFileName": "own_check",
          "plan": { "count_1of4": 5, "count_1of5_letters": 5, "count_match_matrix_4x5": 5 } },
        { "type": "QuizTimeDebug", "quizFileName": "own_check",
          "plan": { "count_1of4": 1, "count_1of5_letters": 0, "count_match_matrix_4x5": 1 },
          "useSeed": true, "seed": 42 }
      ] }
  ] })");
  e2e::WriteAsset(game, "Scenes/scenes.json", R"({ "scenes": ["OwnCheck"] })");

  e2e::Result r = game.Run({.args = {"--scene", "OwnCheck"}, .frames = 5});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.Lines(LogLevel::Error), std::vector<std::string>{}) << r.output;
  using NmtTest::Core::NmtScoreConverter;
  const std::string grade = "[NMT] Grade raw: 4 | scaled45=" + std::to_string(NmtScoreConverter::ToScaled45(4, 6)) +
                            " | 200-scale=" + std::to_string(NmtScoreConverter().To200(4, 6));
  EXPECT_EQ(r.Lines(LogLevel::Info, "[NMT] Grade raw:"), std::vector<std::string>{grade});
  const std::string time = TimeBudgetLine(assets, "own_check", {1, 0, 0, 1}, 42);
  EXPECT_NE(time.find("Base=24,5s"), std::string::npos) << time;  // two questions of 12.25 s
  EXPECT_EQ(r.Lines(LogLevel::Info, "[NMT] TimeBudget"), std::vector<std::string>{time});
}

}  // namespace
