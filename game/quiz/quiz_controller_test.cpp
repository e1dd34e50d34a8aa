// The lamp quiz on a small screen: choosing, answering, scoring, the countdown, the result,
// the review, accept and abort, and what a broken file or scene gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "game/core/game_difficulty_settings.h"
#include "game/quiz/close_button_ui.h"
#include "game/quiz/mistake_item_ui.h"
#include "game/quiz/testing/quiz_fixture.h"

namespace {

using quiz_testing::QuizTest;

// Common start for the quiz tests: three generated files of known length and one controller, with
// the run driven by stepping frames. Tests that set no level run on Low, which plans 8 questions,
// so a run of "five" has 5 and a run of "twenty" has 8.
class QuizControllerTest : public QuizTest {
 protected:
  void SetUp() override {
    QuizTest::SetUp();
    // The lengths are picked against the levels' question counts: "five" is shorter than Low's 8
    // and "sixteen" shorter than what Hard asks, so the file sets the limit there, while "twenty"
    // is long enough for Low and Medium to take just a part of it.
    WriteNumberedQuiz("five", 5);
    WriteNumberedQuiz("sixteen", 16);
    WriteNumberedQuiz("twenty", 20);
    MakeQuiz();
    // A fatal failure in SetUp keeps gtest from running the test body, which is why the tests can
    // use quiz without checking it.
    ASSERT_NE(quiz, nullptr);
  }
  std::string Label(const engine::Handle<engine::Label>& label) const { return label->Text(); }
  // Reads the entity's own flag, so a panel can count as shown while quizCanvas is off, as
  // mainQuizPanel does after an abort.
  bool Shown(const engine::Handle<engine::Entity>& e) const { return e->ActiveSelf(); }
  // Answers the whole run: the first `right` questions right, the rest wrong.
  void Play(int right) {
    // The run itself ends the loop, not a count, so the same helper fits every file and level. The
    // pause has to be finished after each answer: the run moves to the next question, or to its
    // result, when the pause is over. Without a started run it does nothing.
    for (int i = 0; quiz->IsRunning(); ++i) {
      Answer(i < right);
      FinishFeedback();
    }
  }
  // The lamp is not tied to the quiz until a test passes it to SetCurrentLamp.
  LampQuizTrigger* MakeLamp(std::string id) {
    auto* lamp = Make("Lamp")->AddComponent<LampQuizTrigger>();
    lamp->lampId = std::move(id);
    lamp->quizFileName = "five";
    return lamp;
  }
};

// ---- score, countdown and result texts ----

TEST_F(QuizControllerTest, ScoresAreShareOfPlannedQuestionsRoundedHalfToEven) {
  // `planned` is the question count after both the level and the file's length have limited it;
  // `countdown` is that count times the 30 seconds per question.
  struct Case {
    GameDifficultyLevel level;
    const char* file;
    int right;
    int planned;
    std::string scoreLine;
    float countdown;
    bool passed;
  };
  // The score is right / planned * 200. 13 of 20 is exactly 130 and passes; 9 of 14 is 128.57,
  // shown as 129, and fails. The two rows on "sixteen" tell half-to-even from plain rounding: 1 of
  // 16 is 12.5 and goes down to 12, 3 of 16 is 37.5 and goes up to 38. The Zero rows cover both
  // ends with a single question.
  const Case cases[] = {
      {GameDifficultyLevel::Low, "five", 4, 5, "Бали: 160", 150, true},
      {GameDifficultyLevel::Hard, "twenty", 13, 20, "Бали: 130", 600, true},
      {GameDifficultyLevel::Medium, "twenty", 9, 14, "Бали: 129", 420, false},
      {GameDifficultyLevel::Hard, "sixteen", 1, 16, "Бали: 12", 480, false},
      {GameDifficultyLevel::Hard, "sixteen", 3, 16, "Бали: 38", 480, false},
      {GameDifficultyLevel::Zero, "five", 1, 1, "Бали: 200", 30, true},
      {GameDifficultyLevel::Zero, "five", 0, 1, "Бали: 0", 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " right " + std::to_string(c.right));
    // Emptied per case, as the quiz_finished count below must see this run alone.
    log->Clear();
    // The level has to be set before the start, which turns it into plannedQuestionCount.
    GameDifficultySettings::CurrentLevel = c.level;
    quiz->StartQuizFromFile(c.file);
    EXPECT_EQ(quiz->plannedQuestionCount, c.planned);
    // No frame has run since the start, so the whole countdown is still there: for Medium, 14 * 30
    // = 420.
    EXPECT_FLOAT_EQ(quiz->TimeLeft(), c.countdown);
    Play(c.right);
    EXPECT_EQ(Label(quiz->scoreText), c.scoreLine);
    auto finished = Analytics("quiz_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_NE(finished[0].find(std::string("passed_130=") + (c.passed ? "True" : "False")),
              std::string::npos)
        << finished[0];
    // rfind with position 0 can match only at the beginning, so this is a prefix test. The passing
    // prefix has a colon where the failing one goes on with more words, so neither text can pass
    // for the other.
    EXPECT_EQ(Label(quiz->resultScoreText).rfind(c.passed ? "Твій результат: " : "Твій результат менше 130 балів: ", 0), 0u);
    quiz->AbortQuiz();
  }
}

TEST_F(QuizControllerTest, ResultTextsGiveTheReasonTheScoreAgainst130AndTheCounts) {
  quiz->StartQuizFromFile("twenty");  // Low: 8 planned
  Play(5);                            // 5 of 8: 125
  EXPECT_EQ(Label(quiz->resultReasonText), "Тест завершено!");
  EXPECT_EQ(Label(quiz->resultScoreText),
            "Твій результат менше 130 балів: 125 / 200\n\nСпробуй ще раз, щоб отримати предмет!");
  EXPECT_EQ(Label(quiz->resultDetailsText), "Питань виконано: 8 з 8\nПравильних: 5\nНеправильних: 3");
  EXPECT_TRUE(quiz->reviewMistakesButton->Interactable());
  EXPECT_FALSE(Shown(quiz->mainQuizPanel));
  EXPECT_TRUE(Shown(quiz->resultPanel));
  EXPECT_TRUE(quiz->quizCanvas->ActiveSelf());

  // The countdown ends the run after 3 answers, one of them wrong.
  quiz->StartQuizFromFile("twenty");
  // This start came straight from the result screen, with no accept or abort in between, so the
  // counts checked below also show that the 8 earlier answers are gone.
  for (bool right : {true, false, true}) {
    Answer(right);
    FinishFeedback();
  }
  // 8 planned questions give 240 seconds; at 60 frames a second that is the whole countdown, with
  // 5 frames to spare. The fourth question stays unanswered, so no pause holds the clock.
  Step(240 * 60 + 5);
  EXPECT_TRUE(quiz->EndedByTime());
  EXPECT_EQ(Label(quiz->resultReasonText), "Час вийшов - тест завершено!");
  // Questions the clock cut off are not counted as wrong: 8 planned with 3 answered gives 1 wrong,
  // not 6.
  EXPECT_EQ(Label(quiz->resultDetailsText), "Питань виконано: 3 з 8\nПравильних: 2\nНеправильних: 1");

  // All right: 200, and nothing to review.
  quiz->StartQuizFromFile("five");
  Play(5);
  EXPECT_EQ(Label(quiz->resultScoreText), "Твій результат: 200 / 200\n\nЧудово! Ти отримуєш предмет!");
  EXPECT_FALSE(quiz->reviewMistakesButton->Interactable());
}

TEST_F(QuizControllerTest, CountdownShowsMinutesAndSecondsRoundedUp) {
  // The rounding up comes before the split into minutes, so 59.5 becomes 60 and carries over to
  // "01:00" instead of showing 60 in the seconds place. With 0.2 shown as "00:01", the text reads
  // "00:00" only when no time is left.
  const std::pair<float, const char*> cases[] = {
      {240, "04:00"}, {600, "10:00"}, {0.2f, "00:01"}, {59.5f, "01:00"}, {0, "00:00"}, {61, "01:01"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(QuizController::FormatCountdown(seconds), text) << seconds;
}

TEST_F(QuizControllerTest, CountdownStandsStillInFeedbackEndsTheRunOnceAndBlinksAtTheEnd) {
  WriteNumberedQuiz("two", 2);
  quiz->StartQuizFromFile("two");  // 2 planned: 60 s
  Step(60);
  const float afterOneSecond = quiz->TimeLeft();
  Answer(true);
  Step(200);  // the pause and beyond
  // 200 frames are 3.33 seconds, of which the pause takes 1.5, so the clock should lose about
  // 1.83. The tolerance of 0.1 leaves room for a few frames at the edges of the pause.
  EXPECT_NEAR(afterOneSecond - quiz->TimeLeft(), 200.0f / 60 - 1.5f, 0.1f);
  // Run the clock down to the blinking band.
  while (quiz->TimeLeft() > 2.5f) Frame();
  // Near the end the text is red and its alpha moves with the blinking. Where in the blink this
  // frame falls is not fixed, so alpha gets just an upper bound.
  EXPECT_FLOAT_EQ(quiz->timerText->GetColor().r, 1);
  EXPECT_FLOAT_EQ(quiz->timerText->GetColor().g, 0);
  EXPECT_LT(quiz->timerText->GetColor().a, 1.0f + 1e-6f);
  // At most 2.5 seconds, or 150 frames, are left, so about 50 frames run after zero. They show
  // that the end happens once, with one quiz_finished, and that the timer's colour is put back
  // from the blink.
  Step(200);
  EXPECT_EQ(Label(quiz->timerText), "00:00");
  EXPECT_EQ(quiz->timerText->GetColor().a, 1);
  EXPECT_EQ(quiz->timerText->GetColor().g, 1);
  EXPECT_TRUE(quiz->EndedByTime());
  EXPECT_EQ(quiz->AnsweredCount(), 1);
  EXPECT_EQ(Analytics("quiz_finished").size(), 1u);
}

// ---- answers ----

TEST_F(QuizControllerTest, AnswersAreTheSlotTextsCheckedAsLengthAndSet) {
  struct Case {
    std::vector<std::string> right;
    std::vector<std::string> extra;
    std::vector<std::string> slots;  // a word to drop, "" untouched, "clear" cleared
    bool correct;
    std::string userRow;
  };
  // The answer count must match and then the two sets, so order and repeats do not matter: a, b, b
  // is right for a, a, b, as both have three entries and the set {a, b}. Two times "a" for a, b
  // has the right length but the set {a}. An untouched slot adds no entry, while a cleared one
  // adds an entry shown as "_". Case counts, so "a" is wrong for "A". A word dropped twice needs
  // two copies in the bank, hence the doubles in `extra`.
  const Case cases[] = {
      {{"a", "b"}, {"c"}, {"a", "b"}, true, ""},
      {{"a", "b"}, {"c"}, {"b", "a"}, true, ""},
      {{"a", "b"}, {"c"}, {"a", ""}, false, "Твої відповіді: a"},
      {{"a", "b"}, {"c"}, {"a", "clear"}, false, "Твої відповіді: a, _"},
      {{"a", "b"}, {"c"}, {"a", "c"}, false, "Твої відповіді: a, c"},
      {{"a", "a", "b"}, {"b"}, {"a", "b", "b"}, true, ""},
      {{"a", "b"}, {"a"}, {"a", "a"}, false, "Твої відповіді: a, a"},
      {{"A"}, {"a"}, {"a"}, false, "Твої відповіді: a"},
  };
  // Zero plans one question, so each case is a run of its own and its review holds at most one
  // row.
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Zero;
  for (const Case& c : cases) {
    std::string text = "{\"questions\": [{\"questionText\": \"?\", \"correctAnswers\": [";
    // The separator goes before every word but the first, so a and b give "a", "b" in quotes.
    // Words are put in unescaped; a case with a quote or a backslash in a word would break the
    // JSON.
    for (std::size_t i = 0; i < c.right.size(); ++i) text += (i ? ", \"" : "\"") + c.right[i] + "\"";
    text += "], \"extraWords\": [";
    for (std::size_t i = 0; i < c.extra.size(); ++i) text += (i ? ", \"" : "\"") + c.extra[i] + "\"";
    text += "]}]}";
    // The index comes from the address of c inside the array, which works because the loop takes c
    // by reference; a copy would give a meaningless difference.
    const std::string name = "case" + std::to_string(&c - cases);
    WriteQuiz(name, text);
    SCOPED_TRACE(name);
    quiz->StartQuizFromFile(name);
    auto slots = Slots();
    ASSERT_EQ(slots.size(), c.slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (c.slots[i] == "clear") {
        slots[i]->Clear();
      } else if (!c.slots[i].empty()) {
        Drop(BankWord(c.slots[i]), slots[i]);
      }
    }
    // Gives the controller a frame to see the filled slots and turn the button on before it is
    // pressed.
    Frame();
    quiz->answerButton->Press();
    // Read with the pause still pending: the answer is counted at the press, not when the pause
    // ends.
    EXPECT_EQ(quiz->WrongCount(), c.correct ? 0 : 1);
    if (!c.correct) {
      ASSERT_EQ(quiz->WrongAnswers().size(), 1u);
      FinishFeedback();
      quiz->OnReviewMistakesButtonClicked();
      auto rows = quiz->mistakesContentParent->GetEntity().Children();
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0]->FindChild("User")->GetComponent<engine::Label>()->Text(), c.userRow);
    }
    quiz->AbortQuiz();
  }
}

TEST_F(QuizControllerTest, FeedbackTintsThePanelPlaysItsSoundThenMovesOn) {
  // Taken before the run, so the look after the pause can be compared with the panel's own colour.
  const engine::Color normal = quiz->panelBackground->GetColor();
  quiz->StartQuizFromFile("five");
  Answer(true);
  EXPECT_TRUE(quiz->IsWaitingFeedback());
  EXPECT_FALSE(quiz->answerButton->Interactable());
  const engine::Color tint = quiz->panelBackground->GetColor();
  EXPECT_FLOAT_EQ(tint.g, 1);
  EXPECT_FLOAT_EQ(tint.r, 0);
  // The alpha is feedbackAlpha's default, not the alpha the panel had.
  EXPECT_FLOAT_EQ(tint.a, 0.9f);
  EXPECT_TRUE(quiz->correctIcon->GetEntity().ActiveSelf());
  EXPECT_FALSE(quiz->wrongIcon->GetEntity().ActiveSelf());
  // Progress counts answered questions, so it already reads 1 during the pause, before the next
  // question is loaded.
  EXPECT_EQ(Label(quiz->progressText), "1 / 5");
  EXPECT_EQ(Heard().back(), "Sounds/quiz_correct");
  FinishFeedback();
  EXPECT_EQ(quiz->panelBackground->GetColor(), normal);
  EXPECT_FALSE(quiz->correctIcon->GetEntity().ActiveSelf());
  EXPECT_EQ(quiz->CurrentQuestionIndex(), 1);
  Answer(false);
  EXPECT_FLOAT_EQ(quiz->panelBackground->GetColor().r, 1);
  EXPECT_TRUE(quiz->wrongIcon->GetEntity().ActiveSelf());
  EXPECT_EQ(Heard().back(), "Sounds/quiz_wrong");
}

TEST_F(QuizControllerTest, TheAnswerButtonIsOnOnlyWhileASlotHoldsAWord) {
  quiz->StartQuizFromFile("five");
  // Each change to the slots is followed by a frame before the button is read, as its state
  // follows the slots from frame to frame.
  Frame();
  EXPECT_FALSE(quiz->answerButton->Interactable());
  Drop(BankWord(quiz->ActiveQuestions()[0]->correctAnswers[0]), Slots()[0]);
  Frame();
  EXPECT_TRUE(quiz->answerButton->Interactable());
  Slots()[0]->Clear();
  Frame();
  EXPECT_FALSE(quiz->answerButton->Interactable());
}

TEST_F(QuizControllerTest, EachQuestionGetsASlotPerRightAnswerAndABankOfAllItsWords) {
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Zero;
  quiz->StartQuizFromFile("pair");
  EXPECT_EQ(Label(quiz->questionText), "Оберіть a і b.");
  EXPECT_EQ(Label(quiz->hintText), "підказка");
  EXPECT_EQ(Slots().size(), 2u);
  std::vector<std::string> bank;
  for (auto* w : BankWords()) bank.push_back(TextOf(w));
  // The bank is filled in random order, so the words are sorted before comparing.
  std::sort(bank.begin(), bank.end());
  EXPECT_EQ(bank, (std::vector<std::string>{"a", "b", "c"}));
  WriteQuiz("ten", R"({"questions": [{"questionText": "?", "correctAnswers":
      ["1","2","3","4","5","6","7","8","9","10"]}]})");
  quiz->StartQuizFromFile("ten");
  // Slots stop at nine, though the bank still gets all ten words.
  EXPECT_EQ(Slots().size(), 9u);
  EXPECT_EQ(BankWords().size(), 10u);
}

