/*
 * Slots hold the items, and the saved level holds only a list of their ids, rebuilt from the slots
 * by Save and spread over them again by Load. New items enter through PutItemIntoSlot, which
 * raises the two events around the change; loading, moving and combining write to the slots
 * directly and raise neither. A drag runs StartDrag, Drag, EndDrag: the item stays in its slot
 * throughout, and only the release decides whether it moves, combines, goes into the world or
 * stays.
 */
#include "game/items/inventory_manager.h"

#include <limits>

#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_rect.h"
#include "engine/world/camera.h"
#include "engine/world/collider.h"
#include "engine/world/physics.h"
#include "game/audio/audio_service.h"
#include "game/core/save_service.h"
#include "game/items/inventory_slot_ui.h"
#include "game/items/world_item_drop_target.h"

NMT_REGISTER_COMPONENT(InventoryManager);

namespace {
constexpr float kDragIconSize = 150;
}

void InventoryManager::DescribeFields(engine::FieldList<InventoryManager>& f) {
  f.Field("slots", &InventoryManager::slots)
      .Field("hudCanvas", &InventoryManager::hudCanvas)
      .Field("dragIcon", &InventoryManager::dragIcon)
      .Field("worldDropMask", &InventoryManager::worldDropMask)
      .Field("itemDatabase", &InventoryManager::itemDatabase)
      .Field("sceneNameOverride", &InventoryManager::sceneNameOverride)
      .Field("autoLoadOnStart", &InventoryManager::autoLoadOnStart);
}

void InventoryManager::OnCreate() {
  // The first live inventory wins, and a later one destroys its whole entity. A destroyed
  // predecessor reads as null here, so the next scene's inventory can take its place.
  if (InventoryManager* live = Instance(); live && live != this) {
    engine::Destroy(&GetEntity());
    return;
  }
  _instance = this;
  CheckSetup();
  if (dragIcon) dragIcon->GetEntity().SetActive(false);
}

// Mistakes of the scene's author that would quietly break the drags.
void InventoryManager::CheckSetup() const {
  const std::string name = GetEntity().Name();
  if (!GetComponent<engine::Canvas>())
    engine::Log::Error("[Inventory] InventoryManager needs a Canvas on its own object", name);
  if (!dragIcon) return;
  if (dragIcon->raycastTarget)
    engine::Log::Warning(
        "[Inventory] dragIcon is a raycast target: a release would find it instead of a slot",
        name);
  // Drag writes the icon's local position in the space of this canvas, which only fits when the
  // canvas is the icon's direct parent.
  engine::Entity* root = nullptr;
  if (hudCanvas) {
    root = &hudCanvas->GetEntity();
  } else if (engine::Canvas* canvas = dragIcon->GetCanvas()) {
    if (engine::Canvas* top = canvas->RootCanvas()) root = &top->GetEntity();
  }
  if (dragIcon->GetEntity().Parent() != root)
    engine::Log::Warning(
        "[Inventory] dragIcon is not a direct child of its canvas root: it would be placed wrong",
        name);
}

void InventoryManager::OnFirstFrame() {
  if (autoLoadOnStart) Load();
}

std::string InventoryManager::SceneName() const {
  return sceneNameOverride.empty() ? engine::Runtime::Get().ActiveSceneName() : sceneNameOverride;
}

void InventoryManager::Load() {
  // Slots are emptied before the checks below, so a missing save service or database leaves an
  // empty inventory, not the old items.
  for (auto& slot : slots)
    if (slot) slot->ClearItem();
  SaveService* save = SaveService::Instance();
  if (!save) return;
  const std::shared_ptr<LevelState> level = save->State()->GetOrCreateLevel(SceneName());
  if (!itemDatabase) {
    engine::Log::Error("[Inventory] ItemDatabase is null in InventoryManager.");
    return;
  }
  const std::vector<std::string> ids = level->inventoryItemIds;
  // The cursor only moves forward, and empty or unknown ids use up no slot. With ids "a", "", "b"
  // and a null second slot, "a" goes to slot 0 and "b" to slot 2.
  std::size_t cursor = 0;
  for (const std::string& id : ids) {
    if (cursor >= slots.size()) break;
    if (id.empty()) continue;
    ItemPtr item = itemDatabase->GetById(id);
    if (!item) {
      engine::Log::Warning("[Inventory] Item id not found in database: " + id);
      continue;
    }
    while (cursor < slots.size() && (!slots[cursor] || !slots[cursor]->IsEmpty())) ++cursor;
    if (cursor >= slots.size()) break;
    slots[cursor]->SetItem(item);
    ++cursor;
  }
}

void InventoryManager::Save() {
  SaveService* save = SaveService::Instance();
  if (!save) return;
  const std::shared_ptr<LevelState> level = save->State()->GetOrCreateLevel(SceneName());
  // Empty slots leave no entry, so positions are not kept: items in slots 0 and 2 are saved as two
  // ids and load into slots 0 and 1.
  level->inventoryItemIds.clear();
  for (const auto& slot : slots)
    if (slot && slot->CurrentItem() && !slot->CurrentItem()->id.empty())
      level->inventoryItemIds.push_back(slot->CurrentItem()->id);
  save->MarkDirtyAndSave();
}

bool InventoryManager::AddItem(const ItemPtr& item) {
  if (!item) return false;
  for (auto& slot : slots) {
    if (!slot || !slot->IsEmpty()) continue;
    return PutItemIntoSlot(item, slot.Get());
  }
  engine::Log::Warning("[Inventory] Немає вільних слотів для " + ItemAssetName(item.get()));
  return false;
}

