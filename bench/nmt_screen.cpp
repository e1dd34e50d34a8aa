// The NMT test's screen as Level1 holds it (Templates/Nmt/NmtTestScreen with its TestController)
// on a 12-question Hard test of the demo quiz at 1280×720: one frame of a running test with
// its countdown ticking, headless (argument 0) and drawn on the software target (argument 1);
// ShowQuestion alternating a single choice and a matrix; and the review of 12 wrong questions
// opened and laid out. Each against the 16.7 ms of a frame (counter "frame_share").
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "bench/scene_run.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/render/display.h"
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "engine/world/frame_drawing.h"
#include "game/core/game_difficulty_settings.h"
#include "game/nmt_test/core/question_kinds.h"
#include "game/nmt_test/core/user_answers.h"
#include "game/nmt_test/nmt_test_controller.h"
#include "game/nmt_test/runner/nmt_mistakes_panel_ui.h"
#include "game/nmt_test/runner/nmt_quiz_runner.h"
#include "game/nmt_test/ui/question_presenter.h"

namespace {

using namespace engine;

struct Screen {
  explicit Screen(bool draw) : run(draw) {
    GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Hard;
    auto source = Assets::Load<Template>("Templates/Nmt/NmtTestScreen");
    Entity* root = source ? Instantiate(source) : nullptr;
    runner = root ? root->GetComponent<NmtQuizRunner>() : nullptr;
    if (!runner || !runner->nmt) return;
    controller = runner->nmt.Get();
    runner->StartQuizFromFile("nmt_demo");
    for (int i = 0; i < 3; ++i) Frame();
  }
  ~Screen() { GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Low; }
  bool Ready() const { return controller && controller->Session() && controller->Session()->TotalQuestions() == 12; }
  static void Frame() {
    Input::BeginFrame();
    Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  // A new countdown before the old one runs out (the budget is minutes long).
  void KeepRunning() {
    if (controller->Timer() && controller->Timer()->RemainingSeconds() > 5) return;
    runner->StartQuizFromFile("nmt_demo");
    Frame();
  }

  bench::SceneRun run;
  NmtQuizRunner* runner = nullptr;
  NmtTest::NmtTestController* controller = nullptr;
};

// Seconds per iteration over the 1/60 s of a frame.
void Share(benchmark::State& state) {
  state.counters["frame_share"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NmtRunningFrame(benchmark::State& state) {
  Screen s(state.range(0) != 0);
  if (!s.Ready()) {
    state.SkipWithError("the NMT screen did not start a 12-question test");
    return;
  }
  for (auto _ : state) {
    Screen::Frame();
    state.PauseTiming();
    s.KeepRunning();
    state.ResumeTiming();
  }
  Share(state);
}
BENCHMARK(BM_NmtRunningFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_NmtShowQuestion(benchmark::State& state) {
  Screen s(false);
  if (!s.Ready()) {
    state.SkipWithError("the NMT screen did not start a 12-question test");
    return;
  }
  const auto session = s.controller->Session();
  NmtTest::Core::QuestionPtr single, matrix;
  for (const auto& q : session->Questions()) {
    if (!single && q->type == NmtTest::Core::kSingleChoiceType) single = q;
    if (!matrix && q->type == NmtTest::Core::kMatchingMatrixType) matrix = q;
  }
  auto* presenter = s.controller->presenter.Get();
  bool flip = false;
  for (auto _ : state) {
    presenter->ShowQuestion(flip ? matrix : single);
    flip = !flip;
    state.PauseTiming();
    Screen::Frame();  // the old rows go
    state.ResumeTiming();
  }
  Share(state);
}
BENCHMARK(BM_NmtShowQuestion)->Unit(benchmark::kMicrosecond);

void BM_NmtReviewTwelveWrong(benchmark::State& state) {
  Screen s(false);
  if (!s.Ready()) {
    state.SkipWithError("the NMT screen did not start a 12-question test");
    return;
  }
  // Every question answered wrong: a single choice with a key no option has, a matrix with
  // every row on a column no row maps to.
  const auto session = s.controller->Session();
  for (const auto& q : session->Questions()) {
    if (q->type == NmtTest::Core::kSingleChoiceType)
      session->SaveAnswer(std::make_shared<NmtTest::Core::SingleChoiceAnswer>(q->id, "Ж"));
    else
      session->SaveAnswerMatchingMatrix(q->id, {{"1", "Ж"}, {"2", "Ж"}, {"3", "Ж"}, {"4", "Ж"}});
  }
  NmtMistakesPanelUI* mistakes = s.runner->mistakesPanel.Get();
  if (!mistakes) {
    state.SkipWithError("no mistakes panel");
    return;
  }
  mistakes->GetEntity().SetActive(true);
  const std::shared_ptr<const NmtTest::Core::QuizSession> held = session;
  for (auto _ : state) {
    mistakes->Show(held);
    Screen::Frame();  // laid out (and the rows of the last opening removed)
  }
  Share(state);
}
BENCHMARK(BM_NmtReviewTwelveWrong)->Unit(benchmark::kMicrosecond);

}  // namespace
