/*
 * Drives a paged panel that a button opens and closes and that an outside press also closes.
 * Clicks arrive through listeners added in OnCreate, while outside presses are polled from raw
 * input in OnFrame, so one press can reach the panel both ways; the frame stamp and the
 * hints-button test keep the two apart. Open, Next and Prev change index and then call Refresh,
 * which alone writes the picture, the arrows and the counter.
 */
#include "game/quiz/hints_panel_ui.h"

#include <algorithm>

#include "engine/assets/asset_field.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/time.h"
#include "engine/ui/event_system.h"

NMT_REGISTER_COMPONENT(HintsPanelUI);

void HintsPanelUI::DescribeFields(engine::FieldList<HintsPanelUI>& f) {
  f.Field("dimRect", &HintsPanelUI::dimRect)
      .Field("hintsButton", &HintsPanelUI::hintsButton)
      .Field("hintImage", &HintsPanelUI::hintImage)
      .Field("prevButton", &HintsPanelUI::prevButton)
      .Field("nextButton", &HintsPanelUI::nextButton)
      .Field("counterText", &HintsPanelUI::counterText)
      .Field("pages", &HintsPanelUI::pages)
      .Field("resetToFirstOnOpen", &HintsPanelUI::resetToFirstOnOpen);
}

void HintsPanelUI::DescribeMethods(engine::MethodList<HintsPanelUI>& m) {
  m.Method("Toggle", &HintsPanelUI::Toggle)
      .Method("Open", &HintsPanelUI::Open)
      .Method("Close", &HintsPanelUI::Close)
      .Method("Next", &HintsPanelUI::Next)
      .Method("Prev", &HintsPanelUI::Prev);
}

void HintsPanelUI::OnCreate() {
  if (dimRect) dimRect->GetEntity().SetActive(false);
  _isOpen = false;
  if (hintsButton) _hintsListener = hintsButton->onClick.AddListener([this] { OnHintsClicked(); });
  if (prevButton) _prevListener = prevButton->onClick.AddListener([this] { Prev(); });
  if (nextButton) _nextListener = nextButton->onClick.AddListener([this] { Next(); });
  Refresh();
}

void HintsPanelUI::OnDestroy() {
  // The lambdas hold a bare this, so they must leave the buttons' lists before the component is
  // gone.
  if (hintsButton) hintsButton->onClick.RemoveListener(_hintsListener);
  if (prevButton) prevButton->onClick.RemoveListener(_prevListener);
  if (nextButton) nextButton->onClick.RemoveListener(_nextListener);
}

void HintsPanelUI::OnFrame() {
  if (!_isOpen) return;
  engine::ScreenPoint where;
  if (!PressBeganThisFrame(&where)) return;
  // OnHintsClicked stamps its frame here, so the click that opens the panel cannot close it in the
  // same frame. Stamped at 50, the first press that counts is in frame 51.
  if (engine::Time::FrameCount() <= ignoreOutsideCloseUntilFrame) return;
  // Without this the press would close the panel and the click that follows would toggle it open
  // again.
  if (hintsButton && IsPointerOver(&hintsButton->GetEntity(), where)) return;
  if (dimRect && IsPointerOver(&dimRect->GetEntity(), where)) return;
  Close();
}

// With a mouse and a touchscreen both present, the press is tested where it happened, not at
// the other device's idle position.
bool HintsPanelUI::PressBeganThisFrame(engine::ScreenPoint* where) {
  const engine::PointerState* touch = nullptr;
  for (const engine::PointerState& p : engine::Input::Pointers()) {
    if (p.id == engine::Input::kMousePointer) {
      if (p.pressedThisFrame) {
        *where = p.pressPosition;
        return true;
      }
    } else if (!touch && p.isTouch) {
      // A touch is only remembered, not returned, so that a mouse press later in the list still
      // wins.
      touch = &p;
    }
  }
  if (touch && touch->pressedThisFrame) {
    *where = touch->pressPosition;
    return true;
  }
  return false;
}

bool HintsPanelUI::IsPointerOver(const engine::Entity* target, engine::ScreenPoint where) {
  engine::UiEventSystem* events = engine::UiEventSystem::Current();
  if (!target || !events) return false;
  // A point within 0.00001 of the origin counts as being over nothing.
  if (where.x * where.x + where.y * where.y < 1e-10f) return false;
  for (const engine::UiHit& hit : events->RaycastAll(where))
    if (hit.entity && hit.entity->IsChildOf(target)) return true;
  return false;
}

void HintsPanelUI::OnHintsClicked() {
  ignoreOutsideCloseUntilFrame = engine::Time::FrameCount();
  Toggle();
}

void HintsPanelUI::Toggle() {
  if (_isOpen) {
    Close();
  } else {
    Open();
  }
}

void HintsPanelUI::Open() {
  if (!dimRect) return;
  const int count = static_cast<int>(pages.size());
  // The inner max keeps the range valid without pages, where count - 1 is -1. When pages are kept
  // between openings, index 2 with two pages left becomes 1.
  index = resetToFirstOnOpen ? 0 : std::clamp(index, 0, std::max(0, count - 1));
  dimRect->GetEntity().SetActive(true);
  _isOpen = true;
  Refresh();
}

void HintsPanelUI::Close() {
  if (!dimRect) return;
  dimRect->GetEntity().SetActive(false);
  _isOpen = false;
}

void HintsPanelUI::Next() {
  if (!_isOpen || pages.empty() || index >= static_cast<int>(pages.size()) - 1) return;
  ++index;
  Refresh();
}

void HintsPanelUI::Prev() {
  if (!_isOpen || pages.empty() || index <= 0) return;
  --index;
  Refresh();
}

void HintsPanelUI::Refresh() {
  const int count = static_cast<int>(pages.size());
  if (count == 0) {
    if (hintImage) {
      hintImage->SetPicture(nullptr);
      hintImage->SetEnabled(false);
    }
    if (prevButton) prevButton->SetInteractable(false);
    if (nextButton) nextButton->SetInteractable(false);
    if (counterText) counterText->SetText("");
    return;
  }
  // pages is public and can shrink between calls, so index is brought back into range before it is
  // used. The empty list has already returned above, which keeps the upper bound at 0 or more.
  index = std::clamp(index, 0, count - 1);
  if (hintImage) {
    hintImage->SetEnabled(true);
    hintImage->SetPicture(pages[static_cast<std::size_t>(index)]);
  }
  if (prevButton) prevButton->SetInteractable(index > 0);
  if (nextButton) nextButton->SetInteractable(index < count - 1);
  if (counterText) counterText->SetText(std::to_string(index + 1) + "/" + std::to_string(count));
}
