#pragma once
// The level's inventory, on the HUD canvas: a fixed row of slots, loaded from the level's
// saved list before the first frame and saved whole after every change. Items are dragged
// between slots (a move, or a combination with the item there) or out into the world, where a
// drop target may take them.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/event.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/layer_mask.h"
#include "engine/serial/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "game/items/item_database.h"
#include "game/items/item_definition.h"

class InventorySlotUI;

class InventoryManager : public engine::Component {
 public:
  // The scene's inventory; a destroyed one reads as none. Not cleared when its scene ends.
  static InventoryManager* Instance() { return _instance.Get(); }

  engine::Event<const ItemPtr&> OnItemAdded;  // after an item was put into a slot
  engine::Event<> OnBeforeItemPlaced;         // just before an item is put into a slot
  bool IsDragging() const { return _isDragging; }

  std::vector<engine::Handle<InventorySlotUI>> slots;  // "Slots"; an entry may be empty
  engine::Handle<engine::Canvas> hudCanvas;            // "Drag & Drop"
  engine::Handle<engine::Image> dragIcon;
  engine::LayerMask worldDropMask;
  std::shared_ptr<const ItemDatabase> itemDatabase;  // "Save/Load"
  std::string sceneNameOverride;
  bool autoLoadOnStart = true;
  static void DescribeFields(engine::FieldList<InventoryManager>& f);

  // The level key: sceneNameOverride, else the active scene's name.
  std::string SceneName() const;

  bool AddItem(const ItemPtr& item);
  // The first empty slot, neither filled nor held.
  bool TryReserveSlot(InventorySlotUI*& slot) const;
  // Puts the item into the slot when both exist and the slot is empty (a slot found empty
  // earlier may have been filled since); false, with nothing raised or saved, otherwise.
  bool PutItemIntoSlot(const ItemPtr& item, InventorySlotUI* slot);

  void StartDrag(InventorySlotUI* fromSlot);
  void Drag(const engine::PointerEvent& e);
  void EndDrag(const engine::PointerEvent& e);

  void Load();
  void Save();

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  void CheckSetup() const;
  void Move(InventorySlotUI& from, InventorySlotUI& to);
  void Combine(InventorySlotUI& from, InventorySlotUI& to);
  void DropIntoWorld(InventorySlotUI& from, const ItemPtr& item, engine::ScreenPoint pointer);

  static inline engine::Handle<InventoryManager> _instance;
  bool _isDragging = false;
  engine::Handle<InventorySlotUI> _dragFromSlot;
  ItemPtr _dragItem;
};
