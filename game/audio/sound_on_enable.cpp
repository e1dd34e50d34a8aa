/*
 * Plays a sound id when the component is enabled, along one of two paths: a loop goes to the
 * service at once, a one-shot through a routine that waits a frame. Disabling ends the loop only.
 */
#include "game/audio/sound_on_enable.h"

#include "engine/platform/unicode.h"
#include "engine/scene/registry.h"
#include "game/audio/audio_service.h"

NMT_REGISTER_COMPONENT(SoundOnEnable);

void SoundOnEnable::DescribeFields(engine::FieldList<SoundOnEnable>& f) {
  f.Field("soundId", &SoundOnEnable::soundId)
      .Field("bus", &SoundOnEnable::bus)
      .Field("playOnEnable", &SoundOnEnable::playOnEnable)
      .Field("ignoreSuppress", &SoundOnEnable::ignoreSuppress)
      .Field("loop", &SoundOnEnable::loop)
      .Field("stopOnDisable", &SoundOnEnable::stopOnDisable);
}

void SoundOnEnable::OnEnable() {
  if (!playOnEnable || !AudioService::Instance() || engine::unicode::IsBlank(soundId)) return;
  if (loop) {
    AudioService::Instance()->PlayLoopById(bus, soundId);
  } else {
    StartRoutine(PlayNextFrame());
  }
}

// The service and the id are checked again after the wait, since either may have changed during
// that frame.
engine::Routine SoundOnEnable::PlayNextFrame() {
  co_await engine::NextFrame();
  if (AudioService* service = AudioService::Instance();
      service && !engine::unicode::IsBlank(soundId))
    service->PlayById(bus, soundId, ignoreSuppress);
}

void SoundOnEnable::OnDisable() {
  // The stop flag has no effect on one-shots: without `loop` this returns early.
  if (!stopOnDisable || !loop) return;
  // Only our own loop: music that another component started on the bus since goes on.
  if (AudioService* service = AudioService::Instance())
    service->StopLoopIfPlaying(bus, soundId);
}