bool InventoryManager::TryReserveSlot(InventorySlotUI*& slot) const {
  // Cleared first, so that a false return never leaves the caller's old pointer in place.
  slot = nullptr;
  for (const auto& s : slots)
    if (s && s->IsEmpty()) {
      slot = s.Get();
      return true;
    }
  return false;
}

bool InventoryManager::PutItemIntoSlot(const ItemPtr& item, InventorySlotUI* slot) {
  if (!item || !slot || !slot->IsAlive() || !slot->IsEmpty()) return false;
  // Raised while the slot is still empty, so a listener such as the panel can be in place before
  // the item appears. The save comes before OnItemAdded, whose listeners therefore run after the
  // new list has been handed to the save service.
  OnBeforeItemPlaced.Raise();
  slot->SetItem(item);
  Save();
  OnItemAdded.Raise(item);
  return true;
}

void InventoryManager::StartDrag(InventorySlotUI* fromSlot) {
  if (!fromSlot || !fromSlot->CurrentItem()) return;
  _isDragging = true;
  _dragFromSlot = fromSlot;
  // A shared reference, not a removal: a drag that leads nowhere needs nothing put back.
  _dragItem = fromSlot->CurrentItem();
  // An item without a picture can still be dragged; the icon just stays hidden, and Drag then has
  // nothing to move.
  if (dragIcon && _dragItem->icon) {
    dragIcon->SetPicture(_dragItem->icon);
    if (auto* rect = dragIcon->GetRect()) {
      rect->SetSizeAlong(engine::Axis::Horizontal, kDragIconSize);
      rect->SetSizeAlong(engine::Axis::Vertical, kDragIconSize);
    }
    dragIcon->GetEntity().SetActive(true);
  }
}

void InventoryManager::Drag(const engine::PointerEvent& e) {
  if (!dragIcon || !dragIcon->GetEntity().ActiveSelf()) return;
  engine::Transform& icon = dragIcon->GetEntity().GetTransform();
  if (hudCanvas) {
    engine::Vec2 local;
    auto* canvasRect = hudCanvas->GetEntity().GetComponent<engine::UiRect>();
    if (canvasRect && canvasRect->ScreenPointToLocal(e.position, &local)) {
      icon.SetLocalPosition({local.x, local.y, 0});
      return;
    }
  }
  // The pointer's place in the icon's own canvas ("world position = pointer" on an overlay).
  if (engine::Canvas* canvas = dragIcon->GetCanvas()) {
    engine::Vec3 world = canvas->ScreenToWorld(e.position);
    icon.SetPosition({world.x, world.y, 0});
  } else {
    icon.SetPosition({e.position.x, e.position.y, 0});
  }
}

void InventoryManager::EndDrag(const engine::PointerEvent& e) {
  // The drag state is cleared before the release is handled, so code called from here on already
  // sees IsDragging as false.
  _isDragging = false;
  if (dragIcon) dragIcon->GetEntity().SetActive(false);
  InventorySlotUI* from = _dragFromSlot.Get();
  ItemPtr item = std::move(_dragItem);
  _dragFromSlot.Reset();
  _dragItem.reset();
  // The source slot may have been destroyed during the drag; its handle then reads as null and the
  // release does nothing.
  if (!from || !item) return;

  InventorySlotUI* target = nullptr;
  // The pointer is usually over some child of a slot, so the slot is looked for upwards from
  // there.
  if (engine::Entity* over = e.hovered.Get()) target = over->GetComponentInParent<InventorySlotUI>();
  if (target && target != from) {
    if (target->IsEmpty()) {
      Move(*from, *target);
    } else {
      Combine(*from, *target);
    }
    // A release over another slot ends here even if the two items do not combine; it never falls
    // through to the world.
    return;
  }
  DropIntoWorld(*from, item, e.position);
}

void InventoryManager::Move(InventorySlotUI& from, InventorySlotUI& to) {
  if (!from.CurrentItem()) return;
  // Filled before the source is cleared, since the item is read from the source slot.
  to.SetItem(from.CurrentItem());
  from.ClearItem();
  Save();
}

void InventoryManager::Combine(InventorySlotUI& from, InventorySlotUI& to) {
  const ItemPtr a = from.CurrentItem();
  const ItemPtr b = to.CurrentItem();
  if (!a || !b) return;
  ItemPtr result = CombinationResult(*a, *b);
  // No combination for this pair: both items stay where they are, without sound or save.
  if (!result) return;
  from.ClearItem();
  to.SetItem(result);
  if (AudioService* audio = AudioService::Instance()) audio->PlayById(AudioBus::SFX, "inv.merge");
  Save();
}

void InventoryManager::DropIntoWorld(InventorySlotUI& from, const ItemPtr& item,
                                     engine::ScreenPoint pointer) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  const engine::Ray ray = camera->RayThrough({pointer.x, pointer.y});
  const engine::RayHit hit = engine::Physics::FirstHitAlong(
      ray, std::numeric_limits<float>::infinity(), worldDropMask.bits);
  // Only the nearest collider in worldDropMask counts, so one that belongs to no drop target
  // shields any target behind it.
  if (!hit) return;
  auto* target = hit.collider->GetEntity().GetComponentInParent<WorldItemDropTarget>();
  if (!target) return;
  // The item is applied first, whatever consumeItem says; the flag only decides whether an
  // accepted item also leaves its slot.
  if (target->TryApplyItem(item) && target->consumeItem) {
    from.ClearItem();
    Save();
  }
}
