#pragma once
// A slider: a value between minValue and maxValue shown by a fill rectangle and a handle
// along one direction; pressing or dragging on it sets the value. Changes notify
// onValueChanged, unless set without notifying.
#include "engine/platform/event.h"
#include "engine/ui/ui_control.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Slider : public UiControl, public DragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  Handle<UiRect> fillRect;
  Handle<UiRect> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeValuesOnly = false;
  float value = 0;
  Event<float> onValueChanged;
  static void DescribeFields(FieldList<Slider>& f);

  float Value() const;
  void SetValue(float v);
  void SetValueSilently(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;

 protected:
  void OnEnable() override;

 private:
  float Clamped(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(const PointerEvent& e);
};

NMT_NAMED_ENUM(Slider::Direction, {{Slider::Direction::LeftToRight, "LeftToRight"},
                                   {Slider::Direction::RightToLeft, "RightToLeft"},
                                   {Slider::Direction::BottomToTop, "BottomToTop"},
                                   {Slider::Direction::TopToBottom, "TopToBottom"}});

}  // namespace engine
