#pragma once
// Makes a sound when its object is switched on: a one-shot one frame later (so that objects
// switched on as a scene loads fall inside the muted frames after the load), or a loop at once.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/serial/fields.h"
#include "game/audio/audio_bus.h"

class SoundOnEnable : public engine::Component {
 public:
  // Sound
  std::string soundId;
  AudioBus bus = AudioBus::SFX;
  // Behavior
  bool playOnEnable = true;
  // Якщо true — буде грати навіть під час suppress (для води/ambient)
  bool ignoreSuppress = false;
  // Loop (for water/ambient)
  bool loop = false;
  // Зупиняти loop коли об’єкт вимикається
  bool stopOnDisable = true;

  static void DescribeFields(engine::FieldList<SoundOnEnable>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine PlayNextFrame();
};
