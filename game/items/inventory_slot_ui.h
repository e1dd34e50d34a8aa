#pragma once
// One slot of the inventory panel: holds at most one item, shows its icon (or its empty
// look), and hands the drags of its object to the scene's inventory.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "game/items/item_definition.h"

class InventorySlotUI : public engine::Component,
                        public engine::BeginDragHandler,
                        public engine::DragHandler,
                        public engine::EndDragHandler {
 public:
  engine::Handle<engine::Image> iconImage;        // "UI"; where the reward flight ends
  engine::Handle<engine::Image> backgroundImage;  // the empty look; own image when unset
  static void DescribeFields(engine::FieldList<InventorySlotUI>& f);

  const ItemPtr& CurrentItem() const { return _currentItem; }
  bool IsEmpty() const { return _currentItem == nullptr; }
  void SetItem(ItemPtr item);
  void ClearItem();

  void OnBeginDrag(engine::PointerEvent& e) override;
  void OnDrag(engine::PointerEvent& e) override;
  void OnEndDrag(engine::PointerEvent& e) override;

 protected:
  void OnCreate() override;

 private:
  void RefreshLook();
  ItemPtr _currentItem;
};