TEST_F(QuizControllerTest, TheSameSeedAsksTheSameQuestionsInTheSameOrder) {
  auto order = [&] {
    // Seeded before the start because the start draws both the questions and the order of the
    // first bank. The abort at the end lets the second call begin from the same state.
    engine::Random::Seed(99);
    quiz->StartQuizFromFile("twenty");
    std::vector<std::string> ids;
    for (auto& q : quiz->ActiveQuestions()) ids.push_back(q->id);
    std::vector<std::string> words;
    for (auto* w : BankWords()) words.push_back(TextOf(w));
    quiz->AbortQuiz();
    return std::make_pair(ids, words);
  };
  auto first = order();
  EXPECT_EQ(first.first.size(), 8u);
  EXPECT_EQ(order(), first);
  // Another seed must give another list of ids, which rules out an order that ignores the
  // generator. Both seeds are fixed, so the result does not change from one test run to the next.
  engine::Random::Seed(100);
  quiz->StartQuizFromFile("twenty");
  std::vector<std::string> other;
  for (auto& q : quiz->ActiveQuestions()) other.push_back(q->id);
  EXPECT_NE(other, first.first);
}

// ---- the lamp, accept and abort ----

TEST_F(QuizControllerTest, AcceptHidesTheScreenThenHandsTheLampItsScoreOnce) {
  auto* lamp = MakeLamp("7");
  quiz->SetCurrentLamp(lamp);
  quiz->StartQuizFromFile("five");
  Play(4);
  log->Clear();
  quiz->closeResultButton->Press();
  EXPECT_FALSE(Shown(quiz->resultPanel));
  EXPECT_FALSE(quiz->quizCanvas->ActiveSelf());
  EXPECT_EQ(quiz->CurrentLamp(), nullptr);
  // 4 of 5 is 160, above the limit of 130, so the lamp reports a pass. The whole line is compared,
  // which also pins the order of its keys.
  EXPECT_EQ(Analytics("lamp_result"),
            (std::vector<std::string>{"[Analytics] lamp_result | scene=, lamp_id=7, quiz_file=five, "
                                      "quiz_type=Practice, score=160, passed=True, ended_by_time=False"}));
  quiz->AcceptResultsAndReturnToMap();  // a second accept finds no lamp
  EXPECT_EQ(Analytics("lamp_result").size(), 1u);
}

