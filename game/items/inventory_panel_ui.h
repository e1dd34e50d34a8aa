#pragma once
// The HUD panel that holds the inventory's slots and slides up and down: it opens by itself
// when an item arrives and closes a few seconds later, unless the player opened it by hand;
// it snaps open just before an item is placed, so that a flying reward aims at the slot's
// final place. Closed, it blocks no pointer input. Slides and the timer run on real time.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_rect.h"
#include "game/items/item_definition.h"

class InventoryManager;

class InventoryPanelUI : public engine::Component, public engine::PointerClickHandler {
 public:
  engine::Handle<engine::UiRect> panelRect;  // "Refs"; the panel's own rectangle when unset
  engine::Handle<engine::CanvasGroup> canvasGroup;
  engine::Handle<engine::Button> inventoryIconButton;
  float shownY = -10;  // "Animation (Y only)"
  float animDuration = 0.3f;
  float autoHideSeconds = 2;
  static void DescribeFields(engine::FieldList<InventoryPanelUI>& f);
  static void DescribeMethods(engine::MethodList<InventoryPanelUI>& m);

  void ShowAuto();
  void ShowManual();
  void Hide();
  void ToggleManual();
  void OnPointerClick(engine::PointerEvent& e) override;

  bool IsOpen() const { return _isOpen; }
  bool OpenedManually() const { return _openedManually; }
  float HiddenY() const { return _hiddenY; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void MoveToY(float targetY, bool opening);
  engine::Routine AnimateY(float targetY, bool opening);
  void RestartAutoHide();
  void StopAutoHide();
  engine::Routine AutoHideAfterDelay();
  void SetY(float y);
  void SetRaycastState(bool enabled);
  void HandleBeforeItemPlaced();
  void HandleItemAdded(const ItemPtr& item);
  bool InventoryDragging() const;
  bool PointerOverPanel(engine::ScreenPoint where) const;

  float _hiddenY = 0;
  engine::RoutineHandle _moveRoutine;
  engine::RoutineHandle _autoHideRoutine;
  bool _isOpen = false;
  bool _openedManually = false;
  engine::Handle<InventoryManager> _subscribedTo;
};
