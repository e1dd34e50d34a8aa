#pragma once
// The countdown display: minutes and seconds in a label, the fraction of the time left (or
// used, inverted) on a slider. Bound by the test controller to each new countdown.
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/nmt_test/core/countdown_timer.h"

namespace NmtTest::UI {

class TimerUI : public engine::Component {
 public:
  // UI
  engine::Handle<engine::Label> textTimer;
  engine::Handle<engine::Slider> sliderTime;
  bool invertSlider = false;  // show the fraction used instead of the fraction left

  static void DescribeFields(engine::FieldList<TimerUI>& f);

  // The total is raised to 0.0001 when smaller (or not a number), so the slider never divides
  // by zero. Shows the countdown's present value at once.
  void Bind(std::shared_ptr<Core::CountdownTimer> timer, float totalSeconds);
  // The label and slider keep what they last showed.
  void Unbind();

  void HandleSecondChanged(int sec);
  void HandleTick(float remainingSeconds);
  void HandleDanger();

  // "mm:ss"; a negative value counts as 0; the minutes are not capped.
  static std::string Format(int totalSec);

  const std::shared_ptr<Core::CountdownTimer>& BoundTimer() const { return _timer; }

 protected:
  void OnDestroy() override { Unbind(); }

 private:
  std::shared_ptr<Core::CountdownTimer> _timer;
  float _totalSeconds = 1.0f;
  int _secondToken = 0;
  int _tickToken = 0;
  int _dangerToken = 0;
};

}  // namespace NmtTest::UI
