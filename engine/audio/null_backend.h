#pragma once
// A backend without a device: voices advance with real time as if heard, and every start is
// recorded, so that tests and headless runs can read what would have sounded.
#include <map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine::audio_detail {

class NullBackend : public AudioBackend {
 public:
  bool IsDevice() const override { return false; }
  std::uint32_t Start(const VoiceStart& voice) override;
  void SetGain(std::uint32_t voice, float gain) override;
  void SetPitch(std::uint32_t voice, float pitch) override;
  void Stop(std::uint32_t voice) override;
  bool IsPlaying(std::uint32_t voice) const override;
  void SetListenerGain(float) override {}
  bool Update(float realSeconds) override;

  const std::vector<PlayedSound>& Played() const { return _played; }
  void ClearPlayed() { _played.clear(); }
  std::vector<PlayedSound> Sounding() const;

 private:
  struct Voice {
    PlayedSound info;
    double length = 0;    // seconds of the clip
    double position = 0;  // seconds into the clip
  };
  std::map<std::uint32_t, Voice> _voices;
  std::vector<PlayedSound> _played;
  std::uint32_t _next = 0;
};

}  // namespace engine::audio_detail
