#pragma once
// The voices of every source and the backend that plays them (inside engine/audio only).
#include <cstdint>
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sound.h"

namespace engine {
class Speaker;
}

namespace engine::audio_detail {

// Voice ids are never reused, so an id kept after its voice ended (or after a restart of the
// sound system) is simply not playing.
std::uint64_t StartVoice(Speaker& source, std::shared_ptr<const Sound> clip,
                         float volumeScale, bool oneShot);
void StopVoice(std::uint64_t voice);
bool IsVoicePlaying(std::uint64_t voice);

// Tests: plays through `backend` from now on, as Start does with the device's.
void UseBackend(std::unique_ptr<AudioBackend> backend);

}  // namespace engine::audio_detail
