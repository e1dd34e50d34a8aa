/*
 * Switches objects around an animation and settles a lamp's visibility from the save. Two flags
 * make the events alternate: a second start in a row does nothing, and neither does a second
 * finish. Both flags begin false, so a finish that comes without a start still acts.
 */
#include "game/items/animation_objects_toggle.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/core/save_service.h"
#include "game/items/lamp_quiz_trigger.h"
#include "game/items/world_item_drop_target.h"

NMT_REGISTER_COMPONENT(AnimationObjectsToggle);

namespace {
void SwitchAll(const std::vector<engine::Handle<engine::Entity>>& list, bool active) {
  // Works on a copy, so a change to the list while objects are being switched cannot upset the
  // loop; empty handles are skipped.
  const auto entries = list;
  for (const auto& e : entries)
    if (e) e->SetActive(active);
}
}  // namespace

void AnimationObjectsToggle::DescribeFields(engine::FieldList<AnimationObjectsToggle>& f) {
  f.Field("animatedObject", &AnimationObjectsToggle::animatedObject)
      .Field("disableOnAnimationStart", &AnimationObjectsToggle::disableOnAnimationStart)
      .Field("enableAfterAnimation", &AnimationObjectsToggle::enableAfterAnimation)
      .Field("disableAfterAnimation", &AnimationObjectsToggle::disableAfterAnimation)
      .Field("lampTrigger", &AnimationObjectsToggle::lampTrigger)
      .Field("lampObject", &AnimationObjectsToggle::lampObject)
      .Field("saveTarget", &AnimationObjectsToggle::saveTarget);
}

void AnimationObjectsToggle::DescribeMethods(engine::MethodList<AnimationObjectsToggle>& m) {
  m.Method("OnAnimationStarted", &AnimationObjectsToggle::OnAnimationStarted)
      .Method("OnAnimationFinished", &AnimationObjectsToggle::OnAnimationFinished);
}

void AnimationObjectsToggle::OnAnimationStarted() {
  if (_started) return;
  _started = true;
  _finished = false;
  SwitchAll(disableOnAnimationStart, false);
}

void AnimationObjectsToggle::OnAnimationFinished() {
  if (_finished) return;
  _started = false;
  _finished = true;
  SwitchAll(enableAfterAnimation, true);
  SwitchAll(disableAfterAnimation, false);
  // Comes after both lists, so the lamp's own rule wins if a list names it too. It is hidden only
  // when the service, a number and a paid reward are all there.
  if (lampObject && lampTrigger) {
    bool show = true;
    SaveService* save = SaveService::Instance();
    if (auto number = lampTrigger->LampNumber(false); save && number)
      show = !save->IsLampRewarded(engine::Runtime::Get().ActiveSceneName(), *number);
    if (lampObject) lampObject->SetActive(show);
  }
  // Last, so the save is asked for after every switch above.
  if (saveTarget) saveTarget->SaveObjectAfterTreeFinalState();
}