TEST_F(QuizControllerTest, AbortFromAnyScreenClearsTheRunAndTellsTheLampNothing) {
  auto* lamp = MakeLamp("3");
  quiz->SetCurrentLamp(lamp);
  quiz->StartQuizFromFile("five");
  Answer(false);
  log->Clear();
  // The result screen's close cross would abort too; here the runner is aborted mid-pause.
  quiz->Close();
  // The event still has the lamp's id and the counts, although both are cleared by the time Close
  // returns: the abort has to log before it resets the run.
  EXPECT_EQ(Analytics("quiz_aborted"),
            (std::vector<std::string>{"[Analytics] quiz_aborted | scene=, quiz_file=five, lamp_id=3, "
                                      "answered_count=1, wrong_count=1, score=0"}));
  EXPECT_FALSE(quiz->IsRunning());
  EXPECT_FALSE(quiz->IsWaitingFeedback());
  EXPECT_FALSE(quiz->quizCanvas->ActiveSelf());
  EXPECT_TRUE(Shown(quiz->mainQuizPanel));
  EXPECT_TRUE(Slots().empty());
  EXPECT_TRUE(BankWords().empty());
  EXPECT_TRUE(quiz->WrongAnswers().empty());
  EXPECT_FALSE(quiz->wrongIcon->GetEntity().ActiveSelf());
  EXPECT_EQ(quiz->CurrentLamp(), nullptr);
  // The pause lasts 1.5 seconds, or 90 frames. Going 200 frames past the abort shows that it was
  // stopped and does not wake up to log or to load a question.
  Step(200);
  EXPECT_TRUE(Analytics("lamp_result").empty());
  EXPECT_TRUE(Analytics("quiz_answer").empty());
  // Closing a hidden quiz still logs the abort.
  quiz->Close();
  EXPECT_EQ(Analytics("quiz_aborted").size(), 2u);
}

