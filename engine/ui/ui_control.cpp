/*
 * Boils pointer events, selection and interactability down to one state and tints the target
 * graphic with its colour. Handlers and setters store their change and end in UpdateState, which
 * compares the current state with the one last shown and either applies the colour at once or sets
 * up a fade. OnFrame repeats that check and then advances the fade. ApplyTint records each colour
 * it applies in _tint, which is where the next fade starts.
 */
#include "engine/ui/ui_control.h"
#include "engine/scene/runtime.h"

#include "engine/scene/entity.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_codecs.h"

namespace engine {

void StateColors::DescribeFields(FieldList<StateColors>& f) {
  f.Field("normalColor", &StateColors::normalColor)
      .Field("highlightedColor", &StateColors::highlightedColor)
      .Field("pressedColor", &StateColors::pressedColor)
      .Field("selectedColor", &StateColors::selectedColor)
      .Field("disabledColor", &StateColors::disabledColor)
      .Field("colorMultiplier", &StateColors::colorMultiplier)
      .Field("fadeDuration", &StateColors::fadeDuration);
}

void UiControl::OnCreate() {
  if (!tintTarget) tintTarget = GetComponent<UiGraphic>();
}

void UiControl::OnEnable() {
  _hasShown = false;
  UpdateState(true);
}

void UiControl::OnDisable() {
  // A control disabled in mid-press could otherwise still count as pressed when it is enabled
  // again.
  _pointerDown = _pointerInside = false;
  if (UiEventSystem* es = UiEventSystem::Current(); es && es->Selected() == &GetEntity())
    es->SetSelected(nullptr);
  // Applied directly, because UpdateState does nothing for a control that is not active and
  // enabled.
  ApplyTint(Color::White());
  _hasShown = false;
}

void UiControl::SetInteractable(bool on) {
  if (interactable == on) return;
  interactable = on;
  UpdateState(false);
}

bool UiControl::IsInteractable() const {
  return interactable && CanvasGroup::AllowsInteraction(GetEntity());
}

void UiControl::SetColors(const StateColors& block) {
  colors = block;
  _hasShown = false;
  UpdateState(true);
}

UiControl::State UiControl::CurrentState() const {
  // The first match wins: a control switched off while held shows Disabled, and a selected one
  // under the pointer shows Selected rather than Highlighted.
  if (!IsInteractable()) return State::Disabled;
  if (IsPressed()) return State::Pressed;
  UiEventSystem* es = UiEventSystem::Current();
  if (es && es->Selected() == &GetEntity()) return State::Selected;
  if (_pointerInside) return State::Highlighted;
  return State::Normal;
}

void UiControl::Select() {
  if (UiEventSystem* es = UiEventSystem::Current()) es->SetSelected(&GetEntity());
  UpdateState(false);
}

Color UiControl::StateColor(State s) const {
  Color c;
  switch (s) {
    case State::Normal: c = colors.normalColor; break;
    case State::Highlighted: c = colors.highlightedColor; break;
    case State::Pressed: c = colors.pressedColor; break;
    case State::Selected: c = colors.selectedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
  }
  return c * colors.colorMultiplier;
}

void UiControl::ApplyTint(Color c) {
  _tint = c;
  if (UiGraphic* g = tintTarget.Get()) g->SetStateTint(c);
}

void UiControl::UpdateState(bool instant) {
  if (!IsActiveAndEnabled()) return;
  if (!tintByState) {
    ApplyTint(Color::White());
    return;
  }
  State s = CurrentState();
  // OnFrame comes through here every frame, so without this return a running fade would restart
  // each time and never finish.
  if (_hasShown && s == _shown && !instant) return;
  _shown = s;
  _hasShown = true;
  _to = StateColor(s);
  if (instant || colors.fadeDuration <= 0) {
    // Ends any fade in progress, which would otherwise paint over this colour on the next frame.
    _fadeLength = 0;
    ApplyTint(_to);
    return;
  }
  // Starting from the tint now showing, not the old state's colour, avoids a jump when one fade
  // interrupts another.
  _from = _tint;
  _fadeElapsed = 0;
  _fadeLength = colors.fadeDuration;
}

void UiControl::OnFrame() {
  // The state can change without an event of ours: a canvas group or the selection.
  UpdateState(false);
  if (_fadeLength > 0) {
    _fadeElapsed += Time::UnscaledDelta();
    // With a fade of 0.1 s and frames of 0.04 s, t is 0.4, 0.8 and then 1.2 clamped to 1, which
    // lands exactly on _to and ends the fade.
    float t = Clamp01(_fadeElapsed / _fadeLength);
    ApplyTint(Color::Lerp(_from, _to, t));
    if (t >= 1) _fadeLength = 0;
  }
}

void UiControl::OnPointerDown(PointerEvent&) {
  if (!IsInteractable()) return;
  // Pressed also needs the pointer inside, so dragging off while held drops that state and coming
  // back restores it.
  _pointerDown = true;
  Select();
}

void UiControl::OnPointerUp(PointerEvent&) {
  _pointerDown = false;
  UpdateState(false);
}

void UiControl::OnPointerEnter(PointerEvent&) {
  _pointerInside = true;
  UpdateState(false);
}

void UiControl::OnPointerExit(PointerEvent&) {
  _pointerInside = false;
  UpdateState(false);
}

}  // namespace engine
