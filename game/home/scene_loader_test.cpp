// The return-home button.
#include "game/home/scene_loader.h"

#include <gtest/gtest.h>

#include "engine/scene/time.h"
#include "game/home/testing/home_fixture.h"
#include "game/items/inventory_panel_ui.h"

namespace {

// Uses the shared home fixture as it is.
class SceneLoaderTest : public home_testing::HomeTest {};

// The panel is hidden within the call, while the scene changes only at the next step, so both
// states are checked between the two.
TEST_F(SceneLoaderTest, HidesTheOpenInventoryPanelThenOpensHome) {
  Enter("L1");
  engine::Entity* panelEntity = Make("InventoryPanel", canvasEntity);
  panelEntity->AddComponent<engine::UiRect>();
  auto* panel = panelEntity->AddComponent<InventoryPanelUI>();
  panel->ShowManual();
  ASSERT_TRUE(panel->OpenedManually());
  auto* loader = Make("Home", canvasEntity)->AddComponent<SceneLoader>();
  // An unusual scale of 0.25 shows that LoadHome neither resets nor changes it.
  engine::Time::SetScale(0.25f);
  loader->LoadHome();
  EXPECT_FALSE(panel->OpenedManually());  // before the load
  EXPECT_EQ(runtime().ActiveSceneName(), "L1");
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "HomeScene");
  EXPECT_EQ(engine::Time::Scale(), 0.25f);
  // The time scale is global, so it goes back to 1 for later tests.
  engine::Time::SetScale(1);
}

TEST_F(SceneLoaderTest, WithoutAPanelItOnlyLoads) {
  Enter("L2");
  auto* loader = Make("Home", canvasEntity)->AddComponent<SceneLoader>();
  // Another target than the default proves that the field is what decides the scene.
  loader->homeSceneName = "L3";
  loader->LoadHome();
  Step(1);
  EXPECT_EQ(runtime().ActiveSceneName(), "L3");
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

}  // namespace