TEST_F(QuizControllerTest, OneRunWritesItsFiveEventsWithTheKeysInOrder) {
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Zero;
  quiz->SetCurrentLamp(MakeLamp("12"));
  quiz->StartQuizFromFile("five");
  Answer(false);
  FinishFeedback();
  // With one planned question the run is over after its pause, and the wrong answer has turned the
  // review button on. The abort that follows therefore comes from the mistakes screen.
  quiz->reviewMistakesButton->Press();
  quiz->AbortAndReturnToMap();
  const std::string base = "scene=, quiz_file=five, lamp_id=12, ";
  // Takes the analytics lines of all kinds at once, so an extra event, such as a lamp_result after
  // an abort, would fail the test too.
  EXPECT_EQ(Analytics(),
            (std::vector<std::string>{
                "[Analytics] quiz_start | " + base + "planned_questions=1, use_timer=True",
                "[Analytics] quiz_answer | " + base +
                    "question_number=1, is_correct=False, answered_count=1, wrong_count=1, score=0",
                "[Analytics] quiz_finished | " + base +
                    "planned_questions=1, answered_count=1, correct_count=0, wrong_count=1, score=0, "
                    "passed_130=False, ended_by_time=False, use_timer=True",
                "[Analytics] quiz_review_mistakes_open | " + base + "wrong_count=1",
                "[Analytics] quiz_aborted | " + base + "answered_count=1, wrong_count=1, score=0"}));
}

