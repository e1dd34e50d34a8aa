#pragma once
// What a backend does for the audio core: start, retune and stop voices. The core owns the
// voices and recomputes their gain every frame; a backend only plays them.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/sound.h"

namespace engine::audio_detail {

struct VoiceStart {
  std::shared_ptr<const Sound> clip;
  PlayedSound info;  // gain and pitch to start with, and the names for the record
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool IsDevice() const = 0;
  // A backend-side id, 0 when the voice could not start.
  virtual std::uint32_t Start(const VoiceStart& voice) = 0;
  virtual void SetGain(std::uint32_t voice, float gain) = 0;
  virtual void SetPitch(std::uint32_t voice, float pitch) = 0;
  virtual void Stop(std::uint32_t voice) = 0;
  virtual bool IsPlaying(std::uint32_t voice) const = 0;
  virtual void SetListenerGain(float gain) = 0;
  // Advances by real seconds; false when the device has stopped working.
  virtual bool Update(float realSeconds) = 0;
};

std::unique_ptr<AudioBackend> MakeNullBackend();
// nullptr and a reason when no device can be opened.
std::unique_ptr<AudioBackend> MakeDeviceBackend(std::string* error);

}  // namespace engine::audio_detail
