// The shipped home screen: its level buttons, book slots and prompts fit together.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/scene/runtime.h"
#include "engine/ui/image.h"
#include "game/core/testing/core_test.h"
#include "game/home/home_crystal_book_animation.h"
#include "game/home/home_level_button_score_ui.h"

namespace {

// The checks hold the scene data to what HomeCrystalBookAnimation and HomeLevelButtonScoreUI
// expect: one slot per button, at the same index.
class HomeContentTest : public core_testing::CoreTest {};

TEST_F(HomeContentTest, TheHomeSceneBuildsWithoutAComplaint) {
  // Buttons read score and completion as soon as they are enabled, so the save service starts
  // before the scene loads.
  StartSaveService();
  ASSERT_TRUE(runtime().LoadSceneNow("HomeScene"));
  Step(3);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);
}

TEST_F(HomeContentTest, LevelButtonsAndBookSlotsMatch) {
  StartSaveService();
  ASSERT_TRUE(runtime().LoadSceneNow("HomeScene"));
  auto buttons = engine::FindAll<HomeLevelButtonScoreUI>();
  ASSERT_FALSE(buttons.empty());
  // The same ordering as in HomeCrystalBookAnimation::OnFirstFrame, so index i here is slot i of
  // the book.
  std::stable_sort(buttons.begin(), buttons.end(), [](const auto* a, const auto* b) {
    return a->GetEntity().SiblingIndex() < b->GetEntity().SiblingIndex();
  });
  const auto build = runtime().BuildSceneList();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const HomeLevelButtonScoreUI* b = buttons[i];
    const std::string& name = b->GetEntity().Name();
    // An empty name passes: LoadLevel returns early for such a button.
    if (!b->levelSceneName.empty()) {
      EXPECT_NE(std::find(build.begin(), build.end(), b->levelSceneName), build.end())
          << name << ": " << b->levelSceneName << " is not in Scenes/scenes.json";
    }
    // Numbers run from 1 without gaps or repeats: the button at i = 3 must carry 4.
    EXPECT_EQ(b->homeLevelNumber, static_cast<int>(i) + 1) << name;
    // Sibling indices order the buttons only under one parent; with two parents, ties would leave
    // the slot order to the search.
    EXPECT_EQ(b->GetEntity().Parent(), buttons[0]->GetEntity().Parent())
        << name << " is not a sibling of the other level buttons";
    ASSERT_TRUE(b->colorKristal) << name;
    // Stricter than GetCrystalSprite, which would also accept an image below this entity.
    auto* image = b->colorKristal->GetComponent<engine::Image>();
    EXPECT_TRUE(image && image->GetPicture()) << name << ": its coloured crystal has no picture";
    EXPECT_TRUE(b->crystalFlyStart) << name;
    EXPECT_TRUE(b->replayPrompt) << name;
  }
  auto* book = engine::FindFirst<HomeCrystalBookAnimation>();
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->crystalTargets.size(), buttons.size());
  ASSERT_EQ(book->placedCrystals.size(), buttons.size());
  std::set<const void*> distinct;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_TRUE(book->crystalTargets[i]) << "slot " << i + 1;
    EXPECT_TRUE(book->placedCrystals[i]) << "placed crystal " << i + 1;
    // Two slots sharing one target collapse into one entry, so the set ends up smaller than the
    // list of buttons.
    distinct.insert(book->crystalTargets[i].Get());
  }
  EXPECT_EQ(distinct.size(), buttons.size());
}

}  // namespace
