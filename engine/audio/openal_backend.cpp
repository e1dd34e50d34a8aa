// The default sound device through OpenAL: one OpenAL source per voice, one buffer per clip.
#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/audio/audio_backend.h"

namespace engine::audio_detail {

namespace {

// OpenAL refuses a pitch of zero or less.
constexpr float kLowestPitch = 0.01f;

float UsablePitch(float pitch) {
  return std::isnan(pitch) ? 1.0f : std::clamp(pitch, kLowestPitch, 16.0f);
}

float UsableGain(float gain) { return std::isnan(gain) ? 0.0f : std::max(0.0f, gain); }

class OpenAlBackend : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {
    _canTellDisconnect = alcIsExtensionPresent(_device, "ALC_EXT_disconnect") == ALC_TRUE;
  }
  ~OpenAlBackend() override {
    for (auto& [id, v] : _voices) alDeleteSources(1, &v.source);
    for (auto& [clip, b] : _buffers) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
  }

  bool IsDevice() const override { return true; }

  std::uint32_t Start(const VoiceStart& voice) override {
    if (!voice.clip) return 0;
    ALuint buffer = BufferOf(voice.clip);
    if (!buffer) return 0;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Sounds are not placed in space: the source sits on the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, voice.info.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, UsableGain(voice.info.gain));
    alSourcef(source, AL_PITCH, UsablePitch(voice.info.pitch));
    alSourcePlay(source);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteSources(1, &source);
      return 0;
    }
    std::uint32_t id = ++_next;
    _voices[id] = Voice{source, voice.clip};
    return id;
  }

  void SetGain(std::uint32_t voice, float gain) override {
    if (auto it = _voices.find(voice); it != _voices.end())
      alSourcef(it->second.source, AL_GAIN, UsableGain(gain));
  }

  void SetPitch(std::uint32_t voice, float pitch) override {
    if (auto it = _voices.find(voice); it != _voices.end())
      alSourcef(it->second.source, AL_PITCH, UsablePitch(pitch));
  }

  void Stop(std::uint32_t voice) override {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    _voices.erase(it);
  }

  bool IsPlaying(std::uint32_t voice) const override {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }

  void SetListenerGain(float gain) override { alListenerf(AL_GAIN, UsableGain(gain)); }

  bool Update(float) override {
    // Buffers of clips that nobody holds any more (voices keep theirs alive while they play).
    for (auto it = _buffers.begin(); it != _buffers.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        it = _buffers.erase(it);
      } else {
        ++it;
      }
    }
    if (!_canTellDisconnect) return true;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(_device, alcGetEnumValue(_device, "ALC_CONNECTED"), 1, &connected);
    return connected == ALC_TRUE;
  }

 private:
  struct Voice {
    ALuint source = 0;
    std::shared_ptr<const Sound> clip;
  };
  struct Buffer {
    std::weak_ptr<const Sound> clip;
    ALuint buffer = 0;
  };

  ALuint BufferOf(const std::shared_ptr<const Sound>& clip) {
    auto it = _buffers.find(clip.get());
    if (it != _buffers.end()) {
      if (it->second.clip.lock() == clip) return it->second.buffer;
      // The address was reused by a new clip after the old one was freed.
      alDeleteBuffers(1, &it->second.buffer);
      _buffers.erase(it);
    }
    if (clip->Samples().empty() || clip->SampleRate() <= 0) return 0;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip->Samples().data(),
                 static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t)),
                 clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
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
  SilenceDriverLogs();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    if (error) *error = "no sound device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    if (error) *error = "the sound device refused a context";
    return nullptr;
  }
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine::audio_detail
