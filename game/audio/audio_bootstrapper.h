#pragma once
// Makes the audio system from its template before the first scene, unless one exists.
class AudioBootstrapper {
 public:
  AudioBootstrapper() = delete;
  static void EnsureAudioSystem();

  static constexpr const char* TemplatePath = "_Bootstrap/AudioSystem";
};
