/*
 * Ties the names used in stored profile data to the struct's members; changing a string here cuts
 * existing data off from its field.
 */
#include "game/audio/level_audio_profile.h"

void LevelAudioProfile::DescribeFields(engine::FieldList<LevelAudioProfile>& f) {
  f.Field("musicId", &LevelAudioProfile::musicId)
      .Field("musicVolume", &LevelAudioProfile::musicVolume)
      .Field("ambientId", &LevelAudioProfile::ambientId)
      .Field("ambientVolume", &LevelAudioProfile::ambientVolume)
      .Field("stopMusicIfEmpty", &LevelAudioProfile::stopMusicIfEmpty)
      .Field("stopAmbientIfEmpty", &LevelAudioProfile::stopAmbientIfEmpty);
}
