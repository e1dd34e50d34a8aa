#pragma once
// The game's clean slate (core_testing::CoreTest) with a UI around it as the engine's UI
// fixture has it (an 800 x 600 screen, an overlay canvas at scale 1 with an event system),
// the audio system on its null backend, an assets folder whose TestItems/ are the small
// items of game/items/testdata, and builders for an inventory, its slots, a camera and a
// world target.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/input.h"
#include "engine/platform/testing/temp_dir.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/world/camera.h"
#include "engine/world/collider.h"
#include "game/core/testing/core_test.h"
#include "game/items/inventory_manager.h"
#include "game/items/inventory_slot_ui.h"
#include "game/items/item_definition.h"

namespace items_testing {

class ItemsTest : public core_testing::CoreTest {
 protected:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;
  static constexpr const char* kLevel = "TestLevel";  // the active scene's name

  void SetUp() override;
  void TearDown() override;

  // A clean slate inside one test, for tables of cases: a fresh runtime, no save file, no log
  // lines, the canvas, event system and audio system made again.
  void Fresh();

  // TestItems/<name>.
  static ItemPtr Item(std::string_view name);
  // An inventory on the canvas's object with `slots` slots in a row near the bottom (120 x 120,
  // 130 apart), a drag icon and the test database; created in one batch, like a scene.
  InventoryManager* MakeInventory(int slots = 3, bool withDragIcon = true,
                                  engine::Entity* slotParent = nullptr);
  InventorySlotUI* Slot(int i) const { return inventory->slots.at(i).Get(); }
  // Ids of the slots' items in order ("" for an empty slot).
  std::vector<std::string> SlotIds() const;
  // The level record's saved inventory (of the level key the inventory uses).
  std::vector<std::string> SavedIds() const;

  engine::Camera* MainCamera();
  // A trigger box on the "WorldDrop" layer centred at a world point.
  engine::RectCollider* DropBox(std::string_view name, engine::Vec2 centre,
                                engine::Vec2 size = {2, 2});
  engine::ScreenPoint ScreenOfWorld(engine::Vec3 world) const;
  static engine::ScreenPoint CentreOf(const engine::Entity* e);

  // One frame each, mouse unless a touch id is given.
  void Down(engine::ScreenPoint p, int id = engine::Input::kMousePointer);
  void MoveTo(engine::ScreenPoint p, int id = engine::Input::kMousePointer);
  void Up(engine::ScreenPoint p, int id = engine::Input::kMousePointer);
  void Tap(engine::ScreenPoint p, int id = engine::Input::kMousePointer);
  void DragTo(engine::ScreenPoint from, engine::ScreenPoint to, int steps = 4);
  void Frame(int frames = 1, float delta = 1.0f / 60.0f);

  // Sound clips the audio system started since the last call ("Sounds/inv_merge" ...).
  static std::vector<std::string> TakeHeard();
  std::vector<std::string> Analytics(std::string_view event = {}) const;
  std::vector<std::string> Lines(engine::LogLevel level) const;
  // Whole writes of "save.json" since the fixture began (or since ResetSaveWrites).
  int SaveWrites() const { return *_saveWrites; }
  void ResetSaveWrites() { *_saveWrites = 0; }

  engine::Entity* canvasEntity = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::UiEventSystem* events = nullptr;
  InventoryManager* inventory = nullptr;

 private:
  void MakeUi();
  engine::testing::TempDir _assets;
  std::filesystem::path _oldRoot;
  std::shared_ptr<int> _saveWrites = std::make_shared<int>(0);
  std::unique_ptr<engine::files::FailureSeam> _writeCounter;
};

}  // namespace items_testing
