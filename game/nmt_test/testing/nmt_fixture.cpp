/*
 * Runs the NMT tests on a temporary asset folder that links to the real assets but has its own
 * Quizzes directory, with audio and the pause service started. SetUp prepares this and TearDown
 * restores the asset root and the shared settings. The remaining methods build controllers, bare
 * or from the shipped template, and filter the log and the played sounds for the tests to compare.
 */
#include "game/nmt_test/testing/nmt_fixture.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/scene/template.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/audio_bootstrapper.h"
#include "game/core/game_difficulty_settings.h"
#include "game/core/pause_service.h"

namespace nmt_testing {

namespace fs = std::filesystem;

void NmtTest::SetUp() {
  UiTest::SetUp();
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Low;
  PauseService::OnPauseChanged.Clear();
  _oldRoot = engine::Assets::Root();
  // Quizzes is left out and made as a real directory, since a link there would let WriteQuiz write
  // into the real assets. The targets are absolute because a relative one would be resolved from
  // the link's own folder.
  for (const auto& entry : fs::directory_iterator(_oldRoot))
    if (entry.path().filename() != "Quizzes")
      fs::create_directory_symlink(fs::absolute(entry.path()), _assets / entry.path().filename());
  fs::create_directories(_assets / "Quizzes");
  engine::Assets::SetRoot(_assets.Path());
  engine::Assets::ClearCache();
  WriteQuiz("fixture", kFixtureQuiz);
  engine::Audio::Start(true);
  AudioBootstrapper::EnsureAudioSystem();
  PauseService::AutoCreate();
  Step();  // past the services' first frame and the sounds' quiet frames after start
  Step();
  engine::Audio::ClearPlayed();
  log->Clear();
}

void NmtTest::TearDown() {
  UiTest::TearDown();
  engine::Audio::Shutdown();
  // The cache is cleared after the root is put back, so later tests do not get assets read from
  // the temporary folder.
  engine::Assets::SetRoot(_oldRoot);
  engine::Assets::ClearCache();
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Low;
  PauseService::OnPauseChanged.Clear();
}

void NmtTest::WriteQuiz(std::string_view name, std::string_view text) {
  std::ofstream(_assets / "Quizzes" / (std::string(name) + ".json"), std::ios::binary) << text;
  engine::Assets::ClearCache();  // a file written again is read again
}

::NmtTest::NmtTestController* NmtTest::MakeController() {
  engine::Entity* root = Make("NmtTest", canvasEntity);
  root->AddComponent<engine::UiRect>();
  screen = Make("QuestionScreen", root);
  screen->AddComponent<engine::UiRect>();
  // The controller is added while its entity is inactive, so canvasRoot is already set when the
  // entity is activated.
  root->SetActive(false);
  auto* c = root->AddComponent<::NmtTest::NmtTestController>();
  c->canvasRoot = screen;
  root->SetActive(true);
  return c;
}

::NmtTest::NmtTestController* NmtTest::MakeShippedController() {
  auto source = engine::Assets::Load<engine::Template>("Templates/Nmt/TestController");
  engine::Entity* root = source ? engine::Instantiate(source, canvasEntity) : nullptr;
  auto* c = root ? root->GetComponent<::NmtTest::NmtTestController>() : nullptr;
  Frame();
  EXPECT_EQ(Errors(), std::vector<std::string>{}) << "the shipped template is broken";
  EXPECT_EQ(Warnings(), std::vector<std::string>{}) << "the shipped template is broken";
  log->Clear();
  return c;
}

std::vector<std::string> NmtTest::Analytics(std::string_view event) const {
  std::vector<std::string> out;
  // Matches the start of the message only, so an empty event returns the analytics lines of all
  // events.
  const std::string prefix = "[Analytics] " + std::string(event);
  for (const auto& r : log->Records())
    if (r.message.rfind(prefix, 0) == 0) out.push_back(r.message);
  return out;
}

// Keeps the test's own messages and the analytics lines in logged order, so their sequence can be
// checked.
std::vector<std::string> NmtTest::Flow() const {
  std::vector<std::string> out;
  for (const auto& r : log->Records())
    if (r.message.rfind("[NMT]", 0) == 0 || r.message.rfind("[Analytics]", 0) == 0)
      out.push_back(r.message);
  return out;
}

std::vector<std::string> NmtTest::Errors() const {
  std::vector<std::string> out;
  for (const auto& r : log->Records())
    if (r.level == engine::LogLevel::Error) out.push_back(r.message);
  return out;
}

std::vector<std::string> NmtTest::Warnings() const {
  std::vector<std::string> out;
  for (const auto& r : log->Records())
    if (r.level == engine::LogLevel::Warning) out.push_back(r.message);
  return out;
}

int NmtTest::SelectSounds() {
  int n = 0;
  for (const auto& p : engine::Audio::Played())
    if (p.clip == "Sounds/nmt_select") ++n;
  return n;
}

bool NmtTest::Paused() const {
  // Without a pause service the world counts as not paused.
  PauseService* pause = PauseService::Instance();
  return pause && pause->IsPaused();
}

}  // namespace nmt_testing
