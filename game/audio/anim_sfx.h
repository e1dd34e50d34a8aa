#pragma once
// Sounds fired by animation events (an event calling PlaySfx with a sound id), heard only when
// the object can be seen and is near the camera.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/world/drawable.h"

class AnimSfx : public engine::Component {
 public:
  bool respectSceneSuppress = true;
  // Camera filter
  bool onlyIfVisible = true;
  bool alsoCheckDistance = true;
  float maxDistance = 12.0f;  // world units

  void PlaySfx(std::string sfxId);

  static void DescribeFields(engine::FieldList<AnimSfx>& f);
  static void DescribeMethods(engine::MethodList<AnimSfx>& m);

 protected:
  void OnCreate() override;

 private:
  engine::Handle<engine::Drawable> _renderer;
};
