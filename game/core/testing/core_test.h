#pragma once
// The engine's headless fixture plus a clean slate of what the game's services keep for the
// whole run (their static events, the difficulty, the count of pausing panels), and helpers
// to look at "save.json" from outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/files.h"
#include "engine/scene/testing/engine_test.h"
#include "game/core/game_difficulty_settings.h"
#include "game/core/level_progress_manager.h"
#include "game/core/level_score_manager.h"
#include "game/core/pause_panel_registry.h"
#include "game/core/pause_service.h"
#include "game/core/save_service.h"

namespace core_testing {

class CoreTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ClearStatics();
  }
  void TearDown() override {
    EngineTest::TearDown();  // destroys every object without their callbacks...
    ClearStatics();          // ...so listeners they left behind go here
  }
  static void ClearStatics() {
    LevelProgressManager::OnChanged.Clear();
    LevelScoreManager::OnScoreChanged.Clear();
    PauseService::OnPauseChanged.Clear();
    GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Low;
    while (PausePanelRegistry::OpenCount() > 0) PausePanelRegistry::RegisterClose();
  }

  SaveService* StartSaveService() {
    SaveService::AutoCreate();
    return SaveService::Instance();
  }

  std::filesystem::path SaveFile() const { return dataDir / "save.json"; }
  std::optional<std::string> ReadSave() const { return engine::files::ReadAll(SaveFile()); }
  void WriteSave(std::string_view text) const {
    ASSERT_TRUE(engine::files::WriteAll(SaveFile(), text));
  }

  // Puts a marker in place of "save.json": once it is gone, someone wrote the file.
  void PlantMarker() const { WriteSave(kMarker); }
  bool MarkerIntact() const { return ReadSave() == std::string(kMarker); }

  static constexpr std::string_view kMarker = "not written since the marker";
};

}  // namespace core_testing
