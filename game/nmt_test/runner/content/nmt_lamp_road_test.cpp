// Level1's NMT lamp on the whole game: the scene builds clean, a pupil who answers every
// question right gets the certificate flown into the inventory, and the lamp remembers it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/runtime.h"
#include "engine/scene/testing/engine_test.h"
#include "engine/ui/button.h"
#include "game/audio/audio_bootstrapper.h"
#include "game/core/game_difficulty_settings.h"
#include "game/core/pause_service.h"
#include "game/core/save_service.h"
#include "game/items/inventory_manager.h"
#include "game/items/inventory_slot_ui.h"
#include "game/items/lamp_quiz_trigger.h"
#include "game/nmt_test/core/question_kinds.h"
#include "game/nmt_test/runner/nmt_quiz_runner.h"

namespace {

using NmtTest::Core::SingleChoiceAnswer;

// Brings up the services the whole game needs before a scene is loaded. The level is fixed at Low
// because it decides how many questions are picked.
class NmtLampRoadTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Low;
    engine::Audio::Start(true);
    AudioBootstrapper::EnsureAudioSystem();
    SaveService::AutoCreate();
    PauseService::AutoCreate();
  }
  void TearDown() override {
    // The base tears down first, while audio is still up, so that scene objects do not go away
    // after the system they may use.
    EngineTest::TearDown();
    engine::Audio::Shutdown();
    // The event is static and outlives the test, so listeners left on it would be called in the
    // next one.
    PauseService::OnPauseChanged.Clear();
  }
  // Returns the messages themselves, not a count, so a failed comparison with an empty list prints
  // what went wrong.
  std::vector<std::string> Problems() const {
    std::vector<std::string> out;
    for (const auto& r : log->Records())
      if (r.level != engine::LogLevel::Info) out.push_back(r.message);
    return out;
  }
  static void Press(engine::Entity* root, std::string_view name) {
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(false))
      if (b->GetEntity().Name() == name) {
        b->Press();
        // Stops at the first match, since a press may hide or destroy the other buttons in the
        // list.
        return;
      }
    ADD_FAILURE() << "no active button " << name;
  }
};

TEST_F(NmtLampRoadTest, AllRightEarnsTheCertificateInTheInventory) {
  ASSERT_TRUE(runtime().LoadSceneNow("Level1"));
  Step(2);
  ASSERT_EQ(Problems(), std::vector<std::string>{});

  LampQuizTrigger* lamp = nullptr;
  for (LampQuizTrigger* l : engine::FindAll<LampQuizTrigger>(true))
    if (l->quizFileName == "nmt_demo") lamp = l;
  ASSERT_TRUE(lamp);
  // The lamp holds its quiz controller under a more general type, so the cast also checks that
  // this lamp is wired to the NMT runner.
  auto* runner = dynamic_cast<NmtQuizRunner*>(lamp->quizControllerBehaviour.Get());
  ASSERT_TRUE(runner);
  lamp->OnTap();
  Step();
  auto session = runner->nmt->Session();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->TotalQuestions(), 4);
  // Takes each answer from the question's own key, so the test does not depend on which questions
  // were picked or in what order.
  for (const auto& q : session->Questions()) {
    if (q->type == NmtTest::Core::kSingleChoiceType)
      session->SaveAnswer(std::make_shared<SingleChoiceAnswer>(q->id, q->correct.at(0)));
    else
      session->SaveAnswerMatchingMatrix(q->id, q->correctMap.ToDictionary());
  }
  // Lets go of the test's own reference, so that from here the session lives only as long as the
  // game itself keeps it.
  session.reset();
  engine::Entity* screen = &runner->GetEntity();
  Press(screen, "Finish Test");
  Step();
  // The next two checks run without a step in between: returning to the map must close the canvas
  // and resume the game at once.
  Press(screen, "To Map");
  EXPECT_FALSE(runner->canvasRoot->ActiveSelf());
  EXPECT_FALSE(PauseService::Instance()->IsPaused());
  Step(90);  // the reward's flight

  InventoryManager* inventory = InventoryManager::Instance();
  ASSERT_TRUE(inventory);
  std::vector<std::string> held;
  for (const auto& slot : inventory->slots)
    if (slot && !slot->IsEmpty()) held.push_back(slot->CurrentItem()->id);
  // Comparing the full list also proves that nothing else was given and that the certificate did
  // not arrive twice.
  EXPECT_EQ(held, std::vector<std::string>{"nmt_certificate"});
  EXPECT_TRUE(lamp->IsRewarded());
  EXPECT_TRUE(SaveService::Instance()->IsLampRewarded("Level1", 3));
  // The second look at the log covers the play itself; the first covered only the scene's loading.
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

}  // namespace
