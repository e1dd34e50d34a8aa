/*
 * Compares the state's normalized time with the loops counted since entry: with a target of 3, the
 * trigger is first set when that time has reached 3.
 */
#include "game/world/animation_loop_counter.h"

#include "engine/anim/animation_player.h"

NMT_REGISTER_STATE_BEHAVIOUR(AnimationLoopCounter);

void AnimationLoopCounter::DescribeFields(engine::FieldList<AnimationLoopCounter>& f) {
  f.Field("targetLoops", &AnimationLoopCounter::targetLoops);
}

void AnimationLoopCounter::OnEnter(engine::AnimationPlayer&, const engine::StateInfo&, int) {
  // Entering the state again demands the full number of loops anew.
  _currentLoop = 0;
}

void AnimationLoopCounter::OnUpdate(engine::AnimationPlayer& animator, const engine::StateInfo& state,
                                    int) {
  // One loop per update at most, however far the time jumped.
  if (state.normalizedTime < static_cast<float>(_currentLoop + 1)) return;
  ++_currentLoop;
  if (_currentLoop >= targetLoops) animator.SetTrigger("Finish");
}
