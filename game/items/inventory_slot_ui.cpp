/*
 * Keeps a slot's picture in step with its item, since SetItem and ClearItem both end in
 * RefreshLook. Drags go on to the current InventoryManager, when there is one, and this code
 * itself moves and saves nothing.
 */
#include "game/items/inventory_slot_ui.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "game/items/inventory_manager.h"

NMT_REGISTER_COMPONENT(InventorySlotUI);

void InventorySlotUI::DescribeFields(engine::FieldList<InventorySlotUI>& f) {
  f.Field("iconImage", &InventorySlotUI::iconImage)
      .Field("backgroundImage", &InventorySlotUI::backgroundImage);
}

void InventorySlotUI::OnCreate() {
  if (!backgroundImage) backgroundImage = GetComponent<engine::Image>();
  RefreshLook();
}

void InventorySlotUI::SetItem(ItemPtr item) {
  _currentItem = std::move(item);
  RefreshLook();
}

void InventorySlotUI::ClearItem() {
  _currentItem.reset();
  RefreshLook();
}

void InventorySlotUI::RefreshLook() {
  const bool showsIcon = _currentItem && _currentItem->icon;
  if (iconImage) {
    iconImage->SetPicture(showsIcon ? _currentItem->icon : nullptr);
    iconImage->SetEnabled(showsIcon);
  }
  if (backgroundImage) backgroundImage->SetEnabled(!showsIcon);
}

// An empty slot starts no drag, but OnDrag and OnEndDrag have no such test, so the manager can get
// those calls without a StartDrag before them.
void InventorySlotUI::OnBeginDrag(engine::PointerEvent&) {
  if (IsEmpty()) return;
  if (auto* inventory = InventoryManager::Instance()) inventory->StartDrag(this);
}

void InventorySlotUI::OnDrag(engine::PointerEvent& e) {
  if (auto* inventory = InventoryManager::Instance()) inventory->Drag(e);
}

void InventorySlotUI::OnEndDrag(engine::PointerEvent& e) {
  if (auto* inventory = InventoryManager::Instance()) inventory->EndDrag(e);
}
