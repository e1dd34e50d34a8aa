// The lamp's NMT runner on the shipped screen (Templates/Nmt/NmtTestScreen): its results texts,
// the review's rows, and what reaches the lamp on accept and abort.
#include "game/nmt_test/runner/nmt_quiz_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/platform/culture.h"
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/items/lamp_quiz_trigger.h"
#include "game/nmt_test/core/quiz_session.h"
#include "game/nmt_test/core/user_answers.h"
#include "game/nmt_test/runner/nmt_mistakes_panel_ui.h"
#include "game/nmt_test/runner/results_panel_ui.h"
#include "game/nmt_test/testing/nmt_fixture.h"
#include "game/quiz/mistake_item_ui.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using NmtTest::Core::MatchingMatrixAnswer;
using NmtTest::Core::QuestionDto;
using NmtTest::Core::QuestionList;
using NmtTest::Core::QuestionPtr;
using NmtTest::Core::QuizSession;
using NmtTest::Core::SingleChoiceAnswer;

// Each test gets its own instance of the shipped screen, built in SetUp on top of the base
// fixture, which supplies the "fixture" quiz, the log and the stepping. The tests press the
// screen's real buttons by name or raise the controller's Finished event by hand, then read the
// labels, the review's rows and the analytics lines that the lamp leaves in the log.
class RunnerTest : public nmt_testing::NmtTest {
 protected:
  void SetUp() override {
    // The base part has to run first: it points the assets at the temporary folder, through which
    // the template below loads, and writes the "fixture" quiz there.
    NmtTest::SetUp();
    auto source = engine::Assets::Load<engine::Template>("Templates/Nmt/NmtTestScreen");
    ASSERT_TRUE(source);
    root = engine::Instantiate(source);
    ASSERT_TRUE(root);
    runner = root->GetComponent<NmtQuizRunner>();
    ASSERT_TRUE(runner);
    // Messages logged on creation and during one frame are both checked before any test starts.
    Frame();
    EXPECT_THAT(Errors(), IsEmpty()) << "the shipped screen is broken";
    EXPECT_THAT(Warnings(), IsEmpty()) << "the shipped screen is broken";
    // Plain pointers into this screen, so they are stale once a test destroys root. The test that
    // builds a second screen renews root and runner alone and does not touch these three again.
    canvasRoot = runner->canvasRoot.Get();
    results = runner->resultsPanel.Get();
    mistakes = runner->mistakesPanel.Get();
    ASSERT_TRUE(canvasRoot && results && mistakes && runner->nmt);
    // Many tests compare the log's messages as whole lists, so they must start from an empty log.
    log->Clear();
  }

  // A lamp "3" on this runner with the fixture quiz.
  LampQuizTrigger* MakeLamp() {
    // The id and the file name set here come back in the lamp's analytics line as lamp_id=3 and
    // quiz_file=fixture, which is how the tests recognise its report.
    engine::Entity* e = Make("NMT Lamp");
    auto* lamp = e->AddComponent<LampQuizTrigger>();
    lamp->quizFileName = "fixture";
    lamp->lampId = "3";
    lamp->quizControllerBehaviour = runner;
    return lamp;
  }

  ::NmtTest::NmtTestController* Controller() const { return runner->nmt.Get(); }

