/*
 * Looks up a requested sound by id, picks a clip and a pitch, and starts it on the source of the
 * requested bus. The ById calls do the lookup and pass the result to PlayOneShot or PlayLoop; a
 * request that lacks a config, entry, clip or source ends without a message. One-shots must also
 * get past a mute flag backed by a count of open scopes, which loops ignore. The sound switch is
 * separate: it stores a preference and sets the listener volume.
 */
#include "game/audio/audio_service.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_field.h"
#include "engine/audio/audio.h"
#include "engine/platform/preferences.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"

NMT_REGISTER_COMPONENT(AudioService);

namespace {

// std::clamp would hand NaN back unchanged, as both of its comparisons are false, so NaN is turned
// into silence first.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void AudioService::DescribeFields(engine::FieldList<AudioService>& f) {
  f.Field("mixer", &AudioService::mixer)
      .Field("musicGroup", &AudioService::musicGroup)
      .Field("ambientGroup", &AudioService::ambientGroup)
      .Field("sfxGroup", &AudioService::sfxGroup)
      .Field("uiGroup", &AudioService::uiGroup)
      .Field("musicSource", &AudioService::musicSource)
      .Field("ambientSource", &AudioService::ambientSource)
      .Field("sfxSource", &AudioService::sfxSource)
      .Field("uiSource", &AudioService::uiSource)
      .Field("SuppressOneShots", &AudioService::SuppressOneShots)
      .Field("config", &AudioService::config);
}

void AudioService::DescribeMethods(engine::MethodList<AudioService>& m) {
  m.Method("ToggleSoundEnabled", &AudioService::ToggleSoundEnabled)
      .Method("ApplySavedSoundState", &AudioService::ApplySavedSoundState);
}

// ---- lifetime ----

void AudioService::OnCreate() {
  // A second service removes its whole entity and returns before it touches the instance, the
  // routing or the listener volume.
  if (AudioService* other = Instance(); other && other != this) {
    engine::Destroy(&GetEntity());
    return;
  }
  _instance = this;
  engine::Runtime::Get().KeepAcrossLoads(&GetEntity());
  ApplyMixerGroups();
  ApplySavedSoundState();
}

void AudioService::ApplyMixerGroups() {
  auto route = [](engine::Handle<engine::Speaker>& source,
                  const engine::Handle<engine::MixerGroup>& group) {
    if (source && group) source->group = group;
  };
  route(musicSource, musicGroup);
  route(ambientSource, ambientGroup);
  route(sfxSource, sfxGroup);
  route(uiSource, uiGroup);
}

// ---- sources ----

engine::Speaker* AudioService::GetOneShotSource(AudioBus bus) const {
  // One-shots on Music and Ambient use the SFX source as well, which keeps them off the loop
  // sources.
  return bus == AudioBus::UI ? uiSource.Get() : sfxSource.Get();
}

engine::Speaker* AudioService::GetLoopSource(AudioBus bus) const {
  switch (bus) {
    case AudioBus::Music:
      return musicSource.Get();
    case AudioBus::Ambient:
      return ambientSource.Get();
    // SFX and UI have no loop source, so PlayLoop and StopLoop do nothing on them.
    default:
      return nullptr;
  }
}

// ---- playing ----

void AudioService::PlayById(AudioBus bus, std::string_view soundId, bool ignoreSuppress) {
  if (!config || !config->library) return;
  const SoundLibrary& library = *config->library;
  SoundLibrary::SoundDef entry;
  if (!library.TryGet(soundId, entry)) return;
  // The cooldown starts here, even when nothing ends up being heard.
  if (!library.CanPlay(soundId)) return;
  auto clip = SoundLibrary::PickClip(&entry);
  if (!clip) return;
  float pitch = SoundLibrary::PickPitch(entry);
  PlayOneShot(bus, std::move(clip), entry.volume, pitch, ignoreSuppress);
}

void AudioService::PlayOneShot(AudioBus bus, std::shared_ptr<const engine::Sound> clip,
                               float volume, float pitch, bool ignoreSuppress) {
  if (!clip) return;
  if (SuppressOneShots && !ignoreSuppress) return;
  engine::Speaker* source = GetOneShotSource(bus);
  if (!source) return;
  // A one-shot keeps the pitch it starts with, so putting the source's pitch back afterwards
  // leaves the new voice at its own pitch.
  float previous = source->pitch;
  source->pitch = pitch;
  source->PlayOnce(std::move(clip), Clamp01(volume));
  source->pitch = previous;
}

