/*
 * The panel slides between a hidden and a shown height, opened either by hand or automatically
 * when an item arrives. _openedManually separates the two modes: an automatic opening ends by
 * timer, one by hand by a press outside, and a click on the panel closes both. One routine moves
 * the panel and another counts down, and each is stopped before its successor starts. _isOpen
 * changes only when a slide ends, or at once in the snap before an item is placed.
 */
#include "game/items/inventory_panel_ui.h"

#include <algorithm>

#include "engine/platform/input.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/time.h"
#include "engine/ui/event_system.h"
#include "game/items/inventory_manager.h"

NMT_REGISTER_COMPONENT(InventoryPanelUI);

void InventoryPanelUI::DescribeFields(engine::FieldList<InventoryPanelUI>& f) {
  f.Field("panelRect", &InventoryPanelUI::panelRect)
      .Field("canvasGroup", &InventoryPanelUI::canvasGroup)
      .Field("inventoryIconButton", &InventoryPanelUI::inventoryIconButton)
      .Field("shownY", &InventoryPanelUI::shownY)
      .Field("animDuration", &InventoryPanelUI::animDuration)
      .Field("autoHideSeconds", &InventoryPanelUI::autoHideSeconds);
}

void InventoryPanelUI::DescribeMethods(engine::MethodList<InventoryPanelUI>& m) {
  m.Method("ShowAuto", &InventoryPanelUI::ShowAuto)
      .Method("ShowManual", &InventoryPanelUI::ShowManual)
      .Method("Hide", &InventoryPanelUI::Hide)
      .Method("ToggleManual", &InventoryPanelUI::ToggleManual);
}

void InventoryPanelUI::OnCreate() {
  if (!panelRect) panelRect = GetComponent<engine::UiRect>();
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
  // The height set in the scene is the hidden one, so the panel has to be placed there in its
  // closed position.
  _hiddenY = panelRect ? panelRect->AnchoredPosition().y : 0;
  _isOpen = false;
  _openedManually = false;
  SetY(_hiddenY);
  SetRaycastState(false);
}

void InventoryPanelUI::OnEnable() { Subscribe(); }
void InventoryPanelUI::OnFirstFrame() { Subscribe(); }  // the inventory may come after the panel
void InventoryPanelUI::OnDisable() { Unsubscribe(); }

void InventoryPanelUI::Subscribe() {
  // OnEnable and OnFirstFrame both come here; without this test the handlers would be added twice.
  // A destroyed inventory reads as null, which allows subscribing to a new one.
  if (_subscribedTo) return;
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory) return;
  inventory->OnBeforeItemPlaced.Subscribe(this, &InventoryPanelUI::HandleBeforeItemPlaced);
  inventory->OnItemAdded.Subscribe(this, &InventoryPanelUI::HandleItemAdded);
  _subscribedTo = inventory;
}

void InventoryPanelUI::Unsubscribe() {
  if (InventoryManager* inventory = _subscribedTo.Get()) {
    inventory->OnBeforeItemPlaced.Unsubscribe(this, &InventoryPanelUI::HandleBeforeItemPlaced);
    inventory->OnItemAdded.Unsubscribe(this, &InventoryPanelUI::HandleItemAdded);
  }
  _subscribedTo.Reset();
}

void InventoryPanelUI::SetY(float y) {
  if (!panelRect) return;
  panelRect->SetAnchoredPosition({panelRect->AnchoredPosition().x, y});
}

void InventoryPanelUI::SetRaycastState(bool enabled) {
  if (!canvasGroup) return;
  canvasGroup->SetInteractable(enabled);
  canvasGroup->SetBlocksRaycasts(enabled);
}

void InventoryPanelUI::MoveToY(float targetY, bool opening) {
  // Two slides at once would both write the height. The new one starts from wherever the old one
  // stopped.
  StopRoutine(_moveRoutine);
  _moveRoutine = StartRoutine(AnimateY(targetY, opening));
}

