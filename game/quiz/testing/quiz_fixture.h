#pragma once
// The UI fixture with the lamp quiz's world around it: the audio system (its null backend
// records what plays), an assets folder whose Quizzes/ and Fixtures/ come from
// game/quiz/testdata (everything else is the real assets folder), a small quiz screen
// (Fixtures/QuizScreen) and helpers that answer questions as a player does.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/testing/temp_dir.h"
#include "engine/ui/testing/ui_fixture.h"
#include "game/quiz/quiz_controller.h"
#include "game/quiz/word_draggable.h"
#include "game/quiz/word_slot.h"

namespace quiz_testing {

class QuizTest : public engine::testing::UiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Quizzes/<name>.json with the text given.
  void WriteQuiz(std::string_view name, std::string_view text);
  // Quizzes/<name>.json with questions "q1".."qN": the right answer of question i is "ri",
  // its distractor "x".
  void WriteNumberedQuiz(std::string_view name, int questions);

  // The fixture quiz screen under the canvas, past its first frame (so hidden).
  QuizController* MakeQuiz();

  // The open question's slots, and the words of its bank in bank order.
  std::vector<WordSlot*> Slots() const;
  std::vector<WordDraggable*> BankWords() const;
  WordDraggable* BankWord(std::string_view text) const;
  static std::string TextOf(const WordDraggable* word);
  // A drag of `word` that ends on `slot`, as the event system delivers it.
  static void Drop(WordDraggable* word, WordSlot* slot);
  // Fills every slot with the open question's right words (or the first one with a wrong
  // word), waits a frame for the answer button, and presses it.
  void Answer(bool right);
  // Steps frames until the feedback pause is over.
  void FinishFeedback();

  // "[Analytics] ..." lines so far, optionally only those of one event.
  std::vector<std::string> Analytics(std::string_view event = {}) const;
  // The clips the audio system started, by resource path.
  static std::vector<std::string> Heard();
  std::vector<std::string> Errors() const;  // messages of the error lines

  QuizController* quiz = nullptr;

 private:
  engine::testing::TempDir _assets;
  std::filesystem::path _oldRoot;
};

}  // namespace quiz_testing
