/*
 * Runs a controller through start, time-up, finish, abort, close and disable, and checks the exact
 * log lines, the raised results, the canvas and the pause. SetUp makes a new controller and
 * records its Finished events in reports before the test body begins. Tests that need special
 * timings or question kinds write their own quiz file first, and some lower the difficulty to
 * Zero. The order of the log lines matters as much as their text, since it shows which step ran
 * inside which.
 */
#include "game/nmt_test/nmt_test_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/core/game_difficulty_settings.h"
#include "game/core/pause_service.h"
#include "game/nmt_test/testing/nmt_fixture.h"
#include "game/nmt_test/ui/timer_ui.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::NmtTest::NmtTestController;

// One raise of Finished. The defaulted equality lets a test compare a whole vector of reports at
// once, so an extra or missing raise fails as well as a wrong number.
struct Report {
  int raw, max, score200;
  bool isTimeUp;
  bool canvasOpen;  // as the listener saw it
  bool operator==(const Report&) const = default;
};

class ControllerTest : public nmt_testing::NmtTest {
 protected:
  NmtTestController* controller = nullptr;
  std::vector<Report> reports;

  void SetUp() override {
    NmtTest::SetUp();
    controller = MakeController();
    // Subscribed before the test body, so a finish that happens inside StartQuiz is caught too.
    controller->Finished.Subscribe([this](int raw, int max, int score, bool timeUp) {
      // The canvas has to be read during the call: a committed close hides it straight after the
      // report, so a later look could not tell whether the listener still saw it open.
      reports.push_back({raw, max, score, timeUp, screen->ActiveSelf()});
    });
  }
};

// A quiz of one 1of4 question ("s1", right "A") with the header given.
std::string OneQuestion(const std::string& meta) {
  // The header is spliced in as it stands, so it must be a complete JSON object with its braces.
  return R"({ "meta": )" + meta + R"(, "questions": [
    { "id": "s1", "type": "SingleChoice", "subtype": "1of4", "prompt": "Одне",
      "options": [{ "key": "A", "text": "так" }, { "key": "B", "text": "ні" }], "correct": ["A"] }]})";
}

TEST_F(ControllerTest, CreationHidesTheCanvasAndLeavesThePauseAlone) {
  EXPECT_FALSE(screen->ActiveSelf());
  EXPECT_FALSE(Paused());
  EXPECT_EQ(controller->Session(), nullptr);
  EXPECT_EQ(controller->Timer(), nullptr);
}

TEST_F(ControllerTest, AStartLoadsPicksTimesShowsAndPauses) {
  controller->StartQuiz("fixture");
  // Low: one question of each kind the file has; 100 s each, words counted but free.
  EXPECT_THAT(Flow(), ElementsAre(
      "[NMT] StartQuiz(fixture)", "[NMT] Quiz 'Фікстура'", "[NMT] Questions=3",
      "[NMT] Time=Questions=3, Words=5, Base=300s, Extra=0s, Total=300s",
      "[Analytics] nmt_quiz_start | scene=, quiz_file=fixture, quiz_title=Фікстура, "
      "picked_questions=3, total_seconds=300"));
  ASSERT_NE(controller->Session(), nullptr);
  EXPECT_EQ(controller->Session()->TotalQuestions(), 3);
  EXPECT_NE(controller->Quiz(), nullptr);
  EXPECT_FLOAT_EQ(controller->TotalSeconds(), 300.0f);
  ASSERT_NE(controller->Timer(), nullptr);
  EXPECT_TRUE(controller->Timer()->IsRunning());
  EXPECT_TRUE(screen->ActiveSelf());
  EXPECT_TRUE(Paused());
  EXPECT_THAT(reports, IsEmpty());

  // The plan is the difficulty's at every start.
  EXPECT_EQ(controller->plan.count_1of4, 1);
  // Changing the level between two starts shows that the plan is read again: the same file gives 3
  // questions on Low and 1 on Zero. The second start also replaces a test that is still running.
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Zero;
  controller->StartQuiz("fixture");
  EXPECT_EQ(controller->Session()->TotalQuestions(), 1);
}

