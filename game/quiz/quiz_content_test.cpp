// The lamp quiz's own content: the quiz files a lamp can open, the rule pictures they name, the
// quiz screen every level places and the gallery scene that plays it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/render/picture.h"
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "engine/scene/testing/engine_test.h"
#include "game/audio/audio_bootstrapper.h"
#include "game/quiz/quiz_controller.h"
#include "game/quiz/quiz_data.h"

namespace {

namespace fs = std::filesystem;

// Problems() turns the log into a list of messages, so a test can compare it with an empty list
// and a failure prints the texts themselves.
class QuizContentTest : public engine::testing::EngineTest {
 protected:
  std::vector<std::string> Problems() const {
    std::vector<std::string> out;
    // Records below warning level are left out, so ordinary info lines do not fail a test.
    for (const auto& r : log->Records())
      if (r.level == engine::LogLevel::Error || r.level == engine::LogLevel::Warning) out.push_back(r.message);
    return out;
  }
};

// Every lamp quiz file: read without a warning, a playable pool, each question answerable in
// its slots from a bank of distinct words, its rule picture present, its links known.
TEST_F(QuizContentTest, EveryLampQuizFileIsReadableAndEachQuestionPlayable) {
  const std::set<std::string> linkIds = {"stress_story_20", "stress_story_21", "stress_story_22"};
  // Group 1 is the id between the quotes: <link="stress_story_20"> yields stress_story_20, which
  // must be in linkIds.
  const std::regex link(R"(<link="([^"]*)\">)");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(engine::Assets::Root() / "Quizzes")) {
    const std::string name = entry.path().stem().string();
    if (name.rfind("lamp_", 0) != 0) continue;  // the NMT test's files have their own format
    SCOPED_TRACE(name);
    ++files;
    bool missing = false;
    auto data = QuizData::Load(name, &missing);
    // An assert, not an expect, because the lines below dereference data.
    ASSERT_TRUE(data);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
    EXPECT_GE(data->questions.size(), 5u);
    EXPECT_LE(data->questions.size(), 16u);
    std::set<std::string> ids;
    for (const QuestionData& q : data->questions) {
      SCOPED_TRACE(q.id);
      // insert() reports false in second when the id is already in the set, which is how a repeat
      // within one file shows up.
      EXPECT_TRUE(ids.insert(q.id).second) << "the id is used twice";
      EXPECT_FALSE(q.questionText.empty());
      EXPECT_FALSE(q.explanation.empty());
      EXPECT_FALSE(q.hint.empty());
      EXPECT_GE(q.correctAnswers.size(), 1u);
      EXPECT_LE(q.correctAnswers.size(), 3u);
      EXPECT_GE(q.extraWords.size(), 2u);
      EXPECT_LE(q.extraWords.size(), 4u);
      std::vector<std::string> bank = q.correctAnswers;
      bank.insert(bank.end(), q.extraWords.begin(), q.extraWords.end());
      // A set drops repeats, so a bank of five words with one repeated gives 4 against 5 and
      // fails.
      EXPECT_EQ(std::set<std::string>(bank.begin(), bank.end()).size(), bank.size()) << "a word twice";
      std::string error;
      EXPECT_TRUE(engine::Assets::Load<engine::Picture>("Rules/" + q.ruleSprite, &error)) << q.ruleSprite;
      // A hint may hold several links or none; with none the loop body never runs.
      for (auto it = std::sregex_iterator(q.hint.begin(), q.hint.end(), link); it != std::sregex_iterator(); ++it)
        EXPECT_TRUE(linkIds.count((*it)[1].str())) << (*it)[1].str();
    }
  }
  // Without this floor an empty or wrongly named folder would pass, since the loop would check
  // nothing.
  EXPECT_GE(files, 2);
}

TEST_F(QuizContentTest, TheQuizScreenAndTheGalleryBuildCleanAndALampOpensTheQuiz) {
  engine::Audio::Start(true);
  AudioBootstrapper::EnsureAudioSystem();
  auto screen = engine::Assets::Load<engine::Template>("Templates/Quiz/QuizScreen");
  ASSERT_TRUE(screen);
  for (const char* part : {"Templates/Quiz/Slot", "Templates/Quiz/Word", "Templates/Quiz/MistakeRow",
                           "Templates/Quiz/RuleImage"})
    EXPECT_TRUE(engine::Assets::Load<engine::Template>(part)) << part;
  ASSERT_TRUE(runtime().LoadSceneNow("QuizGallery"));
  // The controller hides its canvas in OnFirstFrame, so frames have to run before the canvas is
  // expected to be inactive.
  Step(2);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  auto quizzes = runtime().FindAll<QuizController>(true);
  // The size asserts also guard the indexing that follows: quizzes[0] here and lamps[0] further
  // down.
  ASSERT_EQ(quizzes.size(), 1u);
  QuizController* quiz = quizzes[0];
  EXPECT_FALSE(quiz->quizCanvas->ActiveSelf());
  auto lamps = runtime().FindAll<LampQuizTrigger>(true);
  ASSERT_EQ(lamps.size(), 2u);
  LampQuizTrigger* lamp = lamps[0];
  lamp->OnTap();
  Step(2);
  EXPECT_TRUE(quiz->IsRunning());
  EXPECT_TRUE(quiz->quizCanvas->ActiveSelf());
  // Checked again because the tap loads a quiz file and builds slots and words, which can log
  // problems of their own.
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  engine::Audio::Shutdown();
}

}  // namespace
