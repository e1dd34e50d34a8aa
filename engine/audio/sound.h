#pragma once
// A sound clip: 16-bit samples, mono or stereo, loaded by path like any asset
// (Assets::Load<Sound>("Sounds/ui_click") finds .wav, .ogg or .flac). Short clips are decoded
// whole when they load; long ones (music, ambience) keep their file and are decoded while they
// play, a block at a time (SoundStream), so loading them costs no decoding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"

namespace engine {

class Sound {
 public:
  // Clips longer than this many seconds stream when they load as assets.
  static constexpr double kStreamLongerThan = 5.0;

  // A clip made in code (tests, generated tones). `samples` are interleaved by channel.
  Sound(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

  const std::string& Name() const { return _name; }
  int SampleRate() const { return _sampleRate; }
  int Channels() const { return _channels; }
  std::int64_t Frames() const { return _frames; }
  double LengthSeconds() const;
  // Whether the clip is decoded while it plays; then Samples() is empty.
  bool Streams() const { return _encoded != nullptr; }
  const std::vector<std::int16_t>& Samples() const { return _samples; }

  static std::vector<std::string> AssetExtensions();
  static std::shared_ptr<Sound> LoadAsset(const AssetFile& file, std::string* error);
  // The same, keeping the file's bytes (a streamed clip holds them) rather than a copy.
  static std::shared_ptr<Sound> LoadAsset(AssetFile&& file, std::string* error);
  // Decodes a whole file held in memory; nullptr and a reason when it is not a sound.
  static std::shared_ptr<Sound> Decode(const std::string& name, const std::string& bytes,
                                       std::string* error);
  // Reads only the file's header and keeps the bytes to decode while playing.
  static std::shared_ptr<Sound> OpenStreamed(const std::string& name, std::string bytes,
                                             std::string* error);

 private:
  friend class SoundStream;
  Sound() = default;
  enum class Mode { Whole, Streamed, ByLength };
  static std::shared_ptr<Sound> Load(const std::string& name, std::string bytes, Mode mode,
                                     std::string* error);

  std::string _name;
  int _sampleRate = 0;
  int _channels = 0;  // as played: files of more channels are mixed down to mono
  std::int64_t _frames = 0;
  std::vector<std::int16_t> _samples;
  std::shared_ptr<const std::string> _encoded;  // the file of a streamed clip
};

// Decodes a clip block by block, from its start, each stream with its own position (several
// voices may play one clip). Reads a streamed clip's file, or copies a whole clip's samples.
class SoundStream {
 public:
  // A looping stream starts again at the clip's start when it reaches the end.
  SoundStream(std::shared_ptr<const Sound> clip, bool loop);
  ~SoundStream();
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  const Sound& Clip() const { return *_clip; }
  // Fills `out` with up to `frames` frames (interleaved, the clip's channels) and returns how
  // many it wrote: fewer only at the end of a clip that does not loop, then 0. A file that
  // turns out damaged ends there.
  std::size_t Read(std::int16_t* out, std::size_t frames);

 private:
  friend class Sound;
  class Decoder;
  std::size_t ReadOnce(std::int16_t* out, std::size_t frames);
  bool Rewind();

  std::shared_ptr<const Sound> _clip;
  bool _loop;
  std::unique_ptr<Decoder> _decoder;  // streamed clips
  std::size_t _position = 0;          // whole clips: the next frame
  bool _ended = false;
};

}  // namespace engine
