#pragma once
// Receives the events at the start and the end of an animation (clip events on its object):
// switches object lists at each, brings a lamp back unless its reward was paid, and has a
// drop target save the final state of its after-object. The two events alternate: each acts
// once and then waits for the other.
#include <vector>

#include "engine/anim/animation_player.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"

class LampQuizTrigger;
class WorldItemDropTarget;

class AnimationObjectsToggle : public engine::Component {
 public:
  engine::Handle<engine::AnimationPlayer> animatedObject;  // "Animated object"
  std::vector<engine::Handle<engine::Entity>> disableOnAnimationStart;
  std::vector<engine::Handle<engine::Entity>> enableAfterAnimation;  // EXCEPT the lamp
  std::vector<engine::Handle<engine::Entity>> disableAfterAnimation;
  // Lamp protection: "Посилання на LampQuizTrigger лампочки"
  engine::Handle<LampQuizTrigger> lampTrigger;
  engine::Handle<engine::Entity> lampObject;
  engine::Handle<WorldItemDropTarget> saveTarget;  // "Save final children state"
  static void DescribeFields(engine::FieldList<AnimationObjectsToggle>& f);
  static void DescribeMethods(engine::MethodList<AnimationObjectsToggle>& m);

  void OnAnimationStarted();
  void OnAnimationFinished();

 private:
  bool _started = false;
  bool _finished = false;
};