  // The button of that name under the screen, pressed as a click would.
  void Press(std::string_view name) {
    // A hidden button of the right name is passed over and the search goes on, so pressing
    // something on a closed panel counts as a failure here, not as a click.
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true))
      if (b->GetEntity().Name() == name && b->GetEntity().ActiveInHierarchy()) {
        // One call is one click, even when several active buttons share the name, as the rows'
        // Help buttons can. The gathered pointers are not used after the press, since its
        // listeners may have changed the screen.
        b->Press();
        return;
      }
    // This records a failure without ending the test, so the checks after a missed press still run
    // and may fail as well.
    ADD_FAILURE() << "no active button " << name;
  }

  // Gives the first descendant of that name without looking at whether it is shown, or null when
  // there is none; callers check both themselves.
  engine::Entity* Named(std::string_view name) const {
    for (engine::Entity* e : root->Descendants())
      if (e->Name() == name) return e;
    return nullptr;
  }

  // A missing label yields a marker text, so a comparison fails with a readable message where a
  // null handle would be dereferenced.
  std::string Text(const engine::Handle<engine::Label>& label) const {
    return label ? label->Text() : std::string("<no label>");
  }

  // One review row as the player reads it. The defaulted comparison lets a whole list be matched
  // at once, field by field.
  struct Row {
    std::string question, right, user, why;
    bool help;
    bool operator==(const Row&) const = default;
  };
  // GoogleTest finds this operator through the type and prints the texts in a failed match in
  // place of raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << "{" << r.question << " | " << r.right << " | " << r.user << " | " << r.why
              << " | help=" << r.help << "}";
  }
  // The review's rows as they read, in order.
  std::vector<Row> Rows() const {
    std::vector<Row> out;
    // The children are read directly, so a row that Show has discarded but left attached would
    // still be counted.
    for (engine::Entity* row : mistakes->contentParent->Children()) {
      auto labels = row->GetComponentsInChildren<engine::Label>(true);
      auto text = [&](std::string_view name) {
        for (engine::Label* l : labels)
          if (l->GetEntity().Name() == name) return l->Text();
        return std::string("<none>");
      };
      bool help = false;
      // The button's own flag is read because the review test fills the panel without starting a
      // quiz, when the screen above it is still hidden and nothing in it would count as active in
      // the hierarchy.
      for (engine::Button* b : row->GetComponentsInChildren<engine::Button>(true))
        if (b->GetEntity().Name() == "Help") help = b->GetEntity().ActiveSelf();
      out.push_back({text("Question"), text("Right"), text("User"), text("Why"), help});
    }
    return out;
  }

  // Reads the whole log since its last clearing, so a test that plays several rounds has to clear
  // the log between them.
  std::vector<std::string> LampResults() const { return Analytics("lamp_result"); }

  engine::Entity* root = nullptr;
  NmtQuizRunner* runner = nullptr;
  engine::Entity* canvasRoot = nullptr;
  ResultsPanelUI* results = nullptr;
  NmtMistakesPanelUI* mistakes = nullptr;
};

// No quiz has been started here: the hidden state comes from creation and the single frame in
// SetUp.
TEST_F(RunnerTest, CreationHidesTheScreenAndBothPanels) {
  EXPECT_FALSE(canvasRoot->ActiveSelf());
  EXPECT_FALSE(results->GetEntity().ActiveSelf());
  EXPECT_FALSE(mistakes->GetEntity().ActiveSelf());
  EXPECT_FALSE(Paused());
}

// The three labels exactly, for the scores around the pass line and the two ways of ending.
TEST_F(RunnerTest, ResultsTextsAreExact) {
  struct Case {
    int raw, max, score200;
    bool byTime;
    std::string score, score200Text, reason;
  };
  // 129 and 130 stand on the two sides of the pass line, and the reason line is tried with both a
  // passing and a failing score, since it depends on the way of ending and not on the points.
  const Case cases[] = {
      {5, 12, 129, false, "Відповідно кількості набраних балів: 5 / 12",
       "Відповідно 200-бальній шкалі: 129 / 200 \n\nНабрано менше 130 балів — предмет не отримано.",
       "Тест завершено"},
      {6, 12, 130, true, "Відповідно кількості набраних балів: 6 / 12",
       "Відповідно 200-бальній шкалі: 130 / 200 \n\nЧудово! Набрано більше 130 балів — предмет отримано",
       "Час вийшов — тест завершено"},
      {12, 12, 200, false, "Відповідно кількості набраних балів: 12 / 12",
       "Відповідно 200-бальній шкалі: 200 / 200 \n\nЧудово! Набрано більше 130 балів — предмет отримано",
       "Тест завершено"},
      {0, 7, 100, true, "Відповідно кількості набраних балів: 0 / 7",
       "Відповідно 200-бальній шкалі: 100 / 200 \n\nНабрано менше 130 балів — предмет не отримано.",
       "Час вийшов — тест завершено"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score200);
    // The screen must be open for the results to count as active in the hierarchy. The event is
    // then raised by hand, so totals such as 12 and 7 need not match the fixture quiz, which is
    // worth 6.
    runner->StartQuizFromFile("fixture");
    Controller()->Finished.Raise(c.raw, c.max, c.score200, c.byTime);
    EXPECT_TRUE(results->GetEntity().ActiveInHierarchy());
    EXPECT_EQ(Text(results->scoreText), c.score);
    EXPECT_EQ(Text(results->score200Text), c.score200Text);
    EXPECT_EQ(Text(results->reasonText), c.reason);
    // Closes the screen again, so the next case's visibility check is not met by the panel left
    // over from this one.
    runner->AbortAndReturnToMap();
  }
}

