#pragma once
// The UI fixture with the NMT test's world around it: the pause service, the audio system
// (its null backend records what plays), an assets folder whose Quizzes/ are written by the
// test (everything else is the real assets folder), a controller built in code or from the
// shipped template, and readers of the log.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/testing/temp_dir.h"
#include "engine/ui/testing/ui_fixture.h"
#include "game/nmt_test/core/quiz_session.h"
#include "game/nmt_test/nmt_test_controller.h"

namespace NmtTest {

// What tests may set that no caller can: a session over questions of any kind.
struct NmtTestControllerTesting {
  static void SetSession(NmtTestController& c, std::shared_ptr<Core::QuizSession> session) {
    c._session = std::move(session);
  }
};

}  // namespace NmtTest

namespace nmt_testing {

// Two single choices (1of4 "s1" right "A", 1of5_letters "s2" right "B"), a matrix "m1"
// (rows 1..4 -> A, B, C, D of A..E) and an unknown type; 100 s per question, no time per word.
inline constexpr std::string_view kFixtureQuiz = R"({
  "meta": { "title": "Фікстура", "timeBasePerQuestionSec": 100, "timePerWordSec": 0 },
  "questions": [
    { "id": "s1", "type": "SingleChoice", "subtype": "1of4", "prompt": "Перше: a < b?",
      "options": [{ "key": "A", "text": "так" }, { "key": "B", "text": "ні" },
                  { "key": "C", "text": "" }, { "key": "D", "text": "може" }],
      "correct": ["A"] },
    { "id": "s2", "type": "SingleChoice", "subtype": "1of5_letters", "prompt": "Друге",
      "options": [{ "key": "A", "text": "а" }, { "key": "B", "text": "б" }, { "key": "C", "text": "в" },
                  { "key": "D", "text": "г" }, { "key": "E", "text": "ґ" }],
      "correct": ["B"] },
    { "id": "m1", "type": "MatchingMatrix", "subtype": "4x5", "prompt": "Відповідність",
      "rows": [{ "key": "1", "text": "р1" }, { "key": "2", "text": "р2" },
               { "key": "3", "text": "р3" }, { "key": "4", "text": "р4" }],
      "cols": [{ "key": "A", "text": "к1" }, { "key": "B", "text": "к2" }, { "key": "C", "text": "к3" },
               { "key": "D", "text": "к4" }, { "key": "E", "text": "к5" }],
      "correctMap": { "items": [{ "key": "1", "value": "A" }, { "key": "2", "value": "B" },
                                { "key": "3", "value": "C" }, { "key": "4", "value": "D" }] } },
    { "id": "x1", "type": "Essay", "subtype": "free", "prompt": "Інше" }
  ]
})";

class NmtTest : public engine::testing::UiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Quizzes/<name>.json with the text given.
  void WriteQuiz(std::string_view name, std::string_view text);

  // An object "NmtTest" with a controller whose canvas is its child "QuestionScreen".
  ::NmtTest::NmtTestController* MakeController();
  // The shipped TestController template under the canvas, past its first frame.
  ::NmtTest::NmtTestController* MakeShippedController();

  // "[Analytics] ..." lines so far, optionally only those of one event.
  std::vector<std::string> Analytics(std::string_view event = {}) const;
  // Information lines that start with "[NMT]" or "[Analytics]", in order.
  std::vector<std::string> Flow() const;
  std::vector<std::string> Errors() const;
  std::vector<std::string> Warnings() const;
  // How many times "nmt.select" has started playing.
  static int SelectSounds();
  bool Paused() const;

  engine::Entity* screen = nullptr;  // MakeController's canvas

 private:
  engine::testing::TempDir _assets;
  std::filesystem::path _oldRoot;
};

}  // namespace nmt_testing