TEST_F(QuizControllerTest, ANewStartAfterAnAcceptedRunBeginsFromNothing) {
  quiz->StartQuizFromFile("five");
  Play(2);
  quiz->AcceptResultsAndReturnToMap();
  quiz->StartQuizFromFile("five");
  // The accepted run had 2 of 5 right, a score of 80 and three mistakes; any of these left over
  // would show here.
  EXPECT_EQ(quiz->CurrentScore(), 0);
  EXPECT_TRUE(quiz->WrongAnswers().empty());
  EXPECT_EQ(Label(quiz->scoreText), "Бали: 0");
  EXPECT_EQ(Label(quiz->progressText), "0 / 5");
  EXPECT_TRUE(quiz->quizCanvas->ActiveSelf());
}

// ---- the review ----

TEST_F(QuizControllerTest, TheReviewShowsEachWrongAnswerOnceWithItsRulePicture) {
  WriteQuiz("rules", R"({"questions": [
      {"id": "a", "questionText": "qa", "correctAnswers": ["ra"], "extraWords": ["x"], "ruleSprite": "stress"},
      {"id": "b", "questionText": "qb", "correctAnswers": ["rb"], "extraWords": ["x"], "ruleSprite": "no_such_rule"},
      {"id": "c", "questionText": "qc", "correctAnswers": ["rc"], "extraWords": ["x"], "ruleSprite": " \u00a0"}]})");
  quiz->StartQuizFromFile("rules");
  Play(0);
  // Two openings before the one that is checked: if the rows were added without removing the old
  // ones, there would be 9 instead of 3.
  for (int opening = 0; opening < 2; ++opening) {
    quiz->OnReviewMistakesButtonClicked();
    quiz->OnCloseMistakesClicked();
  }
  quiz->OnReviewMistakesButtonClicked();
  Frame();
  EXPECT_TRUE(Shown(quiz->mistakesPanel));
  EXPECT_FALSE(Shown(quiz->resultPanel));
  auto rows = quiz->mistakesContentParent->GetEntity().Children();
  ASSERT_EQ(rows.size(), 3u);
  int withHelp = 0;
  for (auto* row : rows) {
    // Questions come in random order, so each row is recognised by its text and not by its place.
    const std::string q = row->FindChild("Question")->GetComponent<engine::Label>()->Text();
    const bool help = row->FindChild("Help")->ActiveSelf();
    EXPECT_EQ(help, q == "qa") << q;
    withHelp += help;
    EXPECT_EQ(row->FindChild("User")->GetComponent<engine::Label>()->Text(), "Твої відповіді: x");
  }
  EXPECT_EQ(withHelp, 1);
  EXPECT_TRUE(Errors().empty());  // a missing rule picture is not reported
  EXPECT_EQ(Analytics("quiz_review_mistakes_open").size(), 3u);
  quiz->closeMistakesButton->Press();
  EXPECT_TRUE(Shown(quiz->resultPanel));
  EXPECT_FALSE(Shown(quiz->mistakesPanel));
}

