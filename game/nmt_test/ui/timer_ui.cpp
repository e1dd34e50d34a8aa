/*
 * Mirrors a countdown in a label and on a slider. Bind releases the former countdown, stores the
 * total as the slider's divisor and subscribes to three events. Whole seconds feed the label,
 * ticks feed the slider, and the danger event is only logged.
 */
#include "game/nmt_test/ui/timer_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/platform/number_text.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/ui/ui_codecs.h"

NMT_REGISTER_COMPONENT_AS(NmtTest::UI::TimerUI, "TimerUI");

namespace NmtTest::UI {

namespace {
constexpr float kMinTotal = 0.0001f;
}

void TimerUI::DescribeFields(engine::FieldList<TimerUI>& f) {
  f.Field("textTimer", &TimerUI::textTimer)
      .Field("sliderTime", &TimerUI::sliderTime)
      .Field("invertSlider", &TimerUI::invertSlider);
}

void TimerUI::Bind(std::shared_ptr<Core::CountdownTimer> timer, float totalSeconds) {
  Unbind();
  _timer = std::move(timer);
  // !(x >= min) also catches a total that is not a number.
  _totalSeconds = std::isfinite(totalSeconds) && totalSeconds >= kMinTotal ? totalSeconds : kMinTotal;
  if (!_timer) return;
  // The handlers capture this, so the tokens are kept for Unbind, which also runs from OnDestroy.
  _secondToken = _timer->OnSecondChanged.Subscribe([this](int sec) { HandleSecondChanged(sec); });
  _tickToken = _timer->OnTick.Subscribe([this](float remaining) { HandleTick(remaining); });
  _dangerToken = _timer->OnDanger.Subscribe([this] { HandleDanger(); });
  const float remaining = _timer->RemainingSeconds();
  // Rounds up, so 74.5 seconds left read 01:15 and 00:00 appears only when no time is left. The
  // saturating conversion matters because casting an out-of-range value to int is undefined.
  HandleSecondChanged(engine::ToIntSaturating(std::ceil(static_cast<double>(remaining))));
  HandleTick(remaining);
}

void TimerUI::Unbind() {
  if (_timer) {
    _timer->OnSecondChanged.Unsubscribe(_secondToken);
    _timer->OnTick.Unsubscribe(_tickToken);
    _timer->OnDanger.Unsubscribe(_dangerToken);
  }
  // With the pointer empty, a second Unbind skips the unsubscribing.
  _timer.reset();
  _totalSeconds = 1.0f;
}

void TimerUI::HandleSecondChanged(int sec) {
  if (textTimer) textTimer->SetText(Format(sec));
}

void TimerUI::HandleTick(float remainingSeconds) {
  if (!sliderTime) return;
  float f = remainingSeconds / _totalSeconds;
  // NaN is tested first because std::clamp would pass it through to the slider.
  f = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
  sliderTime->SetValue(invertSlider ? 1.0f - f : f);
}

void TimerUI::HandleDanger() { engine::Log::Info("[NMT] Timer DANGER (last 3 seconds)"); }

std::string TimerUI::Format(int totalSec) {
  const int s = std::max(totalSec, 0);
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return two(s / 60) + ":" + two(s % 60);
}

}  // namespace NmtTest::UI
