#pragma once
// A toggle: a click flips it (in a group, turning one on turns the others off); its graphic
// (a tick) shows while it is on. Changes notify onValueChanged, unless set without notifying.
#include <vector>

#include "engine/platform/event.h"
#include "engine/scene/live_set.h"
#include "engine/ui/ui_control.h"

namespace engine {

class Toggle;

// At most one toggle of the group is on; with allowNoneOn, none may be.
class ToggleGroup : public Component {
 public:
  bool allowNoneOn = false;
  static void DescribeFields(FieldList<ToggleGroup>& f);

  bool AnyOn() const;
  std::vector<Toggle*> TogglesOn() const;  // the ones that are on
  void SwitchAllOff(bool notify = true);

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void TurnedOn(Toggle* t, bool notify);
  LiveSet<Toggle> _toggles;  // the enabled toggles that name this group
};

class Toggle : public UiControl, public PointerClickHandler {
 public:
  bool isOn = false;
  Handle<UiGraphic> graphic;
  Handle<ToggleGroup> group;
  Event<bool> onValueChanged;
  static void DescribeFields(FieldList<Toggle>& f);

  bool IsOn() const { return isOn; }
  void SetIsOn(bool on);
  void SetIsOnSilently(bool on);
  void SetGroup(ToggleGroup* g);
  void OnPointerClick(PointerEvent& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  Handle<ToggleGroup> _registeredIn;
};

}  // namespace engine
