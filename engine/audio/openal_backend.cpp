// The default sound device through OpenAL: one OpenAL source per voice, one buffer per short
// clip, a few queued buffers per voice of a streamed one.
#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/platform/shared_library.h"

namespace engine::audio_detail {

namespace {

// OpenAL, opened when the first sound device is: a headless run, which never opens one, does
// not load it (nor what it brings) at start. Never unloaded.
struct OpenAlLibrary {
  decltype(&::alBufferData) alBufferData;
  decltype(&::alDeleteBuffers) alDeleteBuffers;
  decltype(&::alDeleteSources) alDeleteSources;
  decltype(&::alGenBuffers) alGenBuffers;
  decltype(&::alGenSources) alGenSources;
  decltype(&::alGetError) alGetError;
  decltype(&::alGetSourcei) alGetSourcei;
  decltype(&::alListenerf) alListenerf;
  decltype(&::alSource3f) alSource3f;
  decltype(&::alSourcePlay) alSourcePlay;
  decltype(&::alSourceQueueBuffers) alSourceQueueBuffers;
  decltype(&::alSourceStop) alSourceStop;
  decltype(&::alSourceUnqueueBuffers) alSourceUnqueueBuffers;
  decltype(&::alSourcef) alSourcef;
  decltype(&::alSourcei) alSourcei;
  decltype(&::alcCloseDevice) alcCloseDevice;
  decltype(&::alcCreateContext) alcCreateContext;
  decltype(&::alcDestroyContext) alcDestroyContext;
  decltype(&::alcGetEnumValue) alcGetEnumValue;
  decltype(&::alcGetIntegerv) alcGetIntegerv;
  decltype(&::alcIsExtensionPresent) alcIsExtensionPresent;
  decltype(&::alcMakeContextCurrent) alcMakeContextCurrent;
  decltype(&::alcOpenDevice) alcOpenDevice;
};

#if defined(_WIN32)
#define NMT_OPENAL_NAMES {"OpenAL32.dll", "soft_oal.dll"}
#elif defined(__APPLE__)
#define NMT_OPENAL_NAMES {"libopenal.1.dylib", "libopenal.dylib"}
#else
#define NMT_OPENAL_NAMES {"libopenal.so.1", "libopenal.so"}
#endif

using shared_library::Find;

// The library's functions; nullptr and the reason when it cannot be loaded.
const OpenAlLibrary* LoadOpenAl(std::string* error) {
  static std::string reason;
  static const std::optional<OpenAlLibrary> library = []() -> std::optional<OpenAlLibrary> {
    std::string why;
    void* object = shared_library::Open(NMT_OPENAL_NAMES, why);
    OpenAlLibrary l{};
    const bool found = object &&
        Find(object, "alBufferData", l.alBufferData, why) &&
        Find(object, "alDeleteBuffers", l.alDeleteBuffers, why) &&
        Find(object, "alDeleteSources", l.alDeleteSources, why) &&
        Find(object, "alGenBuffers", l.alGenBuffers, why) &&
        Find(object, "alGenSources", l.alGenSources, why) &&
        Find(object, "alGetError", l.alGetError, why) &&
        Find(object, "alGetSourcei", l.alGetSourcei, why) &&
        Find(object, "alListenerf", l.alListenerf, why) &&
        Find(object, "alSource3f", l.alSource3f, why) &&
        Find(object, "alSourcePlay", l.alSourcePlay, why) &&
        Find(object, "alSourceQueueBuffers", l.alSourceQueueBuffers, why) &&
        Find(object, "alSourceStop", l.alSourceStop, why) &&
        Find(object, "alSourceUnqueueBuffers", l.alSourceUnqueueBuffers, why) &&
        Find(object, "alSourcef", l.alSourcef, why) &&
        Find(object, "alSourcei", l.alSourcei, why) &&
        Find(object, "alcCloseDevice", l.alcCloseDevice, why) &&
        Find(object, "alcCreateContext", l.alcCreateContext, why) &&
        Find(object, "alcDestroyContext", l.alcDestroyContext, why) &&
        Find(object, "alcGetEnumValue", l.alcGetEnumValue, why) &&
        Find(object, "alcGetIntegerv", l.alcGetIntegerv, why) &&
        Find(object, "alcIsExtensionPresent", l.alcIsExtensionPresent, why) &&
        Find(object, "alcMakeContextCurrent", l.alcMakeContextCurrent, why) &&
        Find(object, "alcOpenDevice", l.alcOpenDevice, why);
    if (!found) {
      reason = "OpenAL is not available: " + why;
      return std::nullopt;
    }
    return l;
  }();
  if (!library && error) *error = reason;
  return library ? &*library : nullptr;
}

// Set once the library has loaded; every backend exists only after that.
const OpenAlLibrary* al = nullptr;

// OpenAL refuses a pitch of zero or less.
constexpr float kLowestPitch = 0.01f;

float UsablePitch(float pitch) {
  return std::isnan(pitch) ? 1.0f : std::clamp(pitch, kLowestPitch, 16.0f);
}

float UsableGain(float gain) { return std::isnan(gain) ? 0.0f : std::max(0.0f, gain); }

class OpenAlBackend : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {
    _canTellDisconnect = al->alcIsExtensionPresent(_device, "ALC_EXT_disconnect") == ALC_TRUE;
  }
  ~OpenAlBackend() override {
    for (auto& [id, v] : _voices) Release(v);
    for (auto& [clip, b] : _buffers) al->alDeleteBuffers(1, &b.buffer);
    al->alcMakeContextCurrent(nullptr);
    al->alcDestroyContext(_context);
    al->alcCloseDevice(_device);
  }

