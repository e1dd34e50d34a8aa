/*
 * Builds a throwaway assets folder for each test, points the asset system at it, and drives the
 * quiz screen through its own components. A test usually writes a quiz file, calls MakeQuiz,
 * starts the quiz, then alternates Answer and FinishFeedback. Slots, BankWords and Answer read the
 * `quiz` pointer, so MakeQuiz has to come first. Analytics and Errors filter the captured log,
 * while Heard reads the audio system's record.
 */
#include "game/quiz/testing/quiz_fixture.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/scene/template.h"
#include "game/audio/audio_bootstrapper.h"
#include "game/core/game_difficulty_settings.h"

namespace quiz_testing {

namespace fs = std::filesystem;

void QuizTest::SetUp() {
  UiTest::SetUp();
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Low;
  _oldRoot = engine::Assets::Root();
  const fs::path testdata = fs::path(NMT_SOURCE_DIR) / "game" / "quiz" / "testdata";
  // Quizzes is left out of the links because tests write into it; through a link they would write
  // into the real assets folder.
  for (const auto& entry : fs::directory_iterator(_oldRoot))
    if (entry.path().filename() != "Quizzes")
      fs::create_directory_symlink(fs::absolute(entry.path()), _assets / entry.path().filename());
  fs::create_directory_symlink(testdata / "Fixtures", _assets / "Fixtures");
  fs::create_directories(_assets / "Quizzes");
  for (const auto& entry : fs::directory_iterator(testdata / "Quizzes"))
    fs::copy_file(entry.path(), _assets / "Quizzes" / entry.path().filename());
  engine::Assets::SetRoot(_assets.Path());
  // Assets cached from the previous root could otherwise be served under the same paths.
  engine::Assets::ClearCache();
  engine::Audio::Start(true);
  AudioBootstrapper::EnsureAudioSystem();
  // Whatever the audio setup itself played is dropped, so Heard starts empty.
  engine::Audio::ClearPlayed();
}

void QuizTest::TearDown() {
  UiTest::TearDown();
  engine::Audio::Shutdown();
  // The root goes back before the cache is cleared, so later loads read the real folder.
  engine::Assets::SetRoot(_oldRoot);
  engine::Assets::ClearCache();
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Low;
}

void QuizTest::WriteQuiz(std::string_view name, std::string_view text) {
  std::ofstream(_assets / "Quizzes" / (std::string(name) + ".json"), std::ios::binary) << text;
}

// Numbering starts at 1 and a comma precedes each question but the first; 0 questions gives a
// valid file with an empty list.
void QuizTest::WriteNumberedQuiz(std::string_view name, int questions) {
  std::string text = "{\"questions\": [";
  for (int i = 1; i <= questions; ++i) {
    const std::string n = std::to_string(i);
    if (i > 1) text += ",";
    text += "{\"id\": \"q" + n + "\", \"questionText\": \"q" + n + "\", \"correctAnswers\": [\"r" +
            n + "\"], \"extraWords\": [\"x\"], \"explanation\": \"e" + n + "\"}";
  }
  WriteQuiz(name, text + "]}");
}

QuizController* QuizTest::MakeQuiz() {
  auto screen = engine::Assets::Load<engine::Template>("Fixtures/QuizScreen");
  engine::Entity* root = screen ? engine::Instantiate(screen, canvasEntity) : nullptr;
  quiz = root ? root->GetComponent<QuizController>() : nullptr;
  Frame();
  // This looks at the whole log so far, so an error logged earlier in the same test fails here as
  // well.
  EXPECT_EQ(Errors(), std::vector<std::string>{}) << "the fixture screen is broken";
  return quiz;
}

std::vector<WordSlot*> QuizTest::Slots() const {
  std::vector<WordSlot*> out;
  for (engine::Entity* child : quiz->slotsContainer->GetEntity().Children())
    if (auto* slot = child->GetComponent<WordSlot>()) out.push_back(slot);
  return out;
}

std::vector<WordDraggable*> QuizTest::BankWords() const {
  std::vector<WordDraggable*> out;
  for (engine::Entity* child : quiz->wordContentParent->GetEntity().Children())
    if (auto* word = child->GetComponent<WordDraggable>()) out.push_back(word);
  return out;
}

WordDraggable* QuizTest::BankWord(std::string_view text) const {
  // Inactive words are passed over, and among equal texts the first in bank order is returned.
  // Drop dereferences its word, so a null from here must not reach it.
  for (WordDraggable* word : BankWords())
    if (word->GetEntity().ActiveSelf() && TextOf(word) == text) return word;
  return nullptr;
}

std::string QuizTest::TextOf(const WordDraggable* word) {
  auto* label = word ? word->GetEntity().GetComponentInChildren<engine::Label>(true) : nullptr;
  return label ? label->Text() : std::string();
}

void QuizTest::Drop(WordDraggable* word, WordSlot* slot) {
  engine::PointerEvent e;
  e.drag = &word->GetEntity();
  e.dragging = true;
  word->OnBeginDrag(e);
  slot->OnDrop(e);
  // The drop may deactivate the dragged word, and then no end of drag is sent to it.
  if (word->GetEntity().ActiveInHierarchy()) word->OnEndDrag(e);
}

void QuizTest::Answer(bool right) {
  const QuestionData& q = *quiz->ActiveQuestions().at(static_cast<std::size_t>(quiz->CurrentQuestionIndex()));
  auto slots = Slots();
  if (right) {
    // Answers are paired with slots by position. The word is looked up anew for each slot because
    // the previous drop may have changed the bank.
    for (std::size_t i = 0; i < slots.size(); ++i) Drop(BankWord(q.correctAnswers.at(i)), slots[i]);
  } else {
    Drop(BankWord(q.extraWords.at(0)), slots.at(0));
  }
  Frame();
  quiz->answerButton->Press();
}

void QuizTest::FinishFeedback() {
  // The cap keeps a feedback that does not end from hanging the test; the loop then returns with
  // the quiz still waiting.
  for (int i = 0; i < 10000 && quiz->IsWaitingFeedback(); ++i) Frame();
}

std::vector<std::string> QuizTest::Analytics(std::string_view event) const {
  std::vector<std::string> out;
  const std::string prefix = "[Analytics] " + std::string(event);
  for (const std::string& m : log->Messages())
    if (m.rfind(prefix, 0) == 0 && (event.empty() || m.size() == prefix.size() || m[prefix.size()] == ' '))
      out.push_back(m);
  return out;
}

std::vector<std::string> QuizTest::Heard() {
  std::vector<std::string> out;
  for (const auto& p : engine::Audio::Played()) out.push_back(p.clip);
  return out;
}

std::vector<std::string> QuizTest::Errors() const {
  std::vector<std::string> out;
  for (const auto& r : log->Records())
    if (r.level == engine::LogLevel::Error) out.push_back(r.message);
  return out;
}

}  // namespace quiz_testing
