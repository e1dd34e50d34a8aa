/*
 * Runs the debug scripts on a small quiz and compares the log lines they leave, word for word
 * where the outcome is fixed. Run does the shared work: it sets a script's fields while its object
 * is inactive, lets one frame pass and returns the messages. The expected counts follow from the
 * questions in kMixed, so a change there moves the numbers in several tests. Two cases work
 * without Run: the controller script's delayed finish, which needs more frames, and the parsed
 * plans, which need none.
 */
#include "game/nmt_test/debug/nmt_debug_scripts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/culture.h"
#include "engine/scene/template.h"
#include "game/nmt_test/core/question_picker.h"
#include "game/nmt_test/core/score_converter.h"
#include "game/nmt_test/core/time_budget.h"
#include "game/nmt_test/io/resources_quiz_loader.h"
#include "game/nmt_test/testing/nmt_fixture.h"

namespace {

using ::testing::ElementsAre;

// Kinds out of order, a hole, and a matrix whose right map is 1->B, 2->D, 3->A, 4->C.
constexpr std::string_view kMixed = R"({ "meta": { "title": "Суміш" }, "questions": [
  { "id": "b1", "type": "SingleChoice", "subtype": "1of5_letters", "prompt": "б", "correct": ["A"] },
  { "id": "a1", "type": "SingleChoice", "subtype": "1of4", "prompt": "а", "correct": ["A"] },
  null,
  { "id": "m1", "type": "MatchingMatrix", "subtype": "4x5", "prompt": "м",
    "rows": [{ "key": "1" }, { "key": "2" }, { "key": "3" }, { "key": "4" }],
    "cols": [{ "key": "A" }, { "key": "B" }, { "key": "C" }, { "key": "D" }],
    "correctMap": { "items": [{ "key": "1", "value": "B" }, { "key": "2", "value": "D" },
                              { "key": "3", "value": "A" }, { "key": "4", "value": "C" }] } },
  { "id": "a2", "type": "SingleChoice", "subtype": "1of4", "prompt": "а2", "correct": ["B"] },
  { "id": "a3", "type": "SingleChoice", "subtype": "1of4", "prompt": "а3", "correct": ["C"] },
  { "id": "x1", "type": "Essay", "subtype": "free", "prompt": "е" }
] })";

// Gives the tests the "mixed" quiz and the Ukrainian culture, on top of what the base fixture
// provides.
class DebugScriptsTest : public nmt_testing::NmtTest {
 protected:
  void SetUp() override {
    // Inside this class NmtTest means the base fixture, not the namespace of that name. That is
    // why the tests below write ::NmtTest with leading colons.
    NmtTest::SetUp();
    WriteQuiz("mixed", kMixed);
    engine::Culture::SetCurrent(engine::Culture::Ukrainian());
  }
  void TearDown() override {
    // The current culture is global, so it is put back here; otherwise later tests would run with
    // the Ukrainian one.
    engine::Culture::SetCurrent(engine::Culture::Invariant());
    NmtTest::TearDown();
  }

  // The script on an object of its own, run through its first frame; the lines it wrote.
  template <class T, class Setup>
  std::vector<std::string> Run(Setup setup) {
    engine::Entity* e = Make("Debug");
    // Inactive before the component is added, so that setup can fill in the fields before the
    // first frame reads them.
    e->SetActive(false);
    setup(*e->AddComponent<T>());
    e->SetActive(true);
    // Cleared after activation and just before the step, so the result holds the lines of that one
    // frame.
    log->Clear();
    Step();
    std::vector<std::string> out;
    for (const auto& r : log->Records()) out.push_back(r.message);
    // The messages are copied by now, so whatever the removal logs stays out of the result.
    engine::Destroy(e);
    Step();
    return out;
  }
};

// The total of 7 counts the null entry, while the kinds add up to 1 + 1 + 3 + 1 = 6. The file
// starts with b1, so the order of the kinds here comes from sorting, not from the file.
TEST_F(DebugScriptsTest, TheLoaderScriptCountsKindsInTextOrder) {
  auto lines = Run<QuizLoaderDebug>([](QuizLoaderDebug& d) { d.quizFileName = "mixed"; });
  EXPECT_THAT(lines, ElementsAre("[NMT] Loaded quiz: Суміш", "[NMT] Questions total: 7",
                                 "[NMT] By type:\nEssay:free = 1\nMatchingMatrix:4x5 = 1\n"
                                 "SingleChoice:1of4 = 3\nSingleChoice:1of5_letters = 1"));
}

