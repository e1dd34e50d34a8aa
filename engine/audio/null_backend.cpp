/*
 * Simulates playback by moving a position through each clip's length, without producing sound.
 * Start writes to two places: a permanent record, which keeps the values a sound began with, and
 * the live voices, which later gain and pitch changes alter and Update removes when they end.
 */
#include "engine/audio/null_backend.h"

#include <algorithm>

namespace engine::audio_detail {

std::unique_ptr<AudioBackend> MakeNullBackend() { return std::make_unique<NullBackend>(); }

std::uint32_t NullBackend::Start(const VoiceStart& voice) {
  if (!voice.clip) return 0;
  _played.push_back(voice.info);
  std::uint32_t id = ++_next;
  _voices[id] = Voice{voice.info, voice.clip->LengthSeconds(), 0.0};
  return id;
}

void NullBackend::SetGain(std::uint32_t voice, float gain) {
  if (auto it = _voices.find(voice); it != _voices.end()) it->second.info.gain = gain;
}

void NullBackend::SetPitch(std::uint32_t voice, float pitch) {
  if (auto it = _voices.find(voice); it != _voices.end()) it->second.info.pitch = pitch;
}

void NullBackend::Stop(std::uint32_t voice) { _voices.erase(voice); }

bool NullBackend::IsPlaying(std::uint32_t voice) const { return _voices.contains(voice); }

bool NullBackend::Update(float realSeconds) {
  for (auto it = _voices.begin(); it != _voices.end();) {
    Voice& v = it->second;
    // Pitch scales the speed: a 2 second clip at pitch 0.5 lasts 4 real seconds. Negative or NaN
    // pitch counts as 0, which holds the position still.
    v.position += static_cast<double>(realSeconds) * std::max(0.0f, v.info.pitch);
    if (!v.info.loop && v.position >= v.length) {
      it = _voices.erase(it);
    } else {
      ++it;
    }
  }
  return true;
}

std::vector<PlayedSound> NullBackend::Sounding() const {
  std::vector<PlayedSound> out;
  // Ids only count up and the map is sorted by them, so the oldest voice comes first.
  for (const auto& [id, v] : _voices) out.push_back(v.info);
  return out;
}

}  // namespace engine::audio_detail