// Makes one blank, one good and one missing start with logFlow off. The good one leaves just its
// analytics line, which the flag does not govern.
TEST_F(ControllerTest, FlowLinesFollowLogFlowAndErrorsDoNot) {
  controller->logFlow = false;
  controller->StartQuiz("  \t");
  controller->StartQuiz("fixture");
  controller->StartQuiz("missing");
  EXPECT_THAT(Flow(), ElementsAre(
      "[NMT] StartQuiz: empty quizFileName",
      "[Analytics] nmt_quiz_start | scene=, quiz_file=fixture, quiz_title=Фікстура, "
      "picked_questions=3, total_seconds=300",
      "[NMT] Failed to load quiz 'missing'",
      ::testing::AllOf(::testing::StartsWith("[NMT] "), ::testing::HasSubstr("missing"))));
  // One error for the blank name and two for the missing file: the controller's own line and a
  // second one that names the file.
  EXPECT_EQ(Errors().size(), 3u);
}

TEST_F(ControllerTest, ABlankNameLeavesARunningTestAsItWas) {
  controller->StartQuiz("fixture");
  // Holding the old session keeps its address in use, so the pointer comparison below cannot be
  // met by a new session at the same address.
  auto session = controller->Session();
  controller->StartQuiz("");
  EXPECT_EQ(controller->Session(), session);
  EXPECT_NE(controller->Timer(), nullptr);
  EXPECT_TRUE(screen->ActiveSelf());
}

// The file's one question is of a kind the plan does not ask for, so nothing is picked, the budget
// is 0 s and the start itself ends in a time-up.
TEST_F(ControllerTest, APlanThatPicksNothingFinishesInsideTheStartBeforeTheCanvasOpens) {
  WriteQuiz("others", R"({ "meta": { "title": "Інше" }, "questions": [
      { "id": "x1", "type": "Essay", "subtype": "free", "prompt": "?" }] })");
  controller->StartQuiz("others");
  // The last false is the canvas: the listener ran before the start got as far as showing it.
  EXPECT_EQ(reports, (std::vector<Report>{{0, 0, 0, true, false}}));
  // The finish line comes before the start line because the whole finish runs nested in StartQuiz,
  // which logs its own event afterwards.
  EXPECT_THAT(Analytics(), ElementsAre(
      "[Analytics] nmt_quiz_finished | scene=, quiz_title=Інше, questions_count=0, raw_score=0, "
      "max_score=0, score_200=0, ended_by_time=True",
      "[Analytics] nmt_quiz_start | scene=, quiz_file=others, quiz_title=Інше, picked_questions=0, "
      "total_seconds=0"));
  // Once the nested finish returns, the start goes on to show the canvas and pause the game,
  // though no countdown is left.
  EXPECT_TRUE(screen->ActiveSelf());
  EXPECT_TRUE(Paused());
  EXPECT_EQ(controller->Timer(), nullptr);
}

// Two questions at 0 s each make a budget of 0 s, so this start also finishes inside itself, now
// with questions to grade.
TEST_F(ControllerTest, AZeroTimeHeaderFinishesAtOnceWithTheFullMaximum) {
  WriteQuiz("instant", R"({ "meta": { "timeBasePerQuestionSec": 0, "timePerWordSec": 0 },
      "questions": )" + std::string(R"([
      { "id": "s1", "type": "SingleChoice", "subtype": "1of4", "prompt": "?", "correct": ["A"],
        "options": [{ "key": "A" }] },
      { "id": "m1", "type": "MatchingMatrix", "subtype": "4x5", "prompt": "?", "pointsPerRow": 2,
        "rows": [{ "key": "1" }, { "key": "2" }], "cols": [{ "key": "A" }],
        "correctMap": { "items": [{ "key": "1", "value": "A" }, { "key": "2", "value": "A" }] } }] })"));
  controller->StartQuiz("instant");
  // The maximum counts unanswered questions: 1 point for the single choice plus 2 matrix rows at 2
  // points each makes 5.
  EXPECT_EQ(reports, (std::vector<Report>{{0, 5, 0, true, false}}));
  // No title in the header: the flow line shows it empty, the event has no value.
  EXPECT_THAT(Flow(), ::testing::Contains("[NMT] Quiz ''"));
  EXPECT_THAT(Analytics("nmt_quiz_start"),
              ElementsAre(::testing::HasSubstr("quiz_title=null, picked_questions=2, total_seconds=0")));
  EXPECT_NE(controller->Session(), nullptr);
}

