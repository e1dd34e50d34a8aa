/*
 * Three independent components act on a state machine at different moments: a routine begun on the
 * first frame, a flag written at creation, and a state played on enabling or on a change of mode.
 * In SimpleAnimBrain both entry points go through Apply, which drops a pending routine before it
 * plays the state at once or schedules it for the end of the frame.
 */
#include "game/world/animator_helpers.h"

#include "engine/platform/random.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"

NMT_REGISTER_COMPONENT(AnimatorRandomStart);
NMT_REGISTER_COMPONENT(AnimatorStartMode);
NMT_REGISTER_COMPONENT(SimpleAnimBrain);

void AnimatorRandomStart::DescribeFields(engine::FieldList<AnimatorRandomStart>& f) {
  f.Field("animator", &AnimatorRandomStart::animator)
      .Field("minSpeed", &AnimatorRandomStart::minSpeed)
      .Field("maxSpeed", &AnimatorRandomStart::maxSpeed)
      .Field("minDelay", &AnimatorRandomStart::minDelay)
      .Field("maxDelay", &AnimatorRandomStart::maxDelay)
      .Field("randomNormalizedTime", &AnimatorRandomStart::randomNormalizedTime)
      .Field("stateName", &AnimatorRandomStart::stateName);
}

engine::Routine AnimatorRandomStart::RandomStart() {
  if (!animator) animator = GetComponent<engine::AnimationPlayer>();
  if (!animator) co_return;
  // Set before the wait, so the random speed already holds during the delay.
  animator->SetSpeed(engine::Random::UniformFloat(minSpeed, maxSpeed));
  const float delay = engine::Random::UniformFloat(minDelay, maxDelay);
  if (delay > 0) co_await engine::WaitSeconds(delay);
  // Tested again because the state machine may have been destroyed during the wait.
  if (!randomNormalizedTime || !animator) co_return;
  const float p = engine::Random::UniformFloat(0, 1);
  // With no name given, the state that layer 0 is in now is restarted at the random point.
  if (stateName.empty())
    animator->Play(animator->CurrentState(0).shortNameHash, 0, p);
  else
    animator->Play(stateName, 0, p);
  animator->Advance(0);
}

void AnimatorStartMode::DescribeFields(engine::FieldList<AnimatorStartMode>& f) {
  f.Field("animator", &AnimatorStartMode::animator).Field("startWalking", &AnimatorStartMode::startWalking);
}

void AnimatorStartMode::OnCreate() {
  if (!animator) animator = GetComponent<engine::AnimationPlayer>();
  if (animator) animator->SetBool("IsWalking", startWalking);
}

void SimpleAnimBrain::DescribeFields(engine::FieldList<SimpleAnimBrain>& f) {
  f.Field("animator", &SimpleAnimBrain::animator)
      .Field("mode", &SimpleAnimBrain::mode)
      .Field("idleState", &SimpleAnimBrain::idleState)
      .Field("walkState", &SimpleAnimBrain::walkState)
      .Field("deathState", &SimpleAnimBrain::deathState)
      .Field("applyAtEndOfFrame", &SimpleAnimBrain::applyAtEndOfFrame);
}

void SimpleAnimBrain::DescribeMethods(engine::MethodList<SimpleAnimBrain>& m) {
  m.Method("SetMode", static_cast<void (SimpleAnimBrain::*)(int)>(&SimpleAnimBrain::SetMode));
}

void SimpleAnimBrain::OnEnable() {
  if (!animator) animator = GetComponent<engine::AnimationPlayer>();
  Apply();
}

void SimpleAnimBrain::SetMode(Mode newMode) {
  mode = newMode;
  // While the component is off the mode is merely stored, and OnEnable plays it later.
  if (IsActiveAndEnabled()) Apply();
}

void SimpleAnimBrain::Apply() {
  // Two changes within a frame leave one routine pending, and it plays the later mode, because
  // PlayMode reads the field when it runs.
  StopRoutine(_routine);
  if (applyAtEndOfFrame)
    _routine = StartRoutine(ApplyAtEndOfFrame());
  else
    PlayMode();
}

void SimpleAnimBrain::PlayMode() {
  if (!animator) return;
  // A number outside the enum, such as SetMode(7), ends up at the idle state.
  const std::string& state = mode == Mode::Death  ? deathState
                             : mode == Mode::Walk ? walkState
                                                  : idleState;
  animator->Play(state, 0, 0);
}

engine::Routine SimpleAnimBrain::ApplyAtEndOfFrame() {
  co_await engine::EndOfFrame();
  if (animator) {
    animator->ResetToDefault();
    animator->Advance(0);
    PlayMode();
    animator->Advance(0);
  }
  _routine = {};
}
