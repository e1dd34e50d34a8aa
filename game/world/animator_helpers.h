#pragma once
// Small set-ups of a character's state machine: a random speed, delay and start point so
// that equal characters do not blink in step (AnimatorRandomStart); the walking flag at
// creation (AnimatorStartMode); and one state by mode (SimpleAnimBrain). Each uses the state
// machine of its field, else the one on its own object, and does nothing without one.
#include <string>

#include "engine/anim/animation_player.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/serial/named_enum.h"

class AnimatorRandomStart : public engine::Component {
 public:
  engine::Handle<engine::AnimationPlayer> animator;
  // Speed
  float minSpeed = 0.85f;
  float maxSpeed = 1.25f;
  // Start time offset (sec)
  float minDelay = 0;
  float maxDelay = 1.5f;
  // 0..1 — випадкова позиція всередині кліпа (щоб не всі блимали одночасно)
  bool randomNormalizedTime = true;
  std::string stateName;

  static void DescribeFields(engine::FieldList<AnimatorRandomStart>& f);

 protected:
  void OnFirstFrame() override { StartRoutine(RandomStart()); }

 private:
  engine::Routine RandomStart();
};

class AnimatorStartMode : public engine::Component {
 public:
  engine::Handle<engine::AnimationPlayer> animator;
  bool startWalking = false;

  static void DescribeFields(engine::FieldList<AnimatorStartMode>& f);

 protected:
  void OnCreate() override;
};

class SimpleAnimBrain : public engine::Component {
 public:
  enum class Mode { Idle = 0, Walk = 1, Death = 2 };

  engine::Handle<engine::AnimationPlayer> animator;
  // Animation mode
  Mode mode = Mode::Idle;
  std::string idleState = "Idle Blinking";
  std::string walkState = "Walk Blinking";
  std::string deathState = "death";
  // Options: at the end of the frame, after a reset, is stable when the object was just
  // switched on.
  bool applyAtEndOfFrame = true;

  void SetMode(int newMode) { SetMode(static_cast<Mode>(newMode)); }
  void SetMode(Mode newMode);

  static void DescribeFields(engine::FieldList<SimpleAnimBrain>& f);
  static void DescribeMethods(engine::MethodList<SimpleAnimBrain>& m);

 protected:
  void OnEnable() override;

 private:
  void Apply();
  void PlayMode();
  engine::Routine ApplyAtEndOfFrame();

  engine::RoutineHandle _routine;
};

namespace engine {
NMT_NAMED_ENUM(SimpleAnimBrain::Mode, {{SimpleAnimBrain::Mode::Idle, "Idle"},
                                       {SimpleAnimBrain::Mode::Walk, "Walk"},
                                       {SimpleAnimBrain::Mode::Death, "Death"}});
}  // namespace engine