// Questions of every kind, saved right, wrong, partly or not at all, and what the review lists.
TEST_F(RunnerTest, ReviewListsEveryQuestionThatIsNotWhollyRight) {
  auto single = [](std::string id, std::string right, std::string explanation, std::string rule) {
    auto q = std::make_shared<QuestionDto>();
    q->id = id;
    q->type = "SingleChoice";
    q->subtype = "1of4";
    q->prompt = "Питання " + id;
    // The second entry must not show up: the review is expected to read "Правильні відповіді: Б"
    // for the question "wrong", without the Z.
    q->correct = {right, "Z"};
    q->explanation = explanation;
    q->ruleSprite = rule;
    return q;
  };
  // Row keys that a byte order would put otherwise: Б sorts before а byte by byte.
  auto matrix = [](std::string id) {
    auto q = std::make_shared<QuestionDto>();
    q->id = id;
    q->type = "MatchingMatrix";
    q->subtype = "4x5";
    q->prompt = "Відповідність " + id;
    q->explanation = "Пояснення " + id;
    q->ruleSprite = "parts_of_speech";
    // The pairs are stored as в, Б, а, г and expected as а, Б, в, г, so neither the stored order
    // nor the byte order would pass.
    q->correctMap.items = {{"в", "Г"}, {"Б", "А"}, {"а", "В"}, {"г", "Д"}};
    return q;
  };
  // A type the review has no answer texts for: it is still listed, with an empty right answer, and
  // reads as unanswered although an answer is saved under its id below.
  auto unknown = std::make_shared<QuestionDto>();
  unknown->id = "x";
  unknown->type = "Essay";
  unknown->prompt = "Твір";
  // A question with an empty id and no saved answer is listed as unanswered; its expected prompt
  // ends in the space left before the empty id.
  auto unsavedNoId = single("", "А", "", "");

  // The null entry in the middle has to be skipped without ending the list. The blank explanation
  // of "unsaved" is expected as an empty text, and its unknown picture as a hidden help button.
  auto questions = std::make_shared<QuestionList>(QuestionList{
      single("right", "А", "Так і є.", "hyphen"), single("wrong", "Б", "Бо так.", "hyphen"),
      single("unsaved", "В", "   ", "no_such_picture"), nullptr, matrix("full"), matrix("three"),
      matrix("empty"), unknown, unsavedNoId});
  // "right" and "full" are answered wholly right and so must be missing from the rows. Nothing is
  // saved for "unsaved", "empty" and the question without an id, which must read as unanswered.
  auto session = std::make_shared<QuizSession>(questions);
  session->SaveAnswer(std::make_shared<SingleChoiceAnswer>("right", "А"));
  session->SaveAnswer(std::make_shared<SingleChoiceAnswer>("wrong", "Г"));
  session->SaveAnswer(std::make_shared<MatchingMatrixAnswer>(
      "full", std::map<std::string, std::string>{{"а", "В"}, {"Б", "А"}, {"в", "Г"}, {"г", "Д"}}));
  // Three of the four pairs are right and г has Е where Д is expected, so partial credit does not
  // keep the question out of the review.
  session->SaveAnswer(std::make_shared<MatchingMatrixAnswer>(
      "three", std::map<std::string, std::string>{{"а", "В"}, {"Б", "А"}, {"в", "Г"}, {"г", "Е"}}));
  session->SaveAnswer(std::make_shared<SingleChoiceAnswer>("x", "А"));

  // The rows and the order of the matrix keys must be the same under both cultures.
  for (const engine::Culture& culture : {engine::Culture::Invariant(), engine::Culture::Ukrainian()}) {
    SCOPED_TRACE(culture.name);
    engine::Culture::SetCurrent(culture);
    mistakes->GetEntity().SetActive(true);
    mistakes->Show(session);
    EXPECT_THAT(Rows(), ElementsAre(
        Row{"Питання wrong", "Правильні відповіді: Б", "Твої відповіді: Г", "Бо так.", true},
        Row{"Питання unsaved", "Правильні відповіді: В", "Твої відповіді: (нічого не обрано)", "", false},
        Row{"Відповідність three", "Правильні відповіді: а->В, Б->А, в->Г, г->Д",
            "Твої відповіді: а->В, Б->А, в->Г, г->Е", "Пояснення three", true},
        Row{"Відповідність empty", "Правильні відповіді: а->В, Б->А, в->Г, г->Д",
            "Твої відповіді: (нічого не обрано)", "Пояснення empty", true},
        Row{"Твір", "Правильні відповіді: ", "Твої відповіді: (нічого не обрано)", "", false},
        Row{"Питання ", "Правильні відповіді: А", "Твої відповіді: (нічого не обрано)", "", false}));
  }
  // The current culture is shared by the whole process, so it is put back before anything else
  // runs.
  engine::Culture::SetCurrent(engine::Culture::Invariant());
  EXPECT_THAT(Errors(), IsEmpty());
  EXPECT_THAT(Warnings(), IsEmpty());  // the missing picture only hides its help button

  // Opening again builds the rows anew: the old ones are gone at once.
  mistakes->Show(session);
  // No frame passes between the two calls, so rows removed only at the end of a frame would make
  // this twelve.
  EXPECT_EQ(Rows().size(), 6u);
  // Nothing left to show: an empty review, with no message.
  mistakes->Show(std::shared_ptr<const QuizSession>());
  EXPECT_THAT(Rows(), IsEmpty());
  Frame();
  // Checked again after a frame, in case rows were added or came back late.
  EXPECT_EQ(mistakes->contentParent->Children().size(), 0u);
}

