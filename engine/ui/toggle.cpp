/*
 * Keeps on/off controls and the groups that make them exclusive. Clicks and setters all go through
 * Toggle::Set, which may refuse the change, then stores it, shows the graphic, has the group
 * switch the others off and raises the event last. A toggle joins a group's set only while active
 * and enabled. _registeredIn remembers which group that was, so the toggle leaves the right one
 * even if `group` has been reassigned.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/scene/registry.h"

namespace engine {

NMT_REGISTER_COMPONENT(Toggle);
NMT_REGISTER_COMPONENT(ToggleGroup);

void ToggleGroup::DescribeFields(FieldList<ToggleGroup>& f) {
  f.Field("allowNoneOn", &ToggleGroup::allowNoneOn);
}

void ToggleGroup::Register(Toggle* t) { _toggles.Add(t); }

void ToggleGroup::Unregister(Toggle* t) { _toggles.Remove(t); }

bool ToggleGroup::AnyOn() const { return _toggles.Find([](const Toggle& t) { return t.isOn; }) != nullptr; }

std::vector<Toggle*> ToggleGroup::TogglesOn() const {
  std::vector<Toggle*> on;
  _toggles.ForEach([&](Toggle& t) {
    if (t.isOn) on.push_back(&t);
  });
  return on;
}

void ToggleGroup::SwitchAllOff(bool notify) {
  bool old = allowNoneOn;
  // Set refuses to turn off the last toggle that is on unless this holds, so it is lifted for the
  // loop.
  allowNoneOn = true;
  _toggles.ForEach([&](Toggle& t) { t.Set(false, notify); });
  allowNoneOn = old;
}

void ToggleGroup::TurnedOn(Toggle* t, bool notify) {
  _toggles.ForEach([&](Toggle& other) {
    // The newcomer already counts as on here. If A is on and B is turned on, TogglesOn gives 2, so
    // Set lets A go off even when none-on is forbidden.
    if (&other != t && other.isOn) other.Set(false, notify);
  });
}

void Toggle::DescribeFields(FieldList<Toggle>& f) {
  DescribeControl(f);
  f.Field("isOn", &Toggle::isOn).Field("graphic", &Toggle::graphic).Field("group", &Toggle::group);
}

void Toggle::OnEnable() {
  UiControl::OnEnable();
  SetGroup(group.Get());
  // A toggle enabled while already on wins over the others in its group, and no events are raised
  // for it.
  if (ToggleGroup* g = _registeredIn.Get(); g && isOn) g->TurnedOn(this, false);
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = _registeredIn.Get()) g->Unregister(this);
  _registeredIn = nullptr;
  UiControl::OnDisable();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = _registeredIn.Get()) g->Unregister(this);
  _registeredIn = nullptr;
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = _registeredIn.Get()) old->Unregister(this);
  _registeredIn = nullptr;
  group = g;
  if (g && IsActiveAndEnabled()) {
    g->Register(this);
    _registeredIn = g;
  }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnSilently(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn) return;
  ToggleGroup* g = _registeredIn.Get();
  // The last toggle on in a group that may not be empty stays on.
  if (!on && g && !g->allowNoneOn && g->TogglesOn().size() == 1 && isOn) return;
  // Stored before the group is told, since TurnedOn relies on this toggle counting as on.
  isOn = on;
  ShowGraphic();
  if (on && g) g->TurnedOn(this, notify);
  if (notify) onValueChanged.Raise(isOn);
}

void Toggle::ShowGraphic() {
  if (UiGraphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(PointerEvent&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn);
}

}  // namespace engine