  bool IsDevice() const override { return true; }

  std::uint32_t Start(const VoiceStart& voice) override {
    if (!voice.clip) return 0;
    Voice v{0, voice.clip, nullptr};
    ALuint buffer = 0;
    if (voice.clip->Streams()) {
      if (voice.clip->SampleRate() <= 0) return 0;
      v.stream = std::make_unique<Stream>(voice.clip, voice.info.loop);
    } else if (!(buffer = BufferOf(voice.clip))) {
      return 0;
    }
    al->alGetError();
    al->alGenSources(1, &v.source);
    if (al->alGetError() != AL_NO_ERROR) return 0;
    // Sounds are not placed in space: the source sits on the listener.
    al->alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    al->alSource3f(v.source, AL_POSITION, 0, 0, 0);
    if (v.stream) {
      // A stream loops by reading its clip again, not by replaying one buffer.
      al->alSourcei(v.source, AL_LOOPING, AL_FALSE);
      if (!v.stream->Start(v.source)) {
        Release(v);
        return 0;
      }
    } else {
      al->alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
      al->alSourcei(v.source, AL_LOOPING, voice.info.loop ? AL_TRUE : AL_FALSE);
    }
    al->alSourcef(v.source, AL_GAIN, UsableGain(voice.info.gain));
    al->alSourcef(v.source, AL_PITCH, UsablePitch(voice.info.pitch));
    al->alSourcePlay(v.source);
    if (al->alGetError() != AL_NO_ERROR) {
      Release(v);
      return 0;
    }
    std::uint32_t id = ++_next;
    _voices.emplace(id, std::move(v));
    return id;
  }

  void SetGain(std::uint32_t voice, float gain) override {
    if (auto it = _voices.find(voice); it != _voices.end())
      al->alSourcef(it->second.source, AL_GAIN, UsableGain(gain));
  }

  void SetPitch(std::uint32_t voice, float pitch) override {
    if (auto it = _voices.find(voice); it != _voices.end())
      al->alSourcef(it->second.source, AL_PITCH, UsablePitch(pitch));
  }

  void Stop(std::uint32_t voice) override {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    Release(it->second);
    _voices.erase(it);
  }

  bool IsPlaying(std::uint32_t voice) const override {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return false;
    ALint state = AL_STOPPED;
    al->alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    // A stream that played out its queue during a stall has not ended: the next update
    // refills it and plays on.
    return state == AL_PLAYING || (it->second.stream && !it->second.stream->Ended());
  }

  void SetListenerGain(float gain) override { al->alListenerf(AL_GAIN, UsableGain(gain)); }

  bool Update(float) override {
    for (auto& [id, v] : _voices)
      if (v.stream) v.stream->Refill(v.source);
    // Buffers of clips that nobody holds any more (voices keep theirs alive while they play).
    for (auto it = _buffers.begin(); it != _buffers.end();) {
      if (it->second.clip.expired()) {
        al->alDeleteBuffers(1, &it->second.buffer);
        it = _buffers.erase(it);
      } else {
        ++it;
      }
    }
    if (!_canTellDisconnect) return true;
    ALCint connected = ALC_TRUE;
    al->alcGetIntegerv(_device, al->alcGetEnumValue(_device, "ALC_CONNECTED"), 1, &connected);
    return connected == ALC_TRUE;
  }

 private:
  // A long clip decoded while it plays: a few buffers of a quarter second each stay queued on
  // the source, and each frame the ones it has played are filled with what follows.
  class Stream {
   public:
    static constexpr int kQueued = 4;

    Stream(std::shared_ptr<const Sound> clip, bool loop)
        : _reader(std::move(clip), loop),
          _blockFrames(static_cast<std::size_t>(std::max(1024, _reader.Clip().SampleRate() / 4))),
          _block(_blockFrames * static_cast<std::size_t>(_reader.Clip().Channels())) {}
    ~Stream() { al->alDeleteBuffers(kQueued, _buffers); }

    // Makes the buffers and queues the clip's first blocks; false when OpenAL refuses.
    bool Start(ALuint source) {
      al->alGenBuffers(kQueued, _buffers);
      if (al->alGetError() != AL_NO_ERROR) {
        std::fill(std::begin(_buffers), std::end(_buffers), 0);
        return false;
      }
      for (ALuint buffer : _buffers)
        if (!Queue(source, buffer)) break;
      return al->alGetError() == AL_NO_ERROR;
    }