TEST_F(QuizControllerTest, TheReviewWithNothingToShowOnlySaysSo) {
  quiz->StartQuizFromFile("five");
  Play(5);
  // The handler is called directly because the button is off after a run without mistakes.
  quiz->OnReviewMistakesButtonClicked();
  EXPECT_EQ(log->Count(engine::LogLevel::Info, "[QUIZ] ReviewMistakes: умови не пройшли, вихід."), 1);
  EXPECT_TRUE(Analytics("quiz_review_mistakes_open").empty());
  EXPECT_TRUE(Shown(quiz->resultPanel));
}

// ---- what a bad file or name gets ----

TEST_F(QuizControllerTest, AFailedStartLogsItsLinesInOrderAndShowsNothing) {
  // Leaves a loaded question list behind, so the failed starts below have something to clear.
  quiz->StartQuizFromFile("five");
  quiz->AbortQuiz();
  struct Case {
    std::string name;
    std::vector<std::string> errors;
  };
  const std::string cannot = "[QuizController] Не вдалося завантажити питання з файлу ";
  // An empty name is turned away with one line, before any loading. The other names get two, first
  // the reason and then the start's own message. The name with ".." would lead back to the
  // existing "five", yet it is reported as not found.
  const Case cases[] = {
      {"", {"[QuizController] Порожнє ім'я файла квіза"}},
      {"nothing_here", {"QuizController: не знайдено файл Quizzes/nothing_here.json", cannot + "nothing_here"}},
      {"../Quizzes/five", {"QuizController: не знайдено файл Quizzes/../Quizzes/five.json", cannot + "../Quizzes/five"}},
      {"empty", {"QuizController: немає питань у JSON", cannot + "empty"}},
  };
  for (const Case& c : cases) {
    log->Clear();
    quiz->StartQuizFromFile(c.name);
    EXPECT_EQ(Errors(), c.errors) << c.name;
    EXPECT_FALSE(quiz->quizCanvas->ActiveSelf());
    EXPECT_TRUE(Analytics().empty());
    // The empty name is left out, as that start stops before it touches the questions.
    if (!c.name.empty()) {
      EXPECT_TRUE(quiz->ActiveQuestions().empty());
    }
  }
}

