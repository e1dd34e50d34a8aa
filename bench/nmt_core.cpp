// The NMT test's plain logic at a large pool: reading a 1,000-question quiz file, picking a
// test from it, sizing its countdown, and grading a 1,000-answer session.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/assets/assets.h"
#include "engine/serial/json_record.h"
#include "game/nmt_test/core/grader.h"
#include "game/nmt_test/core/question_picker.h"
#include "game/nmt_test/core/quiz_session.h"
#include "game/nmt_test/core/score_converter.h"
#include "game/nmt_test/core/time_budget.h"
#include "game/nmt_test/io/resources_quiz_loader.h"

namespace {

namespace fs = std::filesystem;
using namespace NmtTest::Core;

// Used for option keys, column keys and answers alike, so a key's place here is also its place
// among a question's options or columns.
const char* const kLetters[] = {"А", "Б", "В", "Г", "Д"};

// 1,000 questions, 250 of each kind, with texts of a realistic length.
QuizDefinition MakeQuiz(int count) {
  QuizDefinition quiz;
  quiz.meta.title = "Великий пробний тест";
  const char* subtypes[] = {"1of4", "1of5_letters", "1of5_shapes"};
  for (int i = 0; i < count; ++i) {
    auto q = std::make_shared<QuestionDto>();
    q->id = "q" + std::to_string(i);
    q->prompt = "Питання номер " + std::to_string(i) +
                ": у якому рядку всі слова написано правильно, з апострофом і м'яким знаком?";
    q->explanation = "Пояснення до питання, яке показують лише в огляді помилок.";
    q->ruleSprite = "apostrophe";
    // Every fourth question is a matrix. The remainders 0 to 2 left for the other branch are just
    // the valid indexes of `subtypes`.
    if (i % 4 == 3) {
      q->type = "MatchingMatrix";
      q->subtype = "4x5";
      for (int r = 0; r < 4; ++r) {
        q->rows.push_back({std::to_string(r + 1), "ліва частина відповідності номер " + std::to_string(r), ""});
        // Rows 1 to 4 map to the first four letters in order, which leaves the fifth column
        // without a row.
        q->correctMap.items.push_back({std::to_string(r + 1), kLetters[r]});
      }
      for (const char* c : kLetters) q->cols.push_back({c, "права частина, варіант відповіді", ""});
    } else {
      q->type = "SingleChoice";
      q->subtype = subtypes[i % 4];
      const int options = i % 4 == 0 ? 4 : 5;
      for (int o = 0; o < options; ++o)
        q->options.push_back({kLetters[o], "варіант відповіді з кількома словами", ""});
      // The remainder stays below the option count, so the key is one the question offers: with
      // five options, question 5 gets the first letter and question 9 the last.
      q->correct = {kLetters[i % options]};
    }
    quiz.questions.push_back(std::move(q));
  }
  return quiz;
}

// A resources folder holding the generated file, for the life of the benchmark.
class QuizFolder {
 public:
  // The random suffix keeps the folders of separate runs apart.
  QuizFolder() : _root(fs::temp_directory_path() / ("nmt_bench_" + std::to_string(std::random_device{}()))) {
    fs::create_directories(_root / "Quizzes");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a loader reads it.
    std::ofstream(_root / "Quizzes" / "big.json", std::ios::binary) << engine::ToJson(MakeQuiz(1000));
    // The old root must be read before SetRoot replaces it, since the destructor puts it back. The
    // cache is cleared after each switch so that nothing loaded under one root is served under the
    // other.
    _oldRoot = engine::Assets::Root();
    engine::Assets::SetRoot(_root);
    engine::Assets::ClearCache();
  }
  ~QuizFolder() {
    engine::Assets::SetRoot(_oldRoot);
    engine::Assets::ClearCache();
    std::error_code ec;
    // With an error code the removal reports failure instead of throwing, which in a destructor
    // would end the program.
    fs::remove_all(_root, ec);
  }
  std::uintmax_t FileSize() const { return fs::file_size(_root / "Quizzes" / "big.json"); }

 private:
  fs::path _root;
  fs::path _oldRoot;
};

void BM_LoadQuiz1000(benchmark::State& state) {
  // Declared before the loader, so the root is already switched when the loader is made and the
  // folder outlives it.
  QuizFolder folder;
  NmtTest::IO::ResourcesQuizLoader loader("Quizzes");
  const bool fromDisk = state.range(0) != 0;
  for (auto _ : state) {
    // With argument 1 the clearing is inside the timing. With argument 0 whatever earlier
    // iterations left in the asset cache stays there.
    if (fromDisk) engine::Assets::ClearCache();
    benchmark::DoNotOptimize(loader.Load("big"));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(folder.FileSize()));
}
BENCHMARK(BM_LoadQuiz1000)->ArgName("fromDisk")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PickHardPlanFrom1000(benchmark::State& state) {
  QuizDefinition quiz = MakeQuiz(1000);
  QuizPlanConfig hard{4, 4, 2, 2};
  int seed = 0;
  // A new seed each time varies the pick, while starting from 0 repeats the same sequence of seeds
  // in every run.
  for (auto _ : state) benchmark::DoNotOptimize(QuestionPicker().BuildQuizQuestions(&quiz, &hard, seed++));
}
BENCHMARK(BM_PickHardPlanFrom1000)->Unit(benchmark::kMicrosecond);

void BM_PickWholePoolOf1000(benchmark::State& state) {
  QuizDefinition quiz = MakeQuiz(1000);
  // MakeQuiz(1000) makes 250 of each kind, so this plan asks for the whole pool.
  QuizPlanConfig all{250, 250, 250, 250};
  int seed = 0;
  for (auto _ : state) benchmark::DoNotOptimize(QuestionPicker().BuildQuizQuestions(&quiz, &all, seed++));
}
BENCHMARK(BM_PickWholePoolOf1000)->Unit(benchmark::kMicrosecond);

void BM_TimeBudgetOf1000(benchmark::State& state) {
  QuizDefinition quiz = MakeQuiz(1000);
  for (auto _ : state)
    benchmark::DoNotOptimize(TimeBudgetCalculator().Calculate(&quiz.meta, &quiz.questions));
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TimeBudgetOf1000)->Unit(benchmark::kMillisecond);

void BM_GradeSessionOf1000(benchmark::State& state) {
  QuizDefinition quiz = MakeQuiz(1000);
  // The session gets its own copy of the list.
  QuizSession session(std::make_shared<const QuestionList>(quiz.questions));
  int i = 0;
  for (const QuestionPtr& q : quiz.questions) {
    // `i` advances for matrices too, so the pick follows the question's number: question 4 gets
    // the second letter.
    const char* pick = kLetters[i++ % 3];  // about a third right
    // In a matrix, rows 1 and 3 are right and row 4 is wrong; row 2 is right only when the pick is
    // the second letter. Question 3 thus has two rows right and question 7 three.
    if (q->type == "SingleChoice")
      session.SaveAnswer(std::make_shared<SingleChoiceAnswer>(q->id, pick));
    else
      session.SaveAnswerMatchingMatrix(q->id, {{"1", "А"}, {"2", pick}, {"3", "В"}, {"4", "А"}});
  }
  Grader grader;
  NmtScoreConverter converter;
  for (auto _ : state) {
    // The answers were saved before the loop, so just the grading and the score conversion are
    // timed.
    GradeResult r = grader.Grade(&session.Questions(), &session.GetAllSavedAnswers());
    benchmark::DoNotOptimize(converter.To200(r.rawScore, r.maxScore));
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_GradeSessionOf1000)->Unit(benchmark::kMicrosecond);

}  // namespace