TEST_F(DebugScriptsTest, TheSeededPickerPicksTheSameTwice) {
  auto setup = [](QuizPickerDebug& d) {
    d.quizFileName = "mixed";
    // The file has no 1of5_shapes question, so the plan asks for five and gets four.
    d.plan = {2, 1, 1, 1};
    d.useSeed = true;
    d.seed = 7;
  };
  auto first = Run<QuizPickerDebug>(setup);
  EXPECT_EQ(Run<QuizPickerDebug>(setup), first);
  // One line for the count, one for the heading, four questions and one block of kinds make seven.
  ASSERT_EQ(first.size(), 7u);
  EXPECT_EQ(first[0], "[NMT] Picked questions count: 4");
  EXPECT_EQ(first[1], "[NMT] Order:");
  // Two of a1, a2 and a3 are picked, and the test leaves open which ones. b1 and m1 are the only
  // questions of their kinds, so their lines can be given in full.
  EXPECT_THAT(first[2], ::testing::MatchesRegex("1\\. a[123] \\| SingleChoice:1of4"));
  EXPECT_EQ(first[4], "3. b1 | SingleChoice:1of5_letters");
  EXPECT_EQ(first[5], "4. m1 | MatchingMatrix:4x5");
  EXPECT_EQ(first[6], "[NMT] Picked By type:\nMatchingMatrix:4x5 = 1\nSingleChoice:1of4 = 2\n"
                      "SingleChoice:1of5_letters = 1");
}

// b1 is the only 1of5_letters question, so this plan fixes the pick without a seed. With nowhere
// to go, both steps leave the index at 0.
TEST_F(DebugScriptsTest, TheSessionScriptOverOneQuestionStaysAtIndexZero) {
  auto lines = Run<QuizSessionDebug>([](QuizSessionDebug& d) {
    d.quizFileName = "mixed";
    d.plan = {0, 1, 0, 0};
  });
  EXPECT_THAT(lines, ElementsAre("[NMT] Session created. Total=1. Current=b1",
                                 "[NMT] Saved answer for b1. Status[0]=Saved",
                                 "[NMT] After Next: idx=0, q=b1", "[NMT] After Back: idx=0, q=b1",
                                 "[NMT] Status[0]=Saved (b1)"));
}

// The script saves B, D, A, B against the right B, D, A, C. Row 3 is right because its fixed A
// happens to match the key, which makes 3 points of 4.
TEST_F(DebugScriptsTest, TheGradeScriptEarnsThreeRowsOfTheMatrix) {
  auto lines = Run<QuizGradeDebug>([](QuizGradeDebug& d) {
    d.quizFileName = "mixed";
    d.plan = {0, 0, 0, 1};
  });
  using ::NmtTest::Core::NmtScoreConverter;
  // The expected scores come from the same converter the script uses, so this checks what the
  // script passes on and writes, not the conversion itself.
  EXPECT_THAT(lines, ElementsAre("[NMT] Grade raw: 3 | scaled45=" +
                                 std::to_string(NmtScoreConverter::ToScaled45(3, 4)) + " | 200-scale=" +
                                 std::to_string(NmtScoreConverter().To200(3, 4))));
}

TEST_F(DebugScriptsTest, TheTimeScriptWritesTheBudgetOfItsPick) {
  auto lines = Run<QuizTimeDebug>([](QuizTimeDebug& d) {
    d.quizFileName = "mixed";
    d.useSeed = true;
  });
  auto quiz = ::NmtTest::IO::ResourcesQuizLoader("Quizzes").Load("mixed");
  // Repeats the component's default plan, as the seed 12345 below repeats its default seed. A
  // change of either default in the header has to be made here too.
  const ::NmtTest::Core::QuizPlanConfig plan{4, 4, 0, 2};
  auto picked = ::NmtTest::Core::QuestionPicker().BuildQuizQuestions(quiz.get(), &plan, 12345);
  auto budget = ::NmtTest::Core::TimeBudgetCalculator().Calculate(&quiz->meta, &picked);
  EXPECT_THAT(lines, ElementsAre("[NMT] TimeBudget for mixed: " + budget.ToString()));
  // The plan asks for 4 + 4 + 0 + 2, but the file has three 1of4 questions, one 1of5_letters and
  // one matrix, so the pick is 3 + 1 + 0 + 1 = 5.
  EXPECT_THAT(lines[0], ::testing::HasSubstr("Questions=5,"));
}

