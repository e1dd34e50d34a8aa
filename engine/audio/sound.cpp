#include "engine/audio/sound.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/platform/log.h"

namespace engine {

namespace {

// libsndfile reads the file from bytes in memory: those the asset loader read, kept by a
// streamed clip for as long as it lives.
struct MemoryFile {
  std::shared_ptr<const std::string> bytes;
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


// Header counts beyond this are not believed (a decoder that cannot tell the length).
constexpr sf_count_t kMostFrames = sf_count_t{1} << 31;

std::uint64_t LittleEndian(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// What a long clip needs at load time, read from an Ogg Vorbis file's page headers and its
// identification header alone. Opening the decoder sets up the codebooks of the whole file,
// which is most of the cost of loading a piece of music; a streamed clip opens it when it
// starts playing instead. Anything unusual (not Vorbis, chained or interleaved streams, a
// torn page) gives nullopt, and the clip loads through the decoder as any other.
struct OggVorbisInfo {
  int channels = 0;
  int sampleRate = 0;
  std::int64_t frames = 0;
};

std::optional<OggVorbisInfo> ReadOggVorbisInfo(const std::string& file) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  const std::size_t size = file.size();
  constexpr std::size_t kPageHeader = 27;
  OggVorbisInfo info;
  std::uint64_t serial = 0;
  std::int64_t lastGranule = -1;
  std::size_t at = 0;
  for (int page = 0; at < size; ++page) {
    if (size - at < kPageHeader || std::memcmp(bytes + at, "OggS", 4) != 0 || bytes[at + 4] != 0)
      return std::nullopt;
    const unsigned char* h = bytes + at;
    const bool first = (h[5] & 0x02) != 0;
    const auto granule = static_cast<std::int64_t>(LittleEndian(h + 6, 8));
    const std::uint64_t pageSerial = LittleEndian(h + 14, 4);
    const std::size_t segments = h[26];
    if (size - at - kPageHeader < segments) return std::nullopt;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += h[kPageHeader + i];
    const std::size_t start = at + kPageHeader + segments;
    if (size - start < body) return std::nullopt;
    if (page == 0) {
      // The first page holds the identification header and nothing else.
      const unsigned char* id = bytes + start;
      if (!first || body != 30 || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0 ||
          LittleEndian(id + 7, 4) != 0 || (id[29] & 1) == 0)
        return std::nullopt;
      info.channels = id[11];
      info.sampleRate = static_cast<int>(std::min<std::uint64_t>(LittleEndian(id + 12, 4), 1u << 30));
      serial = pageSerial;
    } else if (first || pageSerial != serial) {
      return std::nullopt;  // a second stream: left to the decoder
    }
    if (granule >= 0) lastGranule = granule;
    at = start + body;
  }
  if (info.channels <= 0 || info.sampleRate <= 0 || lastGranule <= 0) return std::nullopt;
  info.frames = lastGranule;
  return info;
}

}  // namespace

// One libsndfile decoder over a file in memory; mixes files of more than two channels down to
// one as it reads.
class SoundStream::Decoder {
 public:
  static std::unique_ptr<Decoder> Open(std::shared_ptr<const std::string> bytes,
                                       std::string* error) {
    std::unique_ptr<Decoder> d(new Decoder);
    d->_memory.bytes = std::move(bytes);
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    d->_file = sf_open_virtual(&io, SFM_READ, &d->_info, &d->_memory);
    if (!d->_file) {
      if (error) *error = std::string("not a readable sound: ") + sf_strerror(nullptr);
      return nullptr;
    }
    if (d->_info.channels <= 0 || d->_info.samplerate <= 0 || d->_info.frames < 0) {
      if (error) *error = "sound has no channels or no sample rate";
      return nullptr;
    }
    return d;
  }
  ~Decoder() {
    if (_file) sf_close(_file);
  }

  const SF_INFO& Info() const { return _info; }
  int Channels() const { return _info.channels > 2 ? 1 : _info.channels; }
  bool Damaged() const { return sf_error(_file) != SF_ERR_NO_ERROR; }
  std::string Problem() const { return sf_strerror(_file); }
  bool Rewind() { return sf_seek(_file, 0, SEEK_SET) == 0; }

