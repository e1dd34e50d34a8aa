#pragma once
// The base of controls the player uses (buttons, toggles, sliders, drop-downs): an
// interactable switch (also closed by canvas groups above), and a block of state colours that
// tints the target graphic, fading between states over fadeDuration seconds of real time.
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_codecs.h"

namespace engine {

struct StateColors {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  static void DescribeFields(FieldList<StateColors>& f);
  bool operator==(const StateColors&) const = default;
};

class UiControl : public Component,
                  public PointerDownHandler,
                  public PointerUpHandler,
                  public PointerEnterHandler,
                  public PointerExitHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  bool tintByState = true;        // off: the state colours are not shown
  Handle<UiGraphic> tintTarget;  // the graphic on its own object when not set
  StateColors colors;

  bool Interactable() const { return interactable; }
  void SetInteractable(bool on);
  // Its own switch and every canvas group above it allow use.
  bool IsInteractable() const;
  const StateColors& Colors() const { return colors; }
  void SetColors(const StateColors& block);
  State CurrentState() const;
  void Select();
  bool IsPressed() const { return _pointerDown && _pointerInside; }

  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;
  void OnPointerEnter(PointerEvent& e) override;
  void OnPointerExit(PointerEvent& e) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  // Brings the tint to the state's colour, at once or by starting a fade.
  void UpdateState(bool instant);
  template <class T>
  static void DescribeControl(FieldList<T>& f) {
    f.Field("interactable", &T::interactable)
        .Field("tintByState", &T::tintByState)
        .Field("tintTarget", &T::tintTarget)
        .Field("colors", &T::colors);
  }

 private:
  Color StateColor(State s) const;
  void ApplyTint(Color c);
  bool _pointerDown = false;
  bool _pointerInside = false;
  State _shown = State::Normal;
  bool _hasShown = false;
  Color _from{1, 1, 1, 1};
  Color _to{1, 1, 1, 1};
  Color _tint{1, 1, 1, 1};
  float _fadeElapsed = 0;
  float _fadeLength = 0;
};

}  // namespace engine
