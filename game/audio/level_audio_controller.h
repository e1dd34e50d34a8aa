#pragma once
// Starts the scene's music and ambience from its profile before the scene's first frame. The
// loops play at their sound entries' volume; a loop already playing the same clip goes on.
#include <memory>

#include "engine/scene/component.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "game/audio/level_audio_profile.h"

class LevelAudioController : public engine::Component {
 public:
  std::shared_ptr<const LevelAudioProfile> profile;

  void Apply();

  static void DescribeFields(engine::FieldList<LevelAudioController>& f);
  static void DescribeMethods(engine::MethodList<LevelAudioController>& m);

 protected:
  void OnFirstFrame() override { Apply(); }
};
