#pragma once
// One level's music and ambience loops, by sound id; a data asset per level scene.
#include <string>

#include "engine/serial/fields.h"

struct LevelAudioProfile {
  // Music (loop)
  std::string musicId;
  float musicVolume = 1.0f;
  // Ambient (loop)
  std::string ambientId;
  float ambientVolume = 1.0f;
  // Behavior
  bool stopMusicIfEmpty = false;
  bool stopAmbientIfEmpty = false;

  static void DescribeFields(engine::FieldList<LevelAudioProfile>& f);
};