// The rows' help button opens the rule picture in the screen's own popup.
TEST_F(RunnerTest, AReviewRowOpensItsRulePicture) {
  auto q = std::make_shared<QuestionDto>();
  q->id = "q";
  q->type = "SingleChoice";
  q->prompt = "П";
  q->correct = {"А"};
  q->ruleSprite = "apostrophe";
  auto session = std::make_shared<QuizSession>(std::make_shared<QuestionList>(QuestionList{q}));
  // Starting a quiz opens the screen; without that Press would find the Help button inactive in
  // the hierarchy. The session shown in the review is the one built above, not the started one.
  runner->StartQuizFromFile("fixture");
  mistakes->GetEntity().SetActive(true);
  mistakes->Show(session);
  ASSERT_EQ(Rows().size(), 1u);
  Press("Help");
  engine::Entity* popup = Named("Popup");
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->ActiveInHierarchy());
  EXPECT_THAT(Warnings(), IsEmpty());
}

// The finish button resets the controller right after its report; the review still lists the
// finished test's wrong, unanswered and partly right questions.
TEST_F(RunnerTest, ReviewAfterTheFinishButtonListsTheFinishedTest) {
  runner->StartQuizFromFile("fixture");
  auto session = Controller()->Session();
  ASSERT_TRUE(session);
  ASSERT_EQ(session->TotalQuestions(), 3);  // s1, s2, m1 at Low
  session->SaveAnswer(std::make_shared<SingleChoiceAnswer>("s1", "B"));
  // Pair 4 should be D, so three pairs are right. With s1 wrong and s2 unanswered they alone make
  // up the 3 of the "3 / 6" expected below.
  session->SaveAnswerMatchingMatrix("m1", {{"1", "A"}, {"2", "B"}, {"3", "C"}, {"4", "E"}});
  // The test gives up its own reference, so from here the finished session lives on only if the
  // runner keeps it; otherwise the review below would have nothing to list.
  session.reset();
  Press("Finish Test");
  // Shows that the controller has already dropped its session before the review is opened.
  EXPECT_EQ(Controller()->Session(), nullptr);
  EXPECT_TRUE(results->GetEntity().ActiveInHierarchy());
  EXPECT_EQ(Text(results->scoreText), "Відповідно кількості набраних балів: 3 / 6");

  Press("My Mistakes");
  EXPECT_FALSE(results->GetEntity().ActiveSelf());
  EXPECT_TRUE(mistakes->GetEntity().ActiveInHierarchy());
  std::vector<std::string> listed;
  for (const Row& r : Rows()) listed.push_back(r.question);
  EXPECT_THAT(listed, ElementsAre("Перше: a < b?", "Друге", "Відповідність"));
  EXPECT_EQ(Rows()[2].user, "Твої відповіді: 1->A, 2->B, 3->C, 4->E");

  // Back to the results, and the review again: rebuilt, not doubled.
  Press("Back");
  EXPECT_TRUE(results->GetEntity().ActiveSelf());
  EXPECT_FALSE(mistakes->GetEntity().ActiveSelf());
  Press("My Mistakes");
  EXPECT_EQ(Rows().size(), 3u);

  // A later test's finish replaces what the review reads.
  runner->StartQuizFromFile("fixture");
  // Answers the single choice questions right and leaves the matrix unanswered, so the new review
  // must shrink from three rows to one. Rows of the first test would show that the old session is
  // still being read.
  for (const auto& q : Controller()->Session()->Questions())
    if (q->type == "SingleChoice")
      Controller()->Session()->SaveAnswer(std::make_shared<SingleChoiceAnswer>(q->id, q->correct[0]));
  Press("Finish Test");
  Press("My Mistakes");
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].question, "Відповідність");
}

