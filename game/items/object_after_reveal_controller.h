#pragma once
// Plays the reveal of what grows at a lamp's place: the animated version first, then the
// static picture with the lamp and an apple; or only the static picture when the save lists
// the lamp's id as collected.
#include <string>

#include "engine/anim/animation_player.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"

class ObjectAfterRevealController : public engine::Component {
 public:
  std::string lampSaveId;  // "Save check (Lamp already saved?)"
  engine::Handle<engine::Entity> lamp;  // "Scene objects"
  engine::Handle<engine::Entity> apple;
  engine::Handle<engine::Entity> staticImage;
  engine::Handle<engine::Entity> animatedRoot;
  engine::Handle<engine::AnimationPlayer> animator;
  std::int32_t animatorLayer = 0;
  bool logDebug = true;  // "Debug"
  static void DescribeFields(engine::FieldList<ObjectAfterRevealController>& f);
  static void DescribeMethods(engine::MethodList<ObjectAfterRevealController>& m);

  void PlayRevealIfNeeded();
  bool IsRevealing() const { return _isRevealing; }

 protected:
  void OnCreate() override;

 private:
  bool IsLampSaved() const;
  void ApplySavedState();
  engine::Routine Reveal();
  void LogClipToWaitFor();
  bool ClipDone() const;

  bool _isRevealing = false;
};