TEST_F(DebugScriptsTest, AMissingFileEndsTheRunWithOneErrorNamingIt) {
  const std::vector<std::vector<std::string>> runs = {
      Run<QuizLoaderDebug>([](QuizLoaderDebug&) {}),  // its default name, "101", is not shipped
      Run<QuizPickerDebug>([](QuizPickerDebug&) {}),
      Run<QuizSessionDebug>([](QuizSessionDebug&) {}),
      Run<QuizGradeDebug>([](QuizGradeDebug&) {}),
      Run<QuizTimeDebug>([](QuizTimeDebug& d) { d.quizFileName = "nope"; })};
  // In the order of the runs above; the first four are the default file names of their scripts.
  const char* names[] = {"101", "104", "104.2", "104.2", "nope"};
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // Exactly one line means that the script stopped at loading, before it logged anything of its
    // own. ASSERT keeps the next checks from indexing an empty list.
    ASSERT_EQ(runs[i].size(), 1u) << names[i];
    EXPECT_THAT(runs[i][0], ::testing::StartsWith("[Runtime] Exception in first frame: ")) << names[i];
    EXPECT_THAT(runs[i][0], ::testing::HasSubstr(names[i]));
  }
}

TEST_F(DebugScriptsTest, TheControllerScriptStartsAndLaterFinishesOrSaysWhatIsMissing) {
  // With no controller set, the script logs its error and schedules nothing.
  auto lines = Run<NmtTestControllerDebug>([](NmtTestControllerDebug&) {});
  EXPECT_THAT(lines, ElementsAre("[NmtTestControllerDebug] controller is not set on Debug"));

  auto* controller = MakeController();
  engine::Entity* e = Make("Debug");
  // The same order as in Run: the fields are set while the object is inactive, so the first frame
  // finds the controller and the file name.
  e->SetActive(false);
  auto* d = e->AddComponent<NmtTestControllerDebug>();
  d->controller = controller;
  d->quizFileName = "fixture";
  e->SetActive(true);
  Step();
  EXPECT_NE(controller->Session(), nullptr);
  // After one frame the session exists and no finish is reported, which shows that the finish
  // waits for the delayed call.
  EXPECT_THAT(Analytics("nmt_quiz_finished"), ::testing::IsEmpty());
  // At 60 frames a second the 1.5 s delay is 90 frames, so 100 leave a margin.
  Step(100);  // 1.67 s of game time
  EXPECT_THAT(Analytics("nmt_quiz_finished"), ElementsAre(::testing::EndsWith("ended_by_time=False")));
}

// A key left out must keep the value from the component's own initializer: {4, 4, 0, 2} with
// count_1of4 set to 1 becomes {1, 4, 0, 2}, and {3, 2, 0, 1} with the matrix count set to 0
// becomes {3, 2, 0, 0}.
TEST_F(DebugScriptsTest, APlanInAFileKeepsTheDefaultsOfKeysLeftOut) {
  std::string error;
  auto source = engine::Template::Parse(R"({ "name": "D", "components": [
      { "type": "QuizTimeDebug", "plan": { "count_1of4": 1 } },
      { "type": "QuizGradeDebug", "plan": { "count_match_matrix_4x5": 0 } }] })",
                                        "Fixtures/Plan", &error);
  ASSERT_NE(source, nullptr) << error;
  engine::Entity* e = engine::Instantiate(*source);
  ASSERT_NE(e, nullptr);
  // No frame is stepped here: the test reads the parsed fields and does not need the scripts to
  // load their files.
  e->SetActive(false);
  const auto& time = e->GetComponent<QuizTimeDebug>()->plan;
  const auto& grade = e->GetComponent<QuizGradeDebug>()->plan;
  EXPECT_EQ(std::vector<int>({time.count_1of4, time.count_1of5_letters, time.count_1of5_shapes,
                              time.count_match_matrix_4x5}),
            (std::vector<int>{1, 4, 0, 2}));
  EXPECT_EQ(std::vector<int>({grade.count_1of4, grade.count_1of5_letters, grade.count_1of5_shapes,
                              grade.count_match_matrix_4x5}),
            (std::vector<int>{3, 2, 0, 0}));
}

}  // namespace
