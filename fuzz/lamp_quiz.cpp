// A lamp quiz file, through the lamp quiz controller on an object of its own (no scene, no
// screen around it; the game's own word and slot templates): the file read, the questions
// shuffled and cut to the planned count, and every question's word bank laid out and answered
// with its right words, one after another to the end of the run.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "fuzz/support.h"
#include "game/quiz/quiz_controller.h"
#include "game/quiz/word_draggable.h"
#include "game/quiz/word_slot.h"

namespace {

engine::UiRect* Box(const char* name, engine::Entity* parent) {
  engine::Entity* e = engine::CreateEntity(name, parent);
  return e->AddComponent<engine::UiRect>();
}

std::string Words(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += "'" + w + "' ";
  return out;
}

// Drops the right words onto the slots, each a bank word showing it; false when the bank
// lacks one (the file's own fault, already logged by nobody: the run goes on unanswered).
bool FillSlots(engine::UiRect& slots, engine::UiRect& bank, const QuestionData& q) {
  std::vector<WordDraggable*> free;
  for (engine::Entity* child : bank.GetEntity().Children())
    if (auto* word = child->IsAlive() ? child->GetComponent<WordDraggable>() : nullptr) free.push_back(word);
  std::size_t i = 0;
  bool any = false;
  for (engine::Entity* child : slots.GetEntity().Children()) {
    auto* slot = child->IsAlive() ? child->GetComponent<WordSlot>() : nullptr;
    if (!slot || i >= q.correctAnswers.size()) continue;
    for (auto it = free.begin(); it != free.end(); ++it) {
      auto* label = (*it)->GetEntity().GetComponentInChildren<engine::Label>(true);
      if (label && label->Text() == q.correctAnswers[i]) {
        engine::PointerEvent drop;  // as a word dragged there is dropped
        drop.drag = &(*it)->GetEntity();
        slot->OnDrop(drop);
        free.erase(it);
        any = true;
        break;
      }
    }
    ++i;
  }
  return any;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetWorld();
  const auto root = fuzz::MirrorAssets("Quizzes");
  fuzz::WriteFile(root / "Quizzes" / "fuzz.json", fuzz::Text(data, size));
  engine::Assets::SetRoot(root);
  fuzz::OpenDisplay();

  engine::Entity* canvas = engine::CreateEntity("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::UiRect* bank = Box("Bank", canvas);
  engine::UiRect* slots = Box("Slots", canvas);
  // Its fields set before it wakes, as a scene file sets them.
  engine::Entity* holder = engine::CreateEntity("Quiz", canvas);
  holder->SetActive(false);
  auto* quiz = holder->AddComponent<QuizController>();
  quiz->wordContentParent = bank;
  quiz->slotsContainer = slots;
  quiz->wordItemPrefab = engine::Assets::Load<engine::Template>("Templates/Quiz/Word");
  quiz->slotPrefab = engine::Assets::Load<engine::Template>("Templates/Quiz/Slot");
  if (!quiz->wordItemPrefab || !quiz->slotPrefab) fuzz::Fail("the game's quiz templates");
  quiz->feedbackDuration = 0;
  holder->SetActive(true);
  fuzz::Frame();

  quiz->StartQuizFromFile("fuzz");
  const auto& active = quiz->ActiveQuestions();
  if (!quiz->IsRunning()) {
    if (!active.empty()) fuzz::Fail("questions picked but no run");
    return 0;
  }
  if (active.empty()) fuzz::Fail("a run without questions");
  std::set<const QuestionData*> distinct;
  for (const auto& q : active) {
    if (!q) fuzz::Fail("an empty question in the run");
    if (!distinct.insert(q.get()).second) fuzz::Fail("a question picked twice");
    if (!QuizController::CheckAnswers(*q, q->correctAnswers))
      fuzz::Fail("a question's own right words are not right", Words(q->correctAnswers));
  }

  // One question after another: at most one answer and a few frames each.
  const std::size_t count = active.size();
  for (std::size_t step = 0; step <= count && quiz->IsRunning(); ++step) {
    const int index = quiz->CurrentQuestionIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= count) fuzz::Fail("question index");
    const QuestionData& q = *active[static_cast<std::size_t>(index)];
    std::size_t words = 0;
    for (engine::Entity* child : bank->GetEntity().Children()) words += child->IsAlive();
    if (words != q.correctAnswers.size() + q.extraWords.size())
      fuzz::Fail("the bank does not hold the question's words",
                 std::to_string(words) + " for " + Words(q.correctAnswers) + Words(q.extraWords));
    if (!FillSlots(*slots, *bank, q)) break;
    quiz->OnAnswerButtonClicked();
    for (int f = 0; f < 3 && quiz->CurrentQuestionIndex() == index && quiz->IsRunning(); ++f)
      fuzz::Frame();
  }
  if (std::getenv("NMT_FUZZ_LOG"))
    std::fprintf(stderr, "lamp quiz: %zu questions, %d answered, %d wrong, score %g\n", count,
                 quiz->AnsweredCount(), quiz->WrongCount(), quiz->CurrentScore());
  if (quiz->CurrentScore() < 0 || quiz->CurrentScore() > QuizController::maxScore || quiz->WrongCount() > quiz->AnsweredCount())
    fuzz::Fail("score or counts out of range");
  quiz->AbortQuiz();
  fuzz::Frame();
  return 0;
}
