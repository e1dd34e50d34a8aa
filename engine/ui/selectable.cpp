/*
 * Boils the pointer flags, the event system's selection and the interactable setting down to one
 * state, and tints the target graphic with that state's colour. Events and OnFrame lead to
 * UpdateState, which starts a fade when the state differs from the one last shown; OnFrame then
 * advances the fade. _tint holds the colour applied last, and a _fadeLength of 0 means no fade is
 * running.
 */
#include "engine/ui/selectable.h"
#include "engine/scene/runtime.h"

#include "engine/scene/entity.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_codecs.h"

namespace engine {

void ColorBlock::DescribeFields(FieldList<ColorBlock>& f) {
  f.Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("selectedColor", &ColorBlock::selectedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);
}

void Selectable::OnCreate() {
  if (!targetGraphic) targetGraphic = GetComponent<UiGraphic>();
}

void Selectable::OnEnable() {
  _hasShown = false;
  UpdateState(true);
}

void Selectable::OnDisable() {
  // Cleared here so that a control disabled under the pointer does not come back pressed or
  // highlighted.
  _pointerDown = _pointerInside = false;
  // The selection is dropped only if it is this entity, so another control keeps its own.
  if (UiEventSystem* es = UiEventSystem::Current(); es && es->Selected() == &GetEntity())
    es->SetSelected(nullptr);
  ApplyTint(Color::White());
  _hasShown = false;
}

void Selectable::SetInteractable(bool on) {
  if (interactable == on) return;
  interactable = on;
  UpdateState(false);
}

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::AllowsInteraction(GetEntity());
}

void Selectable::SetColors(const ColorBlock& block) {
  colors = block;
  _hasShown = false;
  UpdateState(true);
}

// The order of the tests is the priority. Selected comes before Highlighted, so a selected control
// does not change colour when the pointer moves over it.
Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (IsPressed()) return State::Pressed;
  UiEventSystem* es = UiEventSystem::Current();
  if (es && es->Selected() == &GetEntity()) return State::Selected;
  if (_pointerInside) return State::Highlighted;
  return State::Normal;
}

void Selectable::Select() {
  if (UiEventSystem* es = UiEventSystem::Current()) es->SetSelected(&GetEntity());
  UpdateState(false);
}

Color Selectable::StateColor(State s) const {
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

void Selectable::ApplyTint(Color c) {
  _tint = c;
  if (UiGraphic* g = targetGraphic.Get()) g->SetStateTint(c);
}

void Selectable::UpdateState(bool instant) {
  if (!IsActiveAndEnabled()) return;
  if (transition != Transition::ColorTint) {
    ApplyTint(Color::White());
    return;
  }
  State s = CurrentState();
  // Without this test the call from OnFrame would restart the fade each frame and it would never
  // finish.
  if (_hasShown && s == _shown && !instant) return;
  _shown = s;
  _hasShown = true;
  _to = StateColor(s);
  if (instant || colors.fadeDuration <= 0) {
    _fadeLength = 0;
    ApplyTint(_to);
    return;
  }
  // Starts from the tint on show, not the old state's colour, so a change halfway through a fade
  // does not jump.
  _from = _tint;
  _fadeElapsed = 0;
  _fadeLength = colors.fadeDuration;
}

void Selectable::OnFrame() {
  // The state can change without an event of ours: a canvas group or the selection.
  UpdateState(false);
  if (_fadeLength > 0) {
    // Unscaled time keeps the fade's pace independent of the game's time scale. With a duration of
    // 0.2, an elapsed 0.05 gives t = 0.25.
    _fadeElapsed += Time::UnscaledDelta();
    float t = Clamp01(_fadeElapsed / _fadeLength);
    ApplyTint(Color::Lerp(_from, _to, t));
    if (t >= 1) _fadeLength = 0;
  }
}

void Selectable::OnPointerDown(PointerEvent&) {
  if (!IsInteractable()) return;
  _pointerDown = true;
  // The press is recorded first, because Select ends by updating the state.
  Select();
}

void Selectable::OnPointerUp(PointerEvent&) {
  // Not guarded by IsInteractable, so a control switched off during a press still forgets it on
  // release.
  _pointerDown = false;
  UpdateState(false);
}

void Selectable::OnPointerEnter(PointerEvent&) {
  _pointerInside = true;
  UpdateState(false);
}

void Selectable::OnPointerExit(PointerEvent&) {
  _pointerInside = false;
  UpdateState(false);
}

}  // namespace engine
