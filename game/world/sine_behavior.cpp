/*
 * Drives one transform or sprite from the fixed step, in the way sineType selects. The first frame
 * saves the start position and scale, which the later steps build on. Periodic kinds set their
 * value afresh from the fixed clock, while one-shots add up _movedDistance until it reaches the
 * goal, set the exact end value and raise _finished, after which the steps do nothing.
 */
#include "game/world/sine_behavior.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/registry.h"
#include "engine/scene/time.h"

NMT_REGISTER_COMPONENT(SineBehavior);

using engine::Vec3;
using Kind = SineBehavior::SineType;

void SineBehavior::DescribeFields(engine::FieldList<SineBehavior>& f) {
  f.Field("sineType", &SineBehavior::sineType)
      .Field("amplitude", &SineBehavior::amplitude)
      .Field("frequency", &SineBehavior::frequency)
      .Field("amplitudeX", &SineBehavior::amplitudeX)
      .Field("amplitudeY", &SineBehavior::amplitudeY);
}

// The scale is saved before Scale_Once sets it to zero, as GrowOnce multiplies the saved one. The
// sprite is looked up for Opacity alone, so changing to that kind later finds no sprite and has no
// effect.
void SineBehavior::OnFirstFrame() {
  engine::Transform& t = GetTransform();
  _startPos = t.LocalPosition();
  _startScale = t.LocalScale();
  if (sineType == Kind::Scale_Once) t.SetLocalScale({0, 0, 0});
  if (sineType == Kind::Opacity) _spriteRenderer = GetComponent<engine::Sprite>();
}

void SineBehavior::OnFixedStep() {
  if (_finished) return;
  engine::Transform& t = GetTransform();
  // One-shots make progress, never undo it: a negative rate stands still.
  const float step = std::max(frequency * engine::Time::FixedDelta(), 0.0f);
  const float time = static_cast<float>(engine::Time::FixedTime());
  const float wave = std::sin(time * frequency);
  const float s = amplitude * wave;
  switch (sineType) {
    case Kind::PositionX: t.SetLocalPosition({_startPos.x + s, _startPos.y, _startPos.z}); break;
    case Kind::PositionY: t.SetLocalPosition({_startPos.x, _startPos.y + s, _startPos.z}); break;
    case Kind::PositionY_UpOnly:
      // Maps the sine from -1..1 to 0..1, so amplitude 2 moves between 0 and 2 above the start,
      // and a wave of 0 gives 1.
      t.SetLocalPosition({_startPos.x, _startPos.y + (wave + 1) * 0.5f * amplitude, _startPos.z});
      break;
    case Kind::Rotation: t.SetLocalEuler({0, 0, s}); break;
    case Kind::Scale: t.SetLocalScale({_startScale.x + s, _startScale.y + s, _startScale.z}); break;
    // The alpha swings around 0.5: amplitude 0.5 just covers 0 to 1, and a larger one rests at
    // both ends.
    case Kind::Opacity:
      if (_spriteRenderer)
        _spriteRenderer->color = _spriteRenderer->color.WithAlpha(std::clamp(s + 0.5f, 0.0f, 1.0f));
      break;
    case Kind::MoveX_Once: MoveOnce({1, 0, 0}, amplitude, step); break;
    case Kind::MoveY_Once: MoveOnce({0, 1, 0}, amplitude, step); break;
    case Kind::MoveXY_Once: MoveXYOnce(step); break;
    case Kind::Scale_Once: GrowOnce(step); break;
  }
}

// The sign of target gives the direction and its size the distance: -3 moves 3 units backwards. A
// target of 0 finishes in the first step.
void SineBehavior::MoveOnce(Vec3 axis, float target, float step) {
  engine::Transform& t = GetTransform();
  const float goal = std::abs(target);
  const float remaining = goal - _movedDistance;
  if (remaining > 0) {
    const float d = std::min(step, remaining);
    t.SetLocalPosition(t.LocalPosition() + axis * (target >= 0 ? d : -d));
    _movedDistance += d;
    if (_movedDistance < goal) return;
  }
  // Ends on the exact target, dropping the rounding of the many small additions.
  t.SetLocalPosition(_startPos + axis * target);
  _finished = true;
}

// Steps along the straight line to the target, so frequency is the speed along it: for (3, 4) the
// length is 5 and a step of 0.5 moves (0.3, 0.4).
void SineBehavior::MoveXYOnce(float step) {
  engine::Transform& t = GetTransform();
  const float tx = amplitudeX, ty = amplitudeY;
  const float length = std::sqrt(tx * tx + ty * ty);
  // A target this close would mean dividing by almost zero, so it counts as reached without a
  // move.
  if (length <= 0.0001f) {
    _finished = true;
    return;
  }
  const float remaining = length - _movedDistance;
  if (remaining > 0) {
    const float d = std::min(step, remaining);
    t.SetLocalPosition(t.LocalPosition() + Vec3{tx / length * d, ty / length * d, 0});
    _movedDistance += d;
    if (_movedDistance < length) return;
  }
  t.SetLocalPosition({_startPos.x + tx, _startPos.y + ty, _startPos.z});
  _finished = true;
}

// The scale factor equals the distance covered: with amplitude 2 and 0.5 covered, u is 0.25 and
// the factor 0.5. Amplitude 0 skips the division and ends at scale zero.
void SineBehavior::GrowOnce(float step) {
  engine::Transform& t = GetTransform();
  const float goal = std::abs(amplitude);
  const float remaining = goal - _movedDistance;
  if (remaining > 0) {
    _movedDistance += std::min(step, remaining);
    const float u = std::clamp(_movedDistance / goal, 0.0f, 1.0f);
    t.SetLocalScale(_startScale * (goal * u));
    if (_movedDistance < goal) return;
  }
  t.SetLocalScale(_startScale * goal);
  _finished = true;
}
