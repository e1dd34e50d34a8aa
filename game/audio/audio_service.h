#pragma once
// The audio service: one object for the whole run (made at start-up from the template
// "_Bootstrap/AudioSystem"), with four sources routed to the mixer's groups. Every sound of the
// game is asked for here by id and bus; one-shots are muted while a suppression scope is open;
// the sound switch lives in the preference "SoundEnabled". Requests never report anything.
#include <memory>
#include <string_view>

#include "engine/audio/sound.h"
#include "engine/audio/mixer.h"
#include "engine/audio/speaker.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "game/audio/audio_bus.h"
#include "game/audio/sound_library.h"

class AudioService : public engine::Component {
 public:
  // Closes one suppression scope when released or dropped. Move-only, so a scope is closed
  // once however the token is passed around.
  class ScopeToken {
   public:
    ScopeToken() = default;
    ScopeToken(ScopeToken&& other) noexcept : _svc(std::move(other._svc)) { other._svc.Reset(); }
    ScopeToken& operator=(ScopeToken&& other) noexcept;
    ScopeToken(const ScopeToken&) = delete;
    ScopeToken& operator=(const ScopeToken&) = delete;
    ~ScopeToken() { Dispose(); }
    void Dispose();

   private:
    // Only the service makes tokens, each for a scope it has just opened.
    friend class AudioService;
    explicit ScopeToken(AudioService* svc) : _svc(svc) {}

    engine::Handle<AudioService> _svc;
  };

  static AudioService* Instance() { return _instance.Get(); }

  // Mixer
  engine::Handle<engine::Mixer> mixer;
  // Mixer Groups
  engine::Handle<engine::MixerGroup> musicGroup;
  engine::Handle<engine::MixerGroup> ambientGroup;
  engine::Handle<engine::MixerGroup> sfxGroup;
  engine::Handle<engine::MixerGroup> uiGroup;
  // Sources
  engine::Handle<engine::Speaker> musicSource;
  engine::Handle<engine::Speaker> ambientSource;
  engine::Handle<engine::Speaker> sfxSource;
  engine::Handle<engine::Speaker> uiSource;
  // Global Gates: глушить одноразові звуки (SFX/UI) під час restore/scene load
  bool SuppressOneShots = false;
  // Config
  std::shared_ptr<const AudioConfig> config;

  static constexpr std::string_view SoundEnabledKey = "SoundEnabled";

  void PlayById(AudioBus bus, std::string_view soundId, bool ignoreSuppress = false);
  void PlayLoopById(AudioBus bus, std::string_view soundId);
  void StopLoop(AudioBus bus);
  // StopLoop, but only while the bus's loop plays one of the clips of `soundId`'s entry, so
  // that a component stops its own loop and not one that replaced it.
  void StopLoopIfPlaying(AudioBus bus, std::string_view soundId);
  void PlayOneShot(AudioBus bus, std::shared_ptr<const engine::Sound> clip, float volume,
                   float pitch, bool ignoreSuppress);
  void PlayLoop(AudioBus bus, std::shared_ptr<const engine::Sound> clip, float volume,
                float pitch);

  [[nodiscard]] ScopeToken SuppressOneShotsScope();

  bool IsSoundEnabled() const;
  void SetSoundEnabled(bool enabled);
  void ToggleSoundEnabled();
  void ApplySavedSoundState();

  void SetMixerVolumeDb(std::string_view exposedParam, float db);
  void SetMixerVolumeNormalized(std::string_view exposedParam, float value01);
  // The decibels a 0..1 volume control stands for.
  static float NormalizedToDb(float value01);

  static void DescribeFields(engine::FieldList<AudioService>& f);
  static void DescribeMethods(engine::MethodList<AudioService>& m);

 protected:
  void OnCreate() override;

 private:
  engine::Speaker* GetOneShotSource(AudioBus bus) const;
  engine::Speaker* GetLoopSource(AudioBus bus) const;
  void ReleaseSuppress();
  void ApplyMixerGroups();

  static inline engine::Handle<AudioService> _instance;
  int _suppressDepth = 0;
};
