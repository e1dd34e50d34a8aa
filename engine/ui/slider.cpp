/*
 * Holds a number within two limits and shows it by moving the anchors of the fill and the handle
 * inside their parents. Setters and pointer input meet in Set, which clamps, stores, redraws and
 * only then notifies. The pointer path turns a screen position into a fraction of the track, and
 * the limits turn that fraction into a value.
 */
#include "engine/ui/slider.h"
#include "engine/scene/runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/registry.h"

namespace engine {

NMT_REGISTER_COMPONENT(Slider);

void Slider::DescribeFields(FieldList<Slider>& f) {
  DescribeControl(f);
  f.Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeValuesOnly", &Slider::wholeValuesOnly)
      .Field("value", &Slider::value);
}

float Slider::Clamped(float v) const {
  // The limits may come in either order, while std::clamp needs the lower one first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeValuesOnly) v = std::round(v);
  return v;
}

float Slider::Value() const { return Clamped(value); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueSilently(float v) { Set(v, false); }

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  // Also holds for swapped limits: with minValue 10 and maxValue 0, a value of 2.5 gives -7.5 /
  // -10 = 0.75.
  return Clamp01((Value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) { SetValue(Lerp(minValue, maxValue, Clamp01(n))); }

void Slider::Set(float v, bool notify) {
  float c = Clamped(v);
  // Compared after clamping, so dragging on past an end the value has already reached raises
  // nothing.
  bool changed = c != value;
  value = c;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Raise(value);
}

void Slider::OnEnable() {
  UiControl::OnEnable();
  // A value loaded or assigned directly has not been through Set; it is brought into line here
  // without an event.
  value = Clamped(value);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  // Sets the anchors along the slider's axis and leaves the other axis at the full 0 to 1.
  auto span = [&](float from, float to, Vec2* mn, Vec2* mx) {
    *mn = {0, 0};
    *mx = {1, 1};
    if (vertical) {
      mn->y = from;
      mx->y = to;
    } else {
      mn->x = from;
      mx->x = to;
    }
  };
  Vec2 mn, mx;
  if (UiRect* fill = fillRect.Get()) {
    if (reversed) {
      // Reversed directions fill from the far end: n = 0.25 covers 0.75 to 1, and the handle sits
      // at 0.75.
      span(1 - n, 1, &mn, &mx);
    } else {
      span(0, n, &mn, &mx);
    }
    fill->SetAnchors(mn, mx);
  }
  if (UiRect* handle = handleRect.Get()) {
    float at = reversed ? 1 - n : n;
    // Equal anchors pin the handle to a point, so it is not stretched along the axis.
    span(at, at, &mn, &mx);
    handle->SetAnchors(mn, mx);
  }
}

void Slider::SetFromPointer(const PointerEvent& e) {
  // The area the value spans: the handle's parent, else the fill's, else the slider itself.
  UiRect* area = nullptr;
  // Anchors are fractions of the parent, so measuring in the same rectangle puts the handle where
  // the pointer is.
  if (UiRect* h = handleRect.Get()) area = h->ParentRect();
  if (!area)
    if (UiRect* f = fillRect.Get()) area = f->ParentRect();
  if (!area) area = GetComponent<UiRect>();
  if (!area) return;
  Vec2 local;
  if (!area->ScreenPointToLocal(e.position, &local, e.pressView)) return;
  Rect r = area->LocalRect();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  float length = vertical ? r.height : r.width;
  // An area without length would make the division below fail.
  if (length <= 0) return;
  // The rectangle's own start is subtracted because it need not be 0: with r.x -100, width 200 and
  // local.x 50, n is 150 / 200 = 0.75. A pointer beyond the ends is clamped by SetNormalizedValue.
  float n = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
  SetNormalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEvent& e) {
  UiControl::OnPointerDown(e);
  // The base handler returns nothing about whether it accepted the press, so the check is made
  // again here. The value jumps to the pointer at once, without waiting for a drag.
  if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEvent& e) {
  if (IsInteractable()) SetFromPointer(e);
}

}  // namespace engine