// What the lamp hears: once on accept, with the last reported result; nothing on abort.
TEST_F(RunnerTest, AcceptReportsToTheLampOnceAndAbortNever) {
  // The action played between the tap on the lamp and the checks, with the lamp reports expected
  // from it; an empty list means the lamp must hear nothing.
  struct Case {
    const char* name;
    std::function<void()> play;
    std::vector<std::string> lampResults;
  };
  const std::string head = "[Analytics] lamp_result | scene=, lamp_id=3, quiz_file=fixture, quiz_type=Practice, ";
  // The cases share one runner, and its last result outlives a close. The case without a finish
  // therefore has to stay first, where score 0 and False are still the runner's initial values.
  const Case cases[] = {
      // First: nothing was reported yet.
      {"accept before any finish",
       [this] { runner->AcceptResultsAndReturnToMap(); },
       {head + "score=0, passed=False, ended_by_time=False"}},
      {"accept after the finish button",
       [this] {
         auto session = Controller()->Session();
         for (const auto& q : session->Questions())
           if (q->type == "SingleChoice") session->SaveAnswer(std::make_shared<SingleChoiceAnswer>(q->id, q->correct[0]));
         // All four pairs are right and so are the single choice answers, which gives the full 200
         // points.
         session->SaveAnswerMatchingMatrix("m1", {{"1", "A"}, {"2", "B"}, {"3", "C"}, {"4", "D"}});
         Press("Finish Test");
         Press("To Map");
       },
       {head + "score=200, passed=True, ended_by_time=False"}},
      {"accept after the time ran out",
       [this] {
         Controller()->Session()->SaveAnswer(std::make_shared<SingleChoiceAnswer>("s1", "A"));
         // Each round is 60 steps of a sixtieth of a second, so the loop covers at most 301
         // seconds and stops once the results appear. The world is paused meanwhile, so the test's
         // clock has to run regardless; the limit keeps the loop finite if it does not.
         for (int i = 0; i < 301 && !results->GetEntity().ActiveInHierarchy(); ++i) Step(60, 1.0f / 60);
         EXPECT_TRUE(Paused()) << "the finished test still holds the world";
         Press("To Map");
       },
       {head + "score=114, passed=False, ended_by_time=True"}},
      {"close on the results", [this] {
         // Two different buttons abandon a test: "Close" belongs to the results panel, "Close
         // Test" to the running test. Neither may reach the lamp, even when a result has just been
         // reported.
         Press("Finish Test");
         Press("Close");
       }, {}},
      {"close during the test", [this] { Press("Close Test"); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LampQuizTrigger* lamp = MakeLamp();
    // The tap must both make this the runner's current lamp and start the quiz; the assertions
    // below confirm that before the case plays.
    lamp->OnTap();
    ASSERT_EQ(runner->CurrentLamp(), lamp);
    ASSERT_TRUE(Controller()->Session());
    ASSERT_TRUE(Paused());
    c.play();
    EXPECT_EQ(LampResults(), c.lampResults);
    EXPECT_EQ(runner->CurrentLamp(), nullptr);
    EXPECT_FALSE(canvasRoot->ActiveSelf());
    EXPECT_FALSE(results->GetEntity().ActiveSelf());
    EXPECT_FALSE(mistakes->GetEntity().ActiveSelf());
    EXPECT_FALSE(Paused()) << "the world stays blocked";
    // A second accept finds no lamp.
    runner->AcceptResultsAndReturnToMap();
    EXPECT_EQ(LampResults(), c.lampResults);
    // The next case makes a lamp with the same id, and its reports are compared as a whole list,
    // so this lamp and its log lines are removed first.
    engine::Runtime::Get().DestroyImmediate(&lamp->GetEntity());
    log->Clear();
  }
}

// An earlier result is handed on until the next one, whatever happened in between.
TEST_F(RunnerTest, TheLastResultStaysUntilTheNextFinish) {
  runner->StartQuizFromFile("fixture");
  // A result that is reported and then abandoned. The second start, from the lamp, must not reset
  // it, so accepting without a finish still hands on 150 points and the time-out flag.
  Controller()->Finished.Raise(4, 6, 150, true);
  runner->AbortAndReturnToMap();
  LampQuizTrigger* lamp = MakeLamp();
  lamp->OnTap();
  runner->AcceptResultsAndReturnToMap();
  EXPECT_THAT(LampResults(), ElementsAre(
      "[Analytics] lamp_result | scene=, lamp_id=3, quiz_file=fixture, quiz_type=Practice, "
      "score=150, passed=True, ended_by_time=True"));
}

// A file that does not start leaves the screen open without a test; its close button shuts it.
TEST_F(RunnerTest, AQuizThatDoesNotLoadCanBeClosed) {
  runner->StartQuizFromFile("no_such_quiz");
  EXPECT_TRUE(canvasRoot->ActiveSelf());
  EXPECT_EQ(Controller()->Session(), nullptr);
  // Fatal, because the next check reads the first element. Further errors after the first are
  // allowed.
  ASSERT_FALSE(Errors().empty());
  EXPECT_EQ(Errors()[0], "[NMT] Failed to load quiz 'no_such_quiz'");
  // The button has to work without a session, or the player would be stuck on an empty screen.
  Press("Close Test");
  EXPECT_FALSE(canvasRoot->ActiveSelf());
  EXPECT_FALSE(Paused());
}

// Each panel button gets one listener of its panel, however often it is bound; other
// listeners on the button (its click sound) stay.
TEST_F(RunnerTest, BindingAgainReplacesOnlyThePanelsOwnListener) {
  LampQuizTrigger* lamp = MakeLamp();
  lamp->OnTap();
  Press("Finish Test");
  int mistakesOpened = 0;
  // These binds take the place of the runner's own. The button now only counts, so the review does
  // not open and the results stay up for the "To Map" press below. A count of 2 would mean that
  // the first bind was left behind.
  results->BindRunner(runner, [&] { ++mistakesOpened; });
  results->BindRunner(runner, [&] { ++mistakesOpened; });
  mistakes->BindBack([] {});
  // Drops the sounds of the earlier presses, so the two clicks counted at the end belong to "My
  // Mistakes" and "To Map".
  engine::Audio::ClearPlayed();
  Press("My Mistakes");
  EXPECT_EQ(mistakesOpened, 1);
  Step(30);  // past the click's cooldown
  Press("To Map");
  // Two listeners left on the map button would not show in the lamp's report alone, as the first
  // accept clears the lamp; the counter above covers that for the mistakes button.
  EXPECT_EQ(LampResults().size(), 1u);
  int clicks = 0;
  for (const auto& p : engine::Audio::Played())
    if (p.clip == "Sounds/ui_click") ++clicks;
  EXPECT_EQ(clicks, 2);
}

// Without its controller the runner still shows and hides its screen, and says why nothing starts.
TEST_F(RunnerTest, WithoutItsControllerTheRunnerStartsNothing) {
  // Cleared after creation, so the runner has already gone through its normal set-up and meets the
  // missing controller at the start of a quiz.
  runner->nmt = nullptr;
  runner->StartQuizFromFile("fixture");
  EXPECT_TRUE(canvasRoot->ActiveSelf());
  EXPECT_FALSE(results->GetEntity().ActiveSelf());
  EXPECT_THAT(Errors(), ElementsAre("[NmtQuizRunner] nmt is not set on NmtRunner"));
  EXPECT_FALSE(Paused());
  runner->AbortAndReturnToMap();
  EXPECT_FALSE(canvasRoot->ActiveSelf());
  // The log was not cleared, so the first message is from the start and the second from the abort:
  // each call reports the missing controller once.
  EXPECT_THAT(Errors(), ElementsAre("[NmtQuizRunner] nmt is not set on NmtRunner",
                                    "[NmtQuizRunner] nmt is not set on NmtRunner"));
  EXPECT_THAT(Analytics(), IsEmpty());
}

// Either may go first: a controller that is gone is left alone, a runner that is gone hears no more.
TEST_F(RunnerTest, RunnerAndControllerMayBeDestroyedInEitherOrder) {
  runner->StartQuizFromFile("fixture");
  // First order: the controller goes while a test is running, and the runner, destroyed next, must
  // cope with a handle whose target is gone.
  engine::Runtime::Get().DestroyImmediate(&Controller()->GetEntity());
  engine::Runtime::Get().DestroyImmediate(root);

  auto source = engine::Assets::Load<engine::Template>("Templates/Nmt/NmtTestScreen");
  root = engine::Instantiate(source);
  runner = root->GetComponent<NmtQuizRunner>();
  Frame();
  runner->StartQuizFromFile("fixture");
  ::NmtTest::NmtTestController* kept = Controller();
  // Second order: moved out of the screen, the controller survives the destruction of root, which
  // takes the runner with it.
  kept->GetEntity().SetParent(nullptr);
  // Compared as a difference, since listeners other than the runner's may be on the event.
  const std::size_t listeners = kept->Finished.ListenerCount();
  engine::Runtime::Get().DestroyImmediate(root);
  EXPECT_EQ(kept->Finished.ListenerCount(), listeners - 1);
  // Finishing the running test now would call into the destroyed runner if its listener were still
  // there. The error check below covers both orders, as the log is not cleared between them.
  kept->FinishQuiz(false);
  EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