    // Whether the clip has no more blocks to queue (a looped one never ends).
    bool Ended() const { return _ended; }

    void Refill(ALuint source) {
      ALint played = 0;
      al->alGetSourcei(source, AL_BUFFERS_PROCESSED, &played);
      for (; played > 0; --played) {
        ALuint buffer = 0;
        al->alSourceUnqueueBuffers(source, 1, &buffer);
        Queue(source, buffer);
      }
      // A long stall can let the source play out its queue before the next block arrives.
      ALint queued = 0;
      ALint state = AL_STOPPED;
      al->alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
      al->alGetSourcei(source, AL_SOURCE_STATE, &state);
      if (queued > 0 && state == AL_STOPPED) al->alSourcePlay(source);
    }

   private:
    // The next block into `buffer` onto the source's queue; false once the clip has ended.
    bool Queue(ALuint source, ALuint buffer) {
      std::size_t frames = _reader.Read(_block.data(), _blockFrames);
      if (frames == 0) {
        _ended = true;
        return false;
      }
      const Sound& clip = _reader.Clip();
      al->alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                   _block.data(),
                   static_cast<ALsizei>(frames * static_cast<std::size_t>(clip.Channels()) *
                                        sizeof(std::int16_t)),
                   clip.SampleRate());
      al->alSourceQueueBuffers(source, 1, &buffer);
      return true;
    }

    SoundStream _reader;
    std::size_t _blockFrames;
    std::vector<std::int16_t> _block;
    ALuint _buffers[kQueued] = {};
    bool _ended = false;
  };

  struct Voice {
    ALuint source = 0;
    std::shared_ptr<const Sound> clip;
    std::unique_ptr<Stream> stream;  // long clips only
  };

  // Stops the voice's source and frees it; a stream's buffers go once the source lets them go.
  static void Release(Voice& v) {
    if (v.source) {
      al->alSourceStop(v.source);
      al->alSourcei(v.source, AL_BUFFER, 0);
      al->alDeleteSources(1, &v.source);
      v.source = 0;
    }
    v.stream.reset();
  }
  struct Buffer {
    std::weak_ptr<const Sound> clip;
    ALuint buffer = 0;
  };

  ALuint BufferOf(const std::shared_ptr<const Sound>& clip) {
    auto it = _buffers.find(clip.get());
    if (it != _buffers.end()) {
      if (it->second.clip.lock() == clip) return it->second.buffer;
      // The address was reused by a new clip after the old one was freed.
      al->alDeleteBuffers(1, &it->second.buffer);
      _buffers.erase(it);
    }
    if (clip->Samples().empty() || clip->SampleRate() <= 0) return 0;
    al->alGetError();
    ALuint buffer = 0;
    al->alGenBuffers(1, &buffer);
    if (al->alGetError() != AL_NO_ERROR) return 0;
    ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    al->alBufferData(buffer, format, clip->Samples().data(),
                 static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t)),
                 clip->SampleRate());
    if (al->alGetError() != AL_NO_ERROR) {
      al->alDeleteBuffers(1, &buffer);
      return 0;
    }
    _buffers[clip.get()] = Buffer{clip, buffer};
    return buffer;
  }

  ALCdevice* _device;
  ALCcontext* _context;
  bool _canTellDisconnect = false;
  std::map<std::uint32_t, Voice> _voices;
  std::map<const Sound*, Buffer> _buffers;
  std::uint32_t _next = 0;
};

#ifdef __linux__
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card, OpenAL and the ALSA library under it each print their own lines on
// standard error while the device is tried; the engine's one warning says all of it. OpenAL
// reads its log level once, on its first call, and a level the user set stays theirs.
void SilenceDriverLogs() {
  static const bool done = [] {
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifdef __linux__
    // ALSA reports through one handler for the whole process; OpenAL opens the same library.
    using SetHandler = int (*)(decltype(&IgnoreAlsaError));
    if (void* alsa = SDL_LoadObject("libasound.so.2")) {  // kept open: OpenAL uses it too
      if (auto set = reinterpret_cast<SetHandler>(
              SDL_LoadFunction(alsa, "snd_lib_error_set_handler")))
        set(IgnoreAlsaError);
    }
    SDL_ClearError();
#endif
    return true;
  }();
  (void)done;
}

}  // namespace

std::unique_ptr<AudioBackend> MakeDeviceBackend(std::string* error) {
  SilenceDriverLogs();  // before the library's first call, which may read the log level
  if (!al && !(al = LoadOpenAl(error))) return nullptr;
  ALCdevice* device = al->alcOpenDevice(nullptr);
  if (!device) {
    if (error) *error = "no sound device could be opened";
    return nullptr;
  }
  ALCcontext* context = al->alcCreateContext(device, nullptr);
  if (!context || al->alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) al->alcDestroyContext(context);
    al->alcCloseDevice(device);
    if (error) *error = "the sound device refused a context";
    return nullptr;
  }
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine::audio_detail
