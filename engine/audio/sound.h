#pragma once
// A decoded sound: 16-bit samples, mono or stereo, loaded by path like any asset
// (Assets::Load<Sound>("Sounds/ui_click") finds .wav, .ogg or .flac).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"

namespace engine {

class Sound {
 public:
  // A clip made in code (tests, generated tones). `samples` are interleaved by channel.
  Sound(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

  const std::string& Name() const { return _name; }
  int SampleRate() const { return _sampleRate; }
  int Channels() const { return _channels; }
  std::int64_t Frames() const;
  double LengthSeconds() const;
  const std::vector<std::int16_t>& Samples() const { return _samples; }

  static std::vector<std::string> AssetExtensions();
  static std::shared_ptr<Sound> LoadAsset(const AssetFile& file, std::string* error);
  // Decodes a whole file held in memory; nullptr and a reason when it is not a sound.
  static std::shared_ptr<Sound> Decode(const std::string& name, const std::string& bytes,
                                       std::string* error);

 private:
  std::string _name;
  int _sampleRate = 0;
  int _channels = 0;
  std::vector<std::int16_t> _samples;
};

}  // namespace engine
