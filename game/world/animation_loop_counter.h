#pragma once
// A state behaviour that counts the loops of its state and, from the target on, sets the
// trigger "Finish" at the end of every loop (an idle that blinks three times, then waves).
#include <cstdint>

#include "engine/anim/state_behaviour.h"
#include "engine/serial/fields.h"

class AnimationLoopCounter : public engine::StateBehaviour {
 public:
  std::int32_t targetLoops = 3;

  void OnEnter(engine::AnimationPlayer& animator, const engine::StateInfo& state, int layer) override;
  void OnUpdate(engine::AnimationPlayer& animator, const engine::StateInfo& state, int layer) override;
  std::int32_t CurrentLoop() const { return _currentLoop; }

  static void DescribeFields(engine::FieldList<AnimationLoopCounter>& f);

 private:
  std::int32_t _currentLoop = 0;
};