TEST_F(ControllerTest, TimeUpInAFrameReportsAndKeepsTheScreenAndThePause) {
  // One question at 1 s with free words gives a budget of exactly 1 s. The 30 frames below fall
  // short of it and the 70 in total pass it.
  WriteQuiz("short", OneQuestion(R"({ "title": "Коротко", "timeBasePerQuestionSec": 1, "timePerWordSec": 0 })"));
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Zero;
  controller->StartQuiz("short");
  Step(30);
  EXPECT_THAT(reports, IsEmpty());
  Step(40);
  EXPECT_EQ(reports, (std::vector<Report>{{0, 1, 0, true, true}}));
  EXPECT_THAT(Analytics("nmt_quiz_finished"), ElementsAre(
      "[Analytics] nmt_quiz_finished | scene=, quiz_title=Коротко, questions_count=1, raw_score=0, "
      "max_score=1, score_200=0, ended_by_time=True"));
  EXPECT_THAT(Flow(), ::testing::Contains("[NMT] FinishQuiz (TIME UP)"));
  // A time-up drops the countdown but keeps the session, the canvas and the pause, so the results
  // can be shown over a game that stands still.
  EXPECT_EQ(controller->Timer(), nullptr);
  EXPECT_NE(controller->Session(), nullptr);
  EXPECT_TRUE(screen->ActiveSelf());
  EXPECT_TRUE(Paused());
}

TEST_F(ControllerTest, CloseAndSaveFinishesThenGoesIdle) {
  controller->StartQuiz("fixture");
  auto session = controller->Session();
  // Saved straight into the session, without any question UI. This one right answer is the whole
  // raw score of 1 out of 6.
  session->SaveAnswer(std::make_shared<::NmtTest::Core::SingleChoiceAnswer>("s1", "A"));
  log->Clear();
  // The expected lines fix the order: the close event, then the grading and the finish event. Only
  // after that is the state reset, or the finish would have no session to grade.
  controller->CloseAndSave();
  EXPECT_THAT(Flow(), ElementsAre(
      "[NMT] CloseUI(commit=True)",
      "[Analytics] nmt_quiz_close | scene=, quiz_title=Фікстура, commit=True",
      "[NMT] FinishQuiz (USER)", "[NMT] Raw score: 1/6", "[NMT] 200-scale: 114",
      "[Analytics] nmt_quiz_finished | scene=, quiz_title=Фікстура, questions_count=3, raw_score=1, "
      "max_score=6, score_200=114, ended_by_time=False"));
  // An assertion that stops the test, because the next line indexes the first report.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].isTimeUp);
  EXPECT_EQ(controller->Session(), nullptr);
  EXPECT_EQ(controller->Quiz(), nullptr);
  EXPECT_EQ(controller->Timer(), nullptr);
  EXPECT_FLOAT_EQ(controller->TotalSeconds(), 0.0f);
  EXPECT_FALSE(screen->ActiveSelf());
  EXPECT_FALSE(Paused());
}

