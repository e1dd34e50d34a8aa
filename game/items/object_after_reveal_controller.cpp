/*
 * Switches a lamp, an apple, a static picture and an animated object between their states before,
 * during and after a reveal. OnCreate sets the starting state, and PlayRevealIfNeeded, also
 * callable by name through DescribeMethods, starts the Reveal routine. Both ask IsLampSaved first,
 * and a saved lamp skips the animation. _isRevealing is set while the routine lives and turns away
 * a second start.
 */
#include "game/items/object_after_reveal_controller.h"

#include "engine/platform/log.h"
#include "engine/platform/number_text.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/core/save_service.h"

NMT_REGISTER_COMPONENT(ObjectAfterRevealController);

namespace {
// An unassigned or destroyed object is passed over, so a scene may leave fields empty.
void SetActive(const engine::Handle<engine::Entity>& e, bool active) {
  if (e) e->SetActive(active);
}
}  // namespace

void ObjectAfterRevealController::DescribeFields(
    engine::FieldList<ObjectAfterRevealController>& f) {
  f.Field("lampSaveId", &ObjectAfterRevealController::lampSaveId)
      .Field("lamp", &ObjectAfterRevealController::lamp)
      .Field("apple", &ObjectAfterRevealController::apple)
      .Field("staticImage", &ObjectAfterRevealController::staticImage)
      .Field("animatedRoot", &ObjectAfterRevealController::animatedRoot)
      .Field("animator", &ObjectAfterRevealController::animator)
      .Field("animatorLayer", &ObjectAfterRevealController::animatorLayer)
      .Field("logDebug", &ObjectAfterRevealController::logDebug);
}

void ObjectAfterRevealController::DescribeMethods(
    engine::MethodList<ObjectAfterRevealController>& m) {
  m.Method("PlayRevealIfNeeded", &ObjectAfterRevealController::PlayRevealIfNeeded);
}

// With no save service or an empty id the answer is false, so the reveal plays. The id is looked
// up under the active scene's name.
bool ObjectAfterRevealController::IsLampSaved() const {
  SaveService* save = SaveService::Instance();
  return save && !lampSaveId.empty() &&
         save->IsWorldObjectCollected(engine::Runtime::Get().ActiveSceneName(), lampSaveId);
}

void ObjectAfterRevealController::ApplySavedState() {
  SetActive(staticImage, true);
  SetActive(lamp, false);
  SetActive(apple, false);
  SetActive(animatedRoot, false);
  if (logDebug) engine::Log::Info("[Reveal] Saved -> showing ONLY staticImage");
}

void ObjectAfterRevealController::OnCreate() {
  if (IsLampSaved()) {
    ApplySavedState();
    return;
  }
  // The lamp is left as the scene has it; Reveal turns it off if it is still on.
  SetActive(animatedRoot, true);
  SetActive(staticImage, false);
  SetActive(apple, false);
}

void ObjectAfterRevealController::PlayRevealIfNeeded() {
  if (_isRevealing) return;
  // Asked again because the lamp may have been collected since OnCreate.
  if (IsLampSaved()) {
    ApplySavedState();
    return;
  }
  StopAllRoutines();
  StartRoutine(Reveal());
}

engine::Routine ObjectAfterRevealController::Reveal() {
  _isRevealing = true;
  // Cleared however the reveal ends: a reveal stopped half-way must not block the next one.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{_isRevealing};

  if (lamp && lamp->ActiveSelf()) {
    if (logDebug) engine::Log::Info("[Reveal] Lamp was ON before animation -> turning OFF");
    lamp->SetActive(false);
  }
  SetActive(animatedRoot, true);
  SetActive(staticImage, false);
  SetActive(apple, false);
  // Tested at once, in this frame: a state already at its end does not cost a frame.
  if (!animator) {
    if (logDebug) engine::Log::Warning("[Reveal] Animator is NULL -> skipping wait");
  } else {
    LogClipToWaitFor();
    while (!ClipDone()) co_await engine::NextFrame();
  }
  if (logDebug)
    engine::Log::Info(
        "[Reveal] Animation finished -> enabling lamp/apple/static, disabling animatedRoot");
  // There is no wait between these calls, so the picture replaces the animation within one frame.
  SetActive(staticImage, true);
  SetActive(apple, true);
  SetActive(lamp, true);
  SetActive(animatedRoot, false);
}

// Must run before the first ClipDone, even with logging off: without Advance(0) the test could
// read the state being left, which may already be at its end, and the wait would be skipped.
void ObjectAfterRevealController::LogClipToWaitFor() {
  animator->Advance(0);  // the state just entered becomes the current one
  auto clips = animator->PlayingClips(animatorLayer);
  if (!logDebug) return;
  if (!clips.empty() && clips.front().clip) {
    engine::Log::Info("[Reveal] Waiting clip '" + clips.front().clip->Name() +
                      "' length=" + engine::FormatUpTo3(clips.front().clip->Length()) + "s");
  } else {
    engine::Log::Warning("[Reveal] No clip info found -> fallback wait by normalizedTime");
  }
}

// A normalizedTime of 1 is one full pass, so a 2 s clip at 1.5 s gives 0.75 and keeps waiting. A
// blend in progress also waits. An animator destroyed during the wait counts as done, so the loop
// cannot hang.
bool ObjectAfterRevealController::ClipDone() const {
  return !animator || (animator->CurrentState(animatorLayer).normalizedTime >= 1 &&
                       !animator->InTransition(animatorLayer));
}
