// The lamp quiz on its real screen (Templates/Quiz/QuizScreen at 1280×720, no drawing): a
// question change (the old words and slots cleared, 3 slots and 10 words made and laid out),
// a word dropped on a slot with the slots' immediate flow rebuild, and the mistakes review
// opened with 20 rows and laid out. Each against the 16.7 ms of a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

#include "engine/assets/assets.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "game/core/game_difficulty_settings.h"
#include "game/quiz/quiz_controller.h"
#include "game/quiz/word_slot.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// The real assets with one more quiz file: 20 questions of 3 right words and 7 distractors.
struct QuizBench {
  QuizBench() {
    Log::SetStderrEnabled(false);
    Runtime::Reset();
    Input::Reset();
    Input::SetScreenSize(1280, 720);
    const char* env = std::getenv("NMT_ASSETS");
    const fs::path real = env ? fs::path(env) : fs::path(NMT_SOURCE_DIR) / "assets";
    root = fs::temp_directory_path() / ("nmt_bench_quiz_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Quizzes");
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.path().filename() != "Quizzes")
        fs::create_directory_symlink(fs::absolute(entry.path()), root / entry.path().filename());
    std::string text = "{\"questions\": [";
    for (int i = 0; i < 20; ++i) {
      const std::string n = std::to_string(i);
      text += std::string(i ? "," : "") + "{\"id\": \"q" + n + "\", \"questionText\": \"Оберіть три слова " + n +
              ".\", \"correctAnswers\": [\"перше\", \"друге\", \"третє\"], \"extraWords\": [\"четверте\", "
              "\"п'яте\", \"шосте\", \"сьоме\", \"восьме\", \"дев'яте\", \"десяте\"], \"explanation\": "
              "\"Пояснення до питання, досить довге, щоб перенестися на другий рядок рядка помилки.\", "
              "\"ruleSprite\": \"stress\"}";
    }
    std::ofstream(root / "Quizzes" / "bench.json") << text << "]}";
    Assets::SetRoot(root);
    GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Hard;  // 20 questions
    auto screen = Assets::Load<Template>("Templates/Quiz/QuizScreen");
    Entity* e = screen ? Instantiate(screen, nullptr) : nullptr;
    quiz = e ? e->GetComponent<QuizController>() : nullptr;
    if (!quiz) return;
    quiz->feedbackDuration = 0;  // the pause ends on the next frame
    Frame();
  }
  ~QuizBench() {
    Runtime::Reset();
    Assets::SetRoot(NMT_SOURCE_DIR "/assets");
    fs::remove_all(root);
    Log::SetStderrEnabled(true);
  }
  static void Frame() {
    Input::BeginFrame();
    Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  WordSlot* FirstSlot() const {
    for (Entity* child : quiz->slotsContainer->GetEntity().Children())
      if (auto* slot = child->GetComponent<WordSlot>()) return slot;
    return nullptr;
  }
  WordDraggable* BankWord(int index) const {
    auto children = quiz->wordContentParent->GetEntity().Children();
    return children.size() > static_cast<std::size_t>(index)
               ? children[static_cast<std::size_t>(index)]->GetComponent<WordDraggable>()
               : nullptr;
  }
  // A drag of the word that the slot takes, as the event system delivers it.
  static void Drop(WordDraggable* word, WordSlot* slot) {
    PointerEvent e;
    e.drag = &word->GetEntity();
    e.dragging = true;
    word->OnBeginDrag(e);
    slot->OnDrop(e);
  }
  // A new run, its first question laid out.
  void Restart() {
    quiz->AbortQuiz();
    quiz->StartQuizFromFile("bench");
    Frame();
  }
  // Answers the open question wrong (a distractor in the first slot).
  void AnswerWrong() {
    WordSlot* slot = FirstSlot();
    for (int i = 0; slot && i < 10; ++i) {
      WordDraggable* w = BankWord(i);
      if (!w) break;
      const std::string& text = w->GetEntity().GetComponentInChildren<Label>(true)->Text();
      if (text != "перше" && text != "друге" && text != "третє") {
        Drop(w, slot);
        break;
      }
    }
    Frame();  // the answer button comes on
    quiz->answerButton->Press();
  }

  fs::path root;
  QuizController* quiz = nullptr;
};

void BM_QuizQuestionChange(benchmark::State& state) {
  QuizBench b;
  if (!b.quiz) {
    state.SkipWithError("the quiz screen did not load");
    return;
  }
  b.Restart();
  for (auto _ : state) {
    state.PauseTiming();
    if (!b.quiz->IsRunning() || b.quiz->AnsweredCount() >= 19) b.Restart();
    b.AnswerWrong();
    state.ResumeTiming();
    QuizBench::Frame();  // the pause ends: the next question is made and laid out
  }
}
BENCHMARK(BM_QuizQuestionChange)->Unit(benchmark::kMicrosecond);

void BM_QuizDropOnSlot(benchmark::State& state) {
  QuizBench b;
  if (!b.quiz) {
    state.SkipWithError("the quiz screen did not load");
    return;
  }
  b.Restart();
  WordSlot* slot = b.FirstSlot();
  for (auto _ : state) {
    state.PauseTiming();
    WordDraggable* word = b.BankWord(9);
    PointerEvent e;
    e.drag = &word->GetEntity();
    e.dragging = true;
    word->OnBeginDrag(e);
    state.ResumeTiming();
    slot->OnDrop(e);  // takes the word, sizes the slot, rebuilds the flow at once
    state.PauseTiming();
    slot->Clear();
    QuizBench::Frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_QuizDropOnSlot)->Unit(benchmark::kMicrosecond);

void BM_QuizOpenReviewOf20(benchmark::State& state) {
  QuizBench b;
  if (!b.quiz) {
    state.SkipWithError("the quiz screen did not load");
    return;
  }
  b.Restart();
  while (b.quiz->IsRunning()) {
    b.AnswerWrong();
    QuizBench::Frame();
  }
  if (b.quiz->WrongAnswers().size() != 20) {
    state.SkipWithError("the run did not end with 20 mistakes");
    return;
  }
  for (auto _ : state) {
    b.quiz->OnReviewMistakesButtonClicked();
    Canvas::UpdateAll();  // the rows laid out, as before the frame is drawn
    state.PauseTiming();
    b.quiz->OnCloseMistakesClicked();
    QuizBench::Frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_QuizOpenReviewOf20)->Unit(benchmark::kMicrosecond);

}  // namespace