// With 12.3 s left, rounding to the nearest second would give 12, so the expected 13 can come only
// from rounding up.
TEST_F(ControllerTest, CloseReportsTheSecondsLeftRoundedUpAndNoResult) {
  WriteQuiz("twenty", OneQuestion(R"({ "title": "Т", "timeBasePerQuestionSec": 20, "timePerWordSec": 0 })"));
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Zero;
  controller->StartQuiz("twenty");
  Step(77, 0.1f);  // 7.7 s gone, 12.3 s left
  log->Clear();
  controller->Close();
  EXPECT_THAT(Flow(), ElementsAre(
      "[NMT] CloseUI(commit=False)", "[Analytics] nmt_quiz_close | scene=, quiz_title=Т, commit=False",
      "[NMT] AbortQuiz (no results saved)",
      "[Analytics] nmt_quiz_aborted | scene=, quiz_title=Т, questions_count=1, time_left=13"));
  EXPECT_THAT(reports, IsEmpty());
  EXPECT_EQ(controller->Session(), nullptr);
  EXPECT_FALSE(screen->ActiveSelf());
  EXPECT_FALSE(Paused());
}

// Covers both ways to have no countdown. With no quiz at all the title is an empty string, unlike
// the null logged for a loaded quiz without a title.
TEST_F(ControllerTest, AbortWithoutACountdownReportsMinusOne) {
  // Idle: the empty title and no questions.
  controller->AbortQuiz();
  // After a finish: the countdown is gone.
  controller->StartQuiz("fixture");
  // A finish keeps the quiz and the session, which is why the second abort still reports the title
  // and 3 questions.
  controller->FinishQuiz(false);
  controller->AbortQuiz();
  EXPECT_THAT(Analytics("nmt_quiz_aborted"), ElementsAre(
      "[Analytics] nmt_quiz_aborted | scene=, quiz_title=, questions_count=0, time_left=-1",
      "[Analytics] nmt_quiz_aborted | scene=, quiz_title=Фікстура, questions_count=3, time_left=-1"));
}