engine::Routine InventoryPanelUI::AnimateY(float targetY, bool opening) {
  const float startY = panelRect ? panelRect->AnchoredPosition().y : 0;
  float t = 0;
  if (opening) SetRaycastState(true);
  // From -100 to -10 in 0.3 s with frames of 0.0625 s, the first step gives k = 0.208 and a height
  // of -81.25; the fifth passes 0.3 and is clamped to the target. A duration of zero skips the
  // loop, and with it the division.
  while (t < animDuration) {
    t += engine::Time::UnscaledDelta();
    const float k = std::clamp(t / animDuration, 0.0f, 1.0f);
    SetY(startY + (targetY - startY) * k);
    co_await engine::NextFrame();
  }
  SetY(targetY);
  // Until this point an opening slide counts as closed and a closing one as open, which
  // ToggleManual and the event handlers go by.
  _isOpen = opening;
  if (!opening) SetRaycastState(false);
}

void InventoryPanelUI::RestartAutoHide() {
  StopAutoHide();
  _autoHideRoutine = StartRoutine(AutoHideAfterDelay());
}

void InventoryPanelUI::StopAutoHide() {
  StopRoutine(_autoHideRoutine);
  _autoHideRoutine = {};
}

engine::Routine InventoryPanelUI::AutoHideAfterDelay() {
  // Real time, so the countdown goes on while the game's time scale is 0. It starts with ShowAuto,
  // so the opening slide is part of the delay.
  co_await engine::WaitRealSeconds(autoHideSeconds);
  _autoHideRoutine = {};  // over: Hide below has no timer left to stop
  if (!_openedManually) Hide();
}

void InventoryPanelUI::ShowAuto() {
  _openedManually = false;
  MoveToY(shownY, true);
  // Every further item starts the full delay again.
  RestartAutoHide();
}

void InventoryPanelUI::ShowManual() {
  _openedManually = true;
  MoveToY(shownY, true);
  StopAutoHide();
}

void InventoryPanelUI::Hide() {
  _openedManually = false;
  StopAutoHide();
  MoveToY(_hiddenY, false);
}

void InventoryPanelUI::ToggleManual() {
  if (_isOpen) {
    Hide();
  } else {
    ShowManual();
  }
}

void InventoryPanelUI::HandleItemAdded(const ItemPtr&) {
  // An item must not put a timer on a panel the player opened. Hide clears the flag, so a panel
  // that is closing is opened again.
  if (_openedManually) return;
  ShowAuto();
}

void InventoryPanelUI::HandleBeforeItemPlaced() {
  // A closing panel also counts as open and is left alone here; the OnItemAdded that follows turns
  // it around through ShowAuto.
  if (_isOpen) return;
  // A timer from an earlier opening could close the panel too soon; OnItemAdded starts a new one.
  StopAutoHide();
  SetRaycastState(true);
  SetY(shownY);
  _isOpen = true;
  _openedManually = false;
}

bool InventoryPanelUI::InventoryDragging() const {
  InventoryManager* inventory = InventoryManager::Instance();
  return inventory && inventory->IsDragging();
}

void InventoryPanelUI::OnPointerClick(engine::PointerEvent&) {
  if (_isOpen && !InventoryDragging()) Hide();
}

bool InventoryPanelUI::PointerOverPanel(engine::ScreenPoint where) const {
  engine::UiEventSystem* events = engine::UiEventSystem::Current();
  if (!events || !panelRect) return false;
  const engine::Entity& panel = panelRect->GetEntity();
  // All hits are searched, not just the topmost, so a press on a slot or on something drawn over
  // the panel still counts as on it.
  for (const engine::UiHit& hit : events->RaycastAll(where))
    if (hit.entity && hit.entity->IsChildOf(&panel)) return true;
  return false;
}

void InventoryPanelUI::OnFrame() {
  // Automatic openings are left to their timer, and a drag from a slot may leave the panel without
  // closing it.
  if (!_isOpen || !_openedManually || InventoryDragging()) return;
  // Where the press was seen, from that device: with a mouse and a touchscreen both present,
  // a mouse press is read at the mouse, not at an idle touch.
  engine::ScreenPoint where;
  if (!engine::Input::PrimaryPressedThisFrame(&where)) return;
  if (!PointerOverPanel(where)) Hide();
}
