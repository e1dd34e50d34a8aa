// The river bank's bridge on the real scene: mended by the kit, it is heard once; when the
// next visit restores it from the save, it is there at once and silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/runtime.h"
#include "engine/scene/testing/engine_test.h"
#include "game/audio/audio_bootstrapper.h"
#include "game/core/save_service.h"
#include "game/items/world_item_drop_target.h"

namespace {

class Level2BridgeTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Audio::Start(true);
    AudioBootstrapper::EnsureAudioSystem();
    SaveService::AutoCreate();
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Audio::Shutdown();
  }
  static int BridgeSounds() {
    int n = 0;
    for (const auto& s : engine::Audio::Played())
      if (s.clip.find("bridge_build") != std::string::npos) ++n;
    return n;
  }
  static WorldItemDropTarget* Bridge() {
    for (WorldItemDropTarget* t : engine::FindAll<WorldItemDropTarget>(true))
      if (t->GetEntity().Name() == "Bridge") return t;
    return nullptr;
  }
  static engine::Entity* Deck(WorldItemDropTarget& bridge) {
    for (engine::Entity* child : bridge.GetEntity().Children())
      if (child->Name() == "BridgeDeck") return child;
    return nullptr;
  }
};

TEST_F(Level2BridgeTest, HeardOnceWhenTheKitMendsItAndSilentWhenTheSaveRestoresIt) {
  ASSERT_TRUE(runtime().LoadSceneNow("Level2"));
  Step(3);
  WorldItemDropTarget* bridge = Bridge();
  ASSERT_TRUE(bridge);
  ASSERT_TRUE(Deck(*bridge));
  EXPECT_FALSE(Deck(*bridge)->ActiveInHierarchy());
  engine::Audio::ClearPlayed();

  ASSERT_TRUE(bridge->TryApplyItem(bridge->requiredItem));
  Step(3);
  EXPECT_TRUE(Deck(*bridge)->ActiveInHierarchy());
  EXPECT_EQ(BridgeSounds(), 1);
  EXPECT_EQ(SaveService::Instance()->GetWorldState("Level2", "bridge_1", 0), 1);
  EXPECT_FALSE(bridge->TryApplyItem(bridge->requiredItem)) << "one time only";
  Step(3);
  EXPECT_EQ(BridgeSounds(), 1);

  // The next visit: built from the first frame, and not heard.
  engine::Audio::ClearPlayed();
  ASSERT_TRUE(runtime().LoadSceneNow("Level2"));
  Step(5);
  bridge = Bridge();
  ASSERT_TRUE(bridge);
  EXPECT_TRUE(Deck(*bridge)->ActiveInHierarchy());
  EXPECT_EQ(BridgeSounds(), 0);
}

}  // namespace
