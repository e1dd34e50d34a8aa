#pragma once
// Procedural motion in fixed steps: a sine on position, rotation, scale or opacity that runs
// on the global fixed-step clock (so equal frequencies move in phase), or a one-shot move or
// grow-in that stops at its target and stays finished.
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/named_enum.h"
#include "engine/world/sprite.h"

class SineBehavior : public engine::Component {
 public:
  enum class SineType {
    PositionX = 0,
    PositionY = 1,
    PositionY_UpOnly = 2,
    Rotation = 3,
    Scale = 4,
    Opacity = 5,
    MoveX_Once = 6,
    MoveY_Once = 7,
    MoveXY_Once = 8,
    Scale_Once = 9,
  };

  SineType sineType = SineType::PositionY;
  // Main
  float amplitude = 1;  // periodic swing; one-shot distance; one-shot scale factor
  float frequency = 1;  // periodic: radians per second; one-shots: units per second
  // MoveXY_Once
  float amplitudeX = 1;
  float amplitudeY = 0;

  bool Finished() const { return _finished; }

  static void DescribeFields(engine::FieldList<SineBehavior>& f);

 protected:
  void OnFirstFrame() override;
  void OnFixedStep() override;

 private:
  void MoveOnce(engine::Vec3 axis, float target, float step);
  void MoveXYOnce(float step);
  void GrowOnce(float step);

  engine::Vec3 _startPos;
  engine::Vec3 _startScale{1, 1, 1};
  engine::Handle<engine::Sprite> _spriteRenderer;
  float _movedDistance = 0;
  bool _finished = false;
};

namespace engine {
NMT_NAMED_ENUM(SineBehavior::SineType,
               {{SineBehavior::SineType::PositionX, "PositionX"},
                {SineBehavior::SineType::PositionY, "PositionY"},
                {SineBehavior::SineType::PositionY_UpOnly, "PositionY_UpOnly"},
                {SineBehavior::SineType::Rotation, "Rotation"},
                {SineBehavior::SineType::Scale, "Scale"},
                {SineBehavior::SineType::Opacity, "Opacity"},
                {SineBehavior::SineType::MoveX_Once, "MoveX_Once"},
                {SineBehavior::SineType::MoveY_Once, "MoveY_Once"},
                {SineBehavior::SineType::MoveXY_Once, "MoveXY_Once"},
                {SineBehavior::SineType::Scale_Once, "Scale_Once"}});
}  // namespace engine