  std::size_t Read(std::int16_t* out, std::size_t frames) {
    const int channels = _info.channels;
    if (channels <= 2) {
      sf_count_t got = sf_readf_short(_file, out, static_cast<sf_count_t>(frames));
      return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    _wide.resize(frames * static_cast<std::size_t>(channels));
    sf_count_t got = sf_readf_short(_file, _wide.data(), static_cast<sf_count_t>(frames));
    if (got <= 0) return 0;
    for (std::size_t frame = 0; frame < static_cast<std::size_t>(got); ++frame) {
      long sum = 0;
      for (int c = 0; c < channels; ++c) sum += _wide[frame * channels + c];
      out[frame] = static_cast<std::int16_t>(sum / channels);
    }
    return static_cast<std::size_t>(got);
  }

 private:
  Decoder() = default;
  MemoryFile _memory;
  SF_INFO _info{};
  SNDFILE* _file = nullptr;
  std::vector<std::int16_t> _wide;  // a block of a file wider than stereo
};

Sound::Sound(std::string name, int sampleRate, int channels,
             std::vector<std::int16_t> samples)
    : _name(std::move(name)),
      _sampleRate(sampleRate),
      _channels(channels),
      _frames(channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0),
      _samples(std::move(samples)) {}

double Sound::LengthSeconds() const {
  return _sampleRate > 0 ? static_cast<double>(_frames) / _sampleRate : 0.0;
}

std::vector<std::string> Sound::AssetExtensions() { return {".wav", ".ogg", ".flac"}; }

std::shared_ptr<Sound> Sound::LoadAsset(const AssetFile& file, std::string* error) {
  return Load(file.path, file.bytes, Mode::ByLength, error);
}

std::shared_ptr<Sound> Sound::LoadAsset(AssetFile&& file, std::string* error) {
  return Load(file.path, std::move(file.bytes), Mode::ByLength, error);
}

std::shared_ptr<Sound> Sound::Decode(const std::string& name, const std::string& bytes,
                                     std::string* error) {
  return Load(name, bytes, Mode::Whole, error);
}

std::shared_ptr<Sound> Sound::OpenStreamed(const std::string& name, std::string bytes,
                                           std::string* error) {
  return Load(name, std::move(bytes), Mode::Streamed, error);
}

std::shared_ptr<Sound> Sound::Load(const std::string& name, std::string bytes, Mode mode,
                                   std::string* error) {
  auto encoded = std::make_shared<const std::string>(std::move(bytes));
  if (mode != Mode::Whole) {
    if (auto ogg = ReadOggVorbisInfo(*encoded);
        ogg && ogg->frames < kMostFrames &&
        (mode == Mode::Streamed ||
         static_cast<double>(ogg->frames) > kStreamLongerThan * ogg->sampleRate)) {
      std::shared_ptr<Sound> clip(new Sound);
      clip->_name = name;
      clip->_sampleRate = ogg->sampleRate;
      clip->_channels = ogg->channels > 2 ? 1 : ogg->channels;
      clip->_frames = ogg->frames;
      clip->_encoded = std::move(encoded);
      return clip;
    }
  }
  auto decoder = SoundStream::Decoder::Open(encoded, error);
  if (!decoder) return nullptr;
  const SF_INFO& info = decoder->Info();
  std::shared_ptr<Sound> clip(new Sound);
  clip->_name = name;
  clip->_sampleRate = info.samplerate;
  clip->_channels = decoder->Channels();

  const bool lengthKnown = info.frames > 0 && info.frames < kMostFrames;
  const bool stream =
      lengthKnown && (mode == Mode::Streamed ||
                      (mode == Mode::ByLength &&
                       static_cast<double>(info.frames) > kStreamLongerThan * info.samplerate));
  if (stream) {
    clip->_frames = info.frames;
    clip->_encoded = std::move(encoded);
    return clip;
  }

  // Decoders of compressed formats may report an unknown length; read in blocks until the end.
  constexpr std::size_t kBlock = 4096;
  const auto channels = static_cast<std::size_t>(clip->_channels);
  std::vector<std::int16_t>& samples = clip->_samples;
  if (lengthKnown) samples.reserve(static_cast<std::size_t>(info.frames) * channels);
  for (;;) {
    std::size_t at = samples.size();
    samples.resize(at + kBlock * channels);
    std::size_t got = decoder->Read(samples.data() + at, kBlock);
    samples.resize(at + got * channels);
    if (got == 0) break;
  }
  if (decoder->Damaged()) {
    if (error) *error = "sound is damaged: " + decoder->Problem();
    return nullptr;
  }
  clip->_frames = static_cast<std::int64_t>(samples.size() / channels);
  return clip;
}

SoundStream::SoundStream(std::shared_ptr<const Sound> clip, bool loop)
    : _clip(std::move(clip)), _loop(loop) {
  if (_clip->Streams()) {
    // A streamed Ogg file was only glanced at when it loaded: damage past its first header
    // shows here.
    std::string error;
    _decoder = Decoder::Open(_clip->_encoded, &error);
    _ended = !_decoder;
    if (!_decoder) Log::Warning("[Audio] Cannot play '" + _clip->Name() + "': " + error);
  }
}

SoundStream::~SoundStream() = default;

std::size_t SoundStream::ReadOnce(std::int16_t* out, std::size_t frames) {
  if (_decoder) return _decoder->Read(out, frames);
  const auto channels = static_cast<std::size_t>(std::max(1, _clip->Channels()));
  const std::size_t total = _clip->Samples().size() / channels;
  const std::size_t n = std::min(frames, total - std::min(total, _position));
  std::copy_n(_clip->Samples().begin() + static_cast<std::ptrdiff_t>(_position * channels),
              n * channels, out);
  _position += n;
  return n;
}

bool SoundStream::Rewind() {
  _position = 0;
  if (!_decoder || _decoder->Rewind()) return true;
  _decoder = Decoder::Open(_clip->_encoded, nullptr);  // a decoder that cannot seek starts anew
  return _decoder != nullptr;
}

std::size_t SoundStream::Read(std::int16_t* out, std::size_t frames) {
  const auto channels = static_cast<std::size_t>(std::max(1, _clip->Channels()));
  std::size_t done = 0;
  bool freshStart = false;  // nothing read since the last rewind: an empty clip ends the loop
  while (done < frames && !_ended) {
    std::size_t got = ReadOnce(out + done * channels, frames - done);
    done += got;
    if (got > 0) {
      freshStart = false;
      continue;
    }
    if (!_loop || freshStart || (_decoder && _decoder->Damaged()) || !Rewind()) {
      _ended = true;
    } else {
      freshStart = true;
    }
  }
  return done;
}

}  // namespace engine
