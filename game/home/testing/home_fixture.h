#pragma once
// The game's clean slate with a home screen around it: the assets folder with a small build
// list (HomeScene, L1, L2, L3; empty scenes), HomeScene as the active scene, a 1280 x 720
// screen with an overlay canvas and an event system, the save service, and builders for
// level buttons, slots and a book shaped like the shipped ones.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/testing/temp_dir.h"
#include "engine/render/picture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/core/testing/core_test.h"
#include "game/home/home_crystal_book_animation.h"
#include "game/home/home_level_button_score_ui.h"
#include "game/home/replay_level_prompt_ui.h"

namespace home_testing {

class HomeTest : public core_testing::CoreTest {
 protected:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  void SetUp() override;
  void TearDown() override;

  // Loads a scene of the test build at once (its objects are gone, the canvas made again).
  void Enter(std::string_view scene);

  // A level button under `parent` (the canvas when null) at a point of its parent, with its
  // grey and coloured crystals, a score label and a background; created in one batch.
  HomeLevelButtonScoreUI* MakeButton(std::string_view scene, int number,
                                     engine::Entity* parent = nullptr,
                                     engine::Vec2 at = {0, 0});
  // A slot rectangle with a hidden placed crystal below it.
  struct Slot {
    engine::UiRect* rect = nullptr;
    engine::Entity* placed = nullptr;
  };
  Slot MakeSlot(engine::Vec2 at);
  // A book over the slots, on its own object; not yet past its first frame.
  HomeCrystalBookAnimation* MakeBook(const std::vector<Slot>& slots);
  // A prompt with its Yes and No buttons, on an active object.
  ReplayLevelPromptUI* MakePrompt();

  // Marks a level won (with or without leaving it as the pending hand-off) and its key score.
  void Win(std::string_view scene, bool handOff = false);
  void Score(std::string_view scene, float score);
  std::string HandOffScene() const;

  std::vector<std::string> Analytics() const;

  static std::shared_ptr<const engine::Picture> Crystal();

  engine::Entity* canvasEntity = nullptr;
  engine::Canvas* canvas = nullptr;

 private:
  void MakeUi();

  engine::testing::TempDir _assets;
  std::filesystem::path _oldRoot;
};

}  // namespace home_testing