void AudioService::PlayLoopById(AudioBus bus, std::string_view soundId) {
  if (!config || !config->library) return;
  SoundLibrary::SoundDef entry;
  if (!config->library->TryGet(soundId, entry)) return;
  auto clip = SoundLibrary::PickClip(&entry);
  if (!clip) return;
  float pitch = SoundLibrary::PickPitch(entry);
  PlayLoop(bus, std::move(clip), entry.volume, pitch);
}

void AudioService::PlayLoop(AudioBus bus, std::shared_ptr<const engine::Sound> clip,
                            float volume, float pitch) {
  if (!clip) return;
  engine::Speaker* source = GetLoopSource(bus);
  if (!source) return;
  // A clip that is already playing goes on with its present volume and pitch; if the source has
  // stopped, it starts again. An entry with several clips may draw a different one and so replace
  // the loop.
  if (source->clip == clip && source->IsPlaying()) return;
  source->clip = std::move(clip);
  source->loop = true;
  source->volume = Clamp01(volume);
  source->pitch = pitch;
  source->Play();
}

void AudioService::StopLoop(AudioBus bus) {
  engine::Speaker* source = GetLoopSource(bus);
  if (!source) return;
  source->Stop();
  // Cleared so that a later StopLoopIfPlaying finds nothing to match.
  source->clip = nullptr;
}

void AudioService::StopLoopIfPlaying(AudioBus bus, std::string_view soundId) {
  engine::Speaker* source = GetLoopSource(bus);
  if (!source || !source->clip || !config || !config->library) return;
  SoundLibrary::SoundDef entry;
  if (!config->library->TryGet(soundId, entry)) return;
  // Clips are compared, not ids, because the source does not know which id it was started with.
  // Any clip of the entry counts, whichever was drawn.
  if (std::find(entry.clips.begin(), entry.clips.end(), source->clip) == entry.clips.end()) return;
  StopLoop(bus);
}

// ---- suppression ----

AudioService::ScopeToken AudioService::SuppressOneShotsScope() {
  SuppressOneShots = true;
  // Counting lets scopes overlap: with two open, closing one leaves 1 and the flag stays set.
  ++_suppressDepth;
  return ScopeToken(this);
}

void AudioService::ReleaseSuppress() {
  _suppressDepth = std::max(0, _suppressDepth - 1);
  // The last scope to close clears the flag even if it was set by hand before the scope was
  // opened.
  if (_suppressDepth == 0) SuppressOneShots = false;
}

void AudioService::ScopeToken::Dispose() {
  if (AudioService* svc = _svc.Get()) svc->ReleaseSuppress();
  // After this a second Dispose, or the destructor, finds no service, so one scope is not counted
  // down twice.
  _svc.Reset();
}

AudioService::ScopeToken& AudioService::ScopeToken::operator=(ScopeToken&& other) noexcept {
  if (this != &other) {
    // The scope held so far is closed before the new one is taken over; without the check above,
    // self-assignment would close the token's own scope.
    Dispose();
    _svc = std::move(other._svc);
    other._svc.Reset();
  }
  return *this;
}

// ---- sound switch ----

bool AudioService::IsSoundEnabled() const {
  // A missing preference means on, while a stored value other than 1, such as 2 or -1, means off.
  return engine::Preferences::GetInt(SoundEnabledKey, 1) == 1;
}

void AudioService::SetSoundEnabled(bool enabled) {
  engine::Preferences::SetInt(SoundEnabledKey, enabled ? 1 : 0);
  engine::Preferences::Flush();
  engine::Audio::SetListenerVolume(enabled ? 1.0f : 0.0f);
}

void AudioService::ToggleSoundEnabled() { SetSoundEnabled(!IsSoundEnabled()); }

void AudioService::ApplySavedSoundState() {
  engine::Audio::SetListenerVolume(IsSoundEnabled() ? 1.0f : 0.0f);
}

// ---- mixer ----

float AudioService::NormalizedToDb(float value01) {
  if (std::isnan(value01) || value01 <= 0.0001f) return -80.0f;
  if (value01 > 1.0f) return 0.0f;
  // Linear in decibels: 0.5 gives 20 - 40 = -20, 0.75 gives -10, and 1 gives 0.
  return 40.0f * value01 - 40.0f;
}

void AudioService::SetMixerVolumeDb(std::string_view exposedParam, float db) {
  if (!mixer) return;
  mixer->SetFloat(exposedParam, db);
}

void AudioService::SetMixerVolumeNormalized(std::string_view exposedParam, float value01) {
  if (!mixer) return;
  mixer->SetFloat(exposedParam, NormalizedToDb(value01));
}