TEST_F(ControllerTest, AFinishFromAListenerIsIgnoredAndAFurtherFinishReportsAgain) {
  // Calls back into the finish that is raising the event. The nested call must be dropped, or each
  // report would start another without end.
  controller->Finished.Subscribe([this](int, int, int, bool) { controller->FinishQuiz(true); });
  controller->StartQuiz("fixture");
  controller->FinishQuiz(false);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(Analytics("nmt_quiz_finished").size(), 1u);
  // The block on nested calls ends with the outer finish. The session is still there, so a further
  // finish grades and reports again.
  controller->FinishQuiz(false);
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(ControllerTest, AListenerMayAbortOrRestartDuringTheReport) {
  // Restarts from within the report, so the outer finish must not touch the session or the
  // countdown after raising the event, or it would tear down the new test.
  controller->Finished.Subscribe([this](int, int, int, bool) { controller->StartQuiz("fixture"); });
  controller->StartQuiz("fixture");
  controller->FinishQuiz(false);
  // The restart ran inside the report and left a running test; a later finish still reports.
  ASSERT_NE(controller->Session(), nullptr);
  EXPECT_NE(controller->Timer(), nullptr);
  // This removes the recording listener as well as the restarting one, so the last check counts
  // analytics lines instead of reports.
  controller->Finished.Clear();
  controller->FinishQuiz(false);
  EXPECT_EQ(Analytics("nmt_quiz_finished").size(), 2u);
}

// The controller lifts only a pause it set itself. As the game was already paused at the start,
// neither an aborting nor a saving close may resume it.
TEST_F(ControllerTest, AnEarlierPauseIsLeftAlone) {
  PauseService::Instance()->SetPaused(true);
  controller->StartQuiz("fixture");
  controller->Close();
  EXPECT_TRUE(Paused());
  controller->StartQuiz("fixture");
  controller->CloseAndSave();
  EXPECT_TRUE(Paused());
}

// A start gives up the running test before it knows whether the new file loads. A countdown left
// behind here could still run out with no session to grade.
TEST_F(ControllerTest, AFailedLoadAfterARunningTestLeavesNoCountdown) {
  auto* timerUI = Make("Timer", canvasEntity)->AddComponent<::NmtTest::UI::TimerUI>();
  controller->timerUI = timerUI;
  controller->StartQuiz("fixture");
  ASSERT_NE(timerUI->BoundTimer(), nullptr);
  log->Clear();
  controller->StartQuiz("missing");
  EXPECT_EQ(Errors().at(0), "[NMT] Failed to load quiz 'missing'");
  EXPECT_EQ(controller->Timer(), nullptr);
  // The display has to be unbound too, or it would keep showing the old countdown.
  EXPECT_EQ(timerUI->BoundTimer(), nullptr);
  EXPECT_EQ(controller->Session(), nullptr);
  EXPECT_FALSE(screen->ActiveSelf());
  EXPECT_FALSE(Paused());
  // The abort reads its time from the countdown, so -1 confirms that none is left from the first
  // test.
  controller->AbortQuiz();
  EXPECT_THAT(Analytics("nmt_quiz_aborted"), ElementsAre(::testing::EndsWith("time_left=-1")));
}

// Disabling must also forget that the pause was the controller's. Otherwise the close at the end
// would lift the pause that was set elsewhere in between.
TEST_F(ControllerTest, AfterADisableAPauseSetElsewhereSurvivesTheNextTest) {
  controller->StartQuiz("fixture");
  ASSERT_TRUE(Paused());
  controller->GetEntity().SetActive(false);  // as when the runner hides its screen
  EXPECT_FALSE(Paused());
  EXPECT_EQ(controller->Timer(), nullptr);
  EXPECT_NE(controller->Session(), nullptr);  // kept
  PauseService::Instance()->SetPaused(true);  // another part of the game
  controller->GetEntity().SetActive(true);
  controller->StartQuiz("fixture");
  controller->Close();
  EXPECT_TRUE(Paused());
}

// Unlike a close, a disable resumes the game even when the pause was there before the start.
TEST_F(ControllerTest, DisableLiftsAnyPause) {
  PauseService::Instance()->SetPaused(true);
  controller->StartQuiz("fixture");
  controller->SetEnabled(false);
  EXPECT_FALSE(Paused());
}

// Ties go to the even neighbour: 290.5 gives 290, while 291.5 gives 292. Halves are exact in a
// float, so these are true ties and not nearby values.
TEST_F(ControllerTest, TotalSecondsRoundHalvesToEven) {
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Zero;
  const std::tuple<const char*, const char*> cases[] = {{"290.5", "total_seconds=290"},
                                                        {"291.5", "total_seconds=292"},
                                                        {"0.5", "total_seconds=0"}};
  for (const auto& [base, expected] : cases) {
    // Without this the start lines of earlier passes would stay in the log and break the match on
    // a single line.
    log->Clear();
    WriteQuiz("budget", OneQuestion(std::string(R"({ "timePerWordSec": 0, "timeBasePerQuestionSec": )") + base + "}"));
    controller->StartQuiz("budget");
    EXPECT_THAT(Analytics("nmt_quiz_start"), ElementsAre(::testing::EndsWith(expected))) << base;
  }
}

TEST_F(ControllerTest, CloseButtonsReachItAsAPanel) {
  // Calls Close through the interface, as a close button would, to check that it lands on the
  // discarding close and not on the saving one.
  UICommon::ICloseablePanel* panel = controller;
  controller->StartQuiz("fixture");
  panel->Close();
  EXPECT_EQ(controller->Session(), nullptr);
  EXPECT_THAT(Analytics("nmt_quiz_close"), ElementsAre(::testing::EndsWith("commit=False")));
  // Only CloseAndSave is bindable.
  controller->StartQuiz("fixture");
  EXPECT_TRUE(controller->CallMethod("CloseAndSave"));
  // The single report comes from CloseAndSave; the earlier Close raised none.
  EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
