#include "game/core/bootstrap_loader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/runtime.h"
#include "game/core/save_service.h"
#include "game/core/testing/core_test.h"

namespace {

using core_testing::CoreTest;
using engine::LogLevel;

// The real start-up scene, with a bare stand-in for the home scene: what the home scene
// holds belongs to the game's other parts (the runs of the whole game cover it).
class BootstrapTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    old = engine::Runtime::SetSceneBuilder(nullptr);
    engine::Runtime::SetSceneBuilder(
        [read = old](std::string_view name, std::string* error) -> std::function<void()> {
          if (name == "HomeScene") return [] { engine::CreateEntity("Home"); };
          return read(name, error);
        });
  }
  void TearDown() override {
    engine::Runtime::SetSceneBuilder(std::move(old));
    CoreTest::TearDown();
  }
  engine::Runtime::SceneBuilder old;
};

TEST_F(BootstrapTest, TheStartUpSceneOpensTheHomeSceneAfterItsFirstFrame) {
  ASSERT_TRUE(runtime().LoadSceneNow("Boot"));
  ASSERT_NE(SaveService::Instance(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(SaveFile()));
  EXPECT_EQ(runtime().ActiveSceneName(), "Boot");
  EXPECT_EQ(log->Count("[Analytics] scene_open | scene=Boot, entry_point=unknown"), 1);
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "HomeScene");
  EXPECT_EQ(log->Count(LogLevel::Error) + log->Count(LogLevel::Warning), 0)
      << ::testing::PrintToString(log->Messages());
  // The service made by the loader outlives the start-up scene.
  EXPECT_NE(SaveService::Instance(), nullptr);
}

// Start-up scenes built in the test, with the loader's target set per case.
class BootstrapTargetTest : public CoreTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    old = engine::Runtime::SetSceneBuilder(
        [](std::string_view name, std::string*) -> std::function<void()> {
          std::string scene(name);
          return [scene] {
            auto* loader = engine::CreateEntity(scene)->AddComponent<BootstrapLoader>();
            loader->firstSceneName = target;  // before its creation: the scene's batch is open
          };
        });
  }
  void TearDown() override {
    engine::Runtime::SetSceneBuilder(std::move(old));
    CoreTest::TearDown();
  }
  static inline std::string target;
  engine::Runtime::SceneBuilder old;
};

TEST_P(BootstrapTargetTest, ATargetThatLeadsNowhereKeepsTheStartUpScene) {
  target = GetParam();
  ASSERT_TRUE(runtime().LoadSceneNow("Start"));
  Step(2);
  EXPECT_EQ(runtime().ActiveSceneName(), "Start");
  EXPECT_EQ(log->Count(LogLevel::Error, "[BootstrapLoader]"), 1)
      << ::testing::PrintToString(log->Messages());
  EXPECT_NE(SaveService::Instance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Targets, BootstrapTargetTest, ::testing::Values("", "NoSuchScene"));

TEST_F(BootstrapTest, TheLoaderMakesNoSecondService) {
  SaveService* first = StartSaveService();
  first->MarkLampRewarded("L1", 1);
  ASSERT_TRUE(runtime().LoadSceneNow("Boot"));
  EXPECT_EQ(SaveService::Instance(), first);
  EXPECT_EQ(runtime().FindAll<SaveService>().size(), 1u);
  EXPECT_TRUE(first->IsLampRewarded("L1", 1));
}

}  // namespace
