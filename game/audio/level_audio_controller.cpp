/*
 * Applies one rule to each of the profile's two loops: an id that isn't blank starts a loop on its
 * bus, and a blank one stops the bus only when its flag asks for that. Apply is also registered as
 * a method, beside its call on the first frame.
 */
#include "game/audio/level_audio_controller.h"

#include "engine/assets/asset_field.h"
#include "engine/platform/unicode.h"
#include "engine/scene/registry.h"
#include "game/audio/audio_service.h"

NMT_REGISTER_COMPONENT(LevelAudioController);

void LevelAudioController::DescribeFields(engine::FieldList<LevelAudioController>& f) {
  f.Field("profile", &LevelAudioController::profile);
}

void LevelAudioController::DescribeMethods(engine::MethodList<LevelAudioController>& m) {
  m.Method("Apply", &LevelAudioController::Apply);
}

void LevelAudioController::Apply() {
  AudioService* service = AudioService::Instance();
  // Without a service or a profile nothing is touched, so loops already playing go on.
  if (!service || !profile) return;
  auto apply = [service](AudioBus bus, const std::string& id, bool stopIfEmpty) {
    if (!engine::unicode::IsBlank(id)) {
      service->PlayLoopById(bus, id);
    } else if (stopIfEmpty) {
      service->StopLoop(bus);
    }
    // Otherwise the previous scene's loop goes on.
  };
  apply(AudioBus::Music, profile->musicId, profile->stopMusicIfEmpty);
  apply(AudioBus::Ambient, profile->ambientId, profile->stopAmbientIfEmpty);
}