// Fault: a text that is not JSON, or has no object at its top, was left to the reader.
TEST_F(QuizControllerTest, ABrokenFileIsReportedByNameAndTakesTheNoQuestionsPath) {
  for (const std::string name : {"broken", "array_root"}) {
    log->Clear();
    quiz->StartQuizFromFile(name);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 3u) << name;
    EXPECT_EQ(errors[0].rfind("[QuizController] Quizzes/" + name + ".json: ", 0), 0u) << errors[0];
    // Some reason must follow the file's name, but its wording is left open.
    EXPECT_GT(errors[0].size(), ("[QuizController] Quizzes/" + name + ".json: ").size());
    EXPECT_EQ(errors[1], "QuizController: немає питань у JSON");
    EXPECT_EQ(errors[2], "[QuizController] Не вдалося завантажити питання з файлу " + name);
    EXPECT_FALSE(quiz->quizCanvas->ActiveSelf());
  }
}

TEST_F(QuizControllerTest, WrongTypedAndNullValuesKeepTheirDefaultsWithAWarningEach) {
  quiz->StartQuizFromFile("nulls");
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  std::vector<std::string> warnings;
  // Warnings are compared as a full list in order, so a missing, doubled or moved one fails.
  for (auto& r : log->Records())
    if (r.level == engine::LogLevel::Warning) warnings.push_back(r.message);
  const std::string at = "[QuizController] Quizzes/nulls.json: questions[0].";
  EXPECT_EQ(warnings, (std::vector<std::string>{at + "id: expected string",
                                                at + "correctAnswers[1]: expected string",
                                                at + "extraWords: expected list",
                                                at + "explanation: expected string",
                                                at + "hint: expected string",
                                                at + "ruleSprite: expected string"}));
  ASSERT_EQ(quiz->ActiveQuestions().size(), 1u);
  // The null entry stays in the list as an empty string and is not dropped, so the later values
  // keep their places and the question still gets two slots.
  EXPECT_EQ(quiz->ActiveQuestions()[0]->correctAnswers, (std::vector<std::string>{"так", ""}));
  EXPECT_TRUE(quiz->IsRunning());
  EXPECT_EQ(Slots().size(), 2u);
}

// ---- faults of the feedback pause and the answer button ----

// Fault: a pause still pending at a new start resumed inside the new run.
TEST_F(QuizControllerTest, ANewStartStopsThePendingFeedbackAndItsLook) {
  const engine::Color normal = quiz->panelBackground->GetColor();
  quiz->StartQuizFromFile("five");
  Answer(false);
  // 30 of the pause's 90 frames, so the second start finds it a third of the way through.
  Step(30);
  quiz->StartQuizFromFile("five");  // a second start mid-pause
  EXPECT_FALSE(quiz->IsWaitingFeedback());
  EXPECT_EQ(quiz->panelBackground->GetColor(), normal);
  EXPECT_FALSE(quiz->wrongIcon->GetEntity().ActiveSelf());
  // Long enough for the old pause to have ended; had it lived on, it would have moved the new run
  // to index 1.
  Step(200);
  EXPECT_EQ(quiz->CurrentQuestionIndex(), 0);
  EXPECT_TRUE(quiz->IsRunning());

  // An accept mid-pause hides the screen, which stops the pause with the tint still on.
  auto* cross = Make("Accept", &quiz->GetEntity())->AddComponent<UICommon::CloseButtonUI>();
  cross->action = UICommon::CloseAction::AlwaysAcceptToMap;
  Answer(true);
  cross->HandleClick();
  EXPECT_FALSE(quiz->quizCanvas->ActiveSelf());
  quiz->StartQuizFromFile("five");
  EXPECT_EQ(quiz->panelBackground->GetColor(), normal);
  EXPECT_FALSE(quiz->correctIcon->GetEntity().ActiveSelf());
  EXPECT_FALSE(quiz->IsWaitingFeedback());
  Step(200);
  EXPECT_EQ(quiz->CurrentQuestionIndex(), 0);
  EXPECT_EQ(quiz->AnsweredCount(), 0);
}

