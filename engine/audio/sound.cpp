#include "engine/audio/sound.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// libsndfile reads the file straight from the bytes the asset loader already holds.
struct MemoryFile {
  const std::string* bytes = nullptr;
  sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size());
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t size = static_cast<sf_count_t>(f->bytes->size());
  sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->position : size;
  f->position = std::clamp<sf_count_t>(base + offset, 0, size);
  return f->position;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t size = static_cast<sf_count_t>(f->bytes->size());
  sf_count_t n = std::clamp<sf_count_t>(size - f->position, 0, count);
  std::memcpy(out, f->bytes->data() + f->position, static_cast<std::size_t>(n));
  f->position += n;
  return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemoryTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

}  // namespace

Sound::Sound(std::string name, int sampleRate, int channels,
             std::vector<std::int16_t> samples)
    : _name(std::move(name)),
      _sampleRate(sampleRate),
      _channels(channels),
      _samples(std::move(samples)) {}

std::int64_t Sound::Frames() const {
  return _channels > 0 ? static_cast<std::int64_t>(_samples.size()) / _channels : 0;
}

double Sound::LengthSeconds() const {
  return _sampleRate > 0 ? static_cast<double>(Frames()) / _sampleRate : 0.0;
}

std::vector<std::string> Sound::AssetExtensions() { return {".wav", ".ogg", ".flac"}; }

std::shared_ptr<Sound> Sound::LoadAsset(const AssetFile& file, std::string* error) {
  return Decode(file.path, file.bytes, error);
}

std::shared_ptr<Sound> Sound::Decode(const std::string& name, const std::string& bytes,
                                     std::string* error) {
  auto fail = [&](std::string reason) -> std::shared_ptr<Sound> {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  MemoryFile memory{&bytes, 0};
  SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
  SF_INFO info{};
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &memory);
  if (!sf) return fail(std::string("not a readable sound: ") + sf_strerror(nullptr));
  struct Closer {
    SNDFILE* f;
    ~Closer() { sf_close(f); }
  } closer{sf};

  if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0)
    return fail("sound has no channels or no sample rate");
  // Decoders of compressed formats may report an unknown length; read in blocks until the end.
  const int channels = info.channels;
  std::vector<std::int16_t> interleaved;
  if (info.frames > 0 && info.frames < (sf_count_t{1} << 31))
    interleaved.reserve(static_cast<std::size_t>(info.frames * channels));
  std::vector<std::int16_t> block(static_cast<std::size_t>(4096 * channels));
  for (;;) {
    sf_count_t got = sf_readf_short(sf, block.data(), 4096);
    if (got <= 0) break;
    interleaved.insert(interleaved.end(), block.begin(), block.begin() + got * channels);
  }
  if (sf_error(sf) != SF_ERR_NO_ERROR)
    return fail(std::string("sound is damaged: ") + sf_strerror(sf));

  if (channels <= 2)
    return std::make_shared<Sound>(name, info.samplerate, channels, std::move(interleaved));

  // Playback takes mono or stereo; anything wider is mixed down to one channel.
  std::vector<std::int16_t> mono(interleaved.size() / static_cast<std::size_t>(channels));
  for (std::size_t frame = 0; frame < mono.size(); ++frame) {
    long sum = 0;
    for (int c = 0; c < channels; ++c) sum += interleaved[frame * channels + c];
    mono[frame] = static_cast<std::int16_t>(sum / channels);
  }
  return std::make_shared<Sound>(name, info.samplerate, 1, std::move(mono));
}

}  // namespace engine