// Fault: a start that fails mid-run leaves the run "going" with no questions.
TEST_F(QuizControllerTest, AClickAfterAFailedRestartIsIgnored) {
  quiz->StartQuizFromFile("five");
  // The slot is filled first, so the click below cannot be ignored merely for lack of an answer.
  Drop(BankWord(quiz->ActiveQuestions()[0]->correctAnswers[0]), Slots()[0]);
  quiz->StartQuizFromFile("nothing_here");
  EXPECT_TRUE(quiz->ActiveQuestions().empty());
  // Called directly, so the outcome does not depend on whether the button is on.
  quiz->OnAnswerButtonClicked();
  Step(5);
  EXPECT_EQ(quiz->AnsweredCount(), 0);
  EXPECT_TRUE(Analytics("quiz_answer").empty());
}

// Fault: a press held through the pause was released onto the next question's empty slots.
TEST_F(QuizControllerTest, APressHeldThroughThePauseDoesNotSubmitTheNextQuestion) {
  quiz->StartQuizFromFile("five");
  Answer(true);
  const auto button = CentreOf(&quiz->answerButton->GetEntity());
  Down(button);
  FinishFeedback();
  // The button is on at this moment although the new question's slots are empty, so its state
  // alone does not turn the release away; the click itself has to check for a filled slot.
  EXPECT_TRUE(quiz->answerButton->Interactable());
  Up(button);
  EXPECT_EQ(quiz->AnsweredCount(), 1);
  EXPECT_EQ(quiz->CurrentQuestionIndex(), 1);
  EXPECT_EQ(Analytics("quiz_answer").size(), 1u);
}

// Fault: a word dragged across a question change was dropped into the next question's bank.
TEST_F(QuizControllerTest, AWordDraggedAcrossAQuestionChangeGoesWithItsQuestion) {
  quiz->StartQuizFromFile("five");
  Answer(true);
  engine::Canvas::UpdateAll();
  // The right word is already in its slot, so what remains in the bank is the distractor. at()
  // throws on an empty bank, where [] would be undefined.
  WordDraggable* dragged = BankWords().at(0);
  // The handle turns false once the entity is gone. The raw pointer does not, so it must not be
  // used after the question changes.
  engine::Handle<engine::Entity> handle = &dragged->GetEntity();
  const auto from = CentreOf(handle.Get());
  Down(from);
  MoveTo({from.x + 40, from.y - 60});
  // The dragged word has left the bank, so clearing the bank's children alone would miss it.
  EXPECT_EQ(handle->Parent(), canvasEntity);
  FinishFeedback();
  EXPECT_FALSE(handle);
  // The release comes after the word is gone, and must neither bring it back nor log anything.
  Up({from.x + 40, from.y - 60});
  Frame();
  EXPECT_EQ(BankWords().size(), 2u);  // the new question's right word and its distractor
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);
}

// ---- fault: a scene that leaves out what the quiz needs ----

TEST_F(QuizControllerTest, MissingRequiredReferencesAreReportedOnceEachAndSkipped) {
  log->Clear();
  auto* bare = MakeRect("Bare", canvasEntity, {0, 0}, {100, 100})->AddComponent<QuizController>();
  std::vector<std::string> expected;
  // The names are in the order the controller reports them, since the whole list is compared.
  for (const char* field : {"panelBackground", "answerButton", "questionText", "scoreText", "progressText",
                            "wordContentParent", "wordItemPrefab", "slotsContainer", "slotPrefab", "timerText"})
    expected.push_back(std::string("[QuizController] ") + field + " не заданий.");
  EXPECT_EQ(Errors(), expected);
  log->Clear();
  bare->StartQuizFromFile("five");
  bare->OnAnswerButtonClicked();
  // 200 seconds of frames for a run of 5 * 30 = 150, so even a quiz with nothing to draw on
  // reaches the end of its countdown.
  Step(60 * 200);
  EXPECT_TRUE(bare->EndedByTime());
  bare->OnReviewMistakesButtonClicked();
  bare->AcceptResultsAndReturnToMap();
  bare->AbortQuiz();
  // The log was cleared after creation, so the whole run, from start to abort, must add no second
  // report of a missing reference.
  EXPECT_TRUE(Errors().empty());

  auto* untimed = Make("Untimed");
  // Switched off before the component is added, so its check for references waits until the entity
  // is on again and finds useTimer already false. timerText is then not required, which leaves 9
  // of the 10 errors.
  untimed->SetActive(false);
  untimed->AddComponent<QuizController>()->useTimer = false;
  log->Clear();
  untimed->SetActive(true);
  EXPECT_EQ(Errors().size(), 9u);
}

}  // namespace
