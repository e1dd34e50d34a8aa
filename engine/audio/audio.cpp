/*
 * Keeps one table of voices for all sources and drives a replaceable backend with it. StartVoice
 * asks the backend for a sound and files it under a core-wide id; from then on Refresh, hooked
 * before drawing, advances the backend, drops ended voices and sends only the gains and pitches
 * that changed. When the backend reports failure, a null backend takes over in the middle of that
 * pass.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_core.h"
#include "engine/audio/speaker.h"
#include "engine/audio/null_backend.h"
#include "engine/platform/log.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/time.h"

namespace engine {

namespace audio_detail {
namespace {

struct Voice {
  std::uint32_t backendId = 0;
  Speaker* source = nullptr;  // a source removes its voices before it goes
  std::shared_ptr<const Sound> clip;
  float scale = 1;
  bool oneShot = false;
  PlayedSound sent;  // what the backend was last told
};

struct Core {
  std::unique_ptr<AudioBackend> backend;
  std::map<std::uint64_t, Voice> voices;
  std::uint64_t nextVoice = 0;
  float listener = 1;
  bool hooked = false;
};

// Never destroyed: sources may be torn down after static destructors have begun.
Core& TheCore() {
  static Core* core = new Core;
  return *core;
}

void Refresh();

void Install(std::unique_ptr<AudioBackend> backend) {
  Core& c = TheCore();
  c.backend = std::move(backend);
  c.backend->SetListenerGain(c.listener);
  // Install runs again for each new backend, and a second hook would advance playback twice a
  // frame.
  if (!c.hooked) {
    c.hooked = true;
    Runtime::Get().AddPhaseHook(FramePhase::BeforeDraw, Refresh);
  }
}

AudioBackend& Backend() {
  Core& c = TheCore();
  if (!c.backend) Install(MakeNullBackend());
  return *c.backend;
}

void FallBackToNull(const std::string& reason) {
  Core& c = TheCore();
  Log::Warning("[Audio] " + reason + "; sounds are not heard");
  // This destroys the old backend, so each backendId in the table is stale until the loop below
  // restarts or erases its voice. Restarted loops begin at the clip's start, with the gain and
  // pitch last sent.
  Install(MakeNullBackend());
  // Loops go on silently so that the game sees the same state; one-shots are simply over.
  for (auto it = c.voices.begin(); it != c.voices.end();) {
    Voice& v = it->second;
    if (v.sent.loop) {
      v.backendId = c.backend->Start(VoiceStart{v.clip, v.sent});
      ++it;
    } else {
      it = c.voices.erase(it);
    }
  }
}

void Refresh() {
  Core& c = TheCore();
  if (!c.backend) return;
  // Advancing first lets voices that end in this frame be dropped below. After a fallback
  // c.backend is already the null one, and the pass carries on with it.
  if (!c.backend->Update(Time::UnscaledDelta()))
    FallBackToNull("The sound device stopped working");
  for (auto it = c.voices.begin(); it != c.voices.end();) {
    Voice& v = it->second;
    if (!c.backend->IsPlaying(v.backendId)) {
      // An ended voice can still hold backend resources, such as an OpenAL source, until Stop
      // frees them.
      c.backend->Stop(v.backendId);
      it = c.voices.erase(it);
      continue;
    }
    float gain = v.source->GainFor(v.scale);
    if (gain != v.sent.gain) {
      v.sent.gain = gain;
      c.backend->SetGain(v.backendId, gain);
    }
    // One-shots keep the pitch they started with; gain is followed for both kinds.
    if (!v.oneShot && v.source->pitch != v.sent.pitch) {
      v.sent.pitch = v.source->pitch;
      c.backend->SetPitch(v.backendId, v.sent.pitch);
    }
    ++it;
  }
}

}  // namespace

std::uint64_t StartVoice(Speaker& source, std::shared_ptr<const Sound> clip,
                         float volumeScale, bool oneShot) {
  if (!clip) return 0;
  AudioBackend& backend = Backend();
  PlayedSound info;
  info.clip = clip->Name();
  info.source = source.GetEntity().Name();
  if (source.group) info.group = source.group->GetEntity().Name();
  info.volume = source.VolumeFor(volumeScale);
  info.gain = source.GainFor(volumeScale);
  info.pitch = source.pitch;
  info.loop = !oneShot && source.loop;
  info.oneShot = oneShot;
  info.frame = Time::FrameCount();
  std::uint32_t id = backend.Start(VoiceStart{clip, info});
  // A refused start leaves no voice behind. The 0 returned cannot be mistaken for a voice, since
  // the counter is incremented before use.
  if (!id) return 0;
  Core& c = TheCore();
  std::uint64_t voice = ++c.nextVoice;
  c.voices[voice] = Voice{id, &source, std::move(clip), volumeScale, oneShot, info};
  return voice;
}

void StopVoice(std::uint64_t voice) {
  Core& c = TheCore();
  auto it = c.voices.find(voice);
  if (it == c.voices.end()) return;
  if (c.backend) c.backend->Stop(it->second.backendId);
  c.voices.erase(it);
}

bool IsVoicePlaying(std::uint64_t voice) {
  Core& c = TheCore();
  auto it = c.voices.find(voice);
  return it != c.voices.end() && c.backend && c.backend->IsPlaying(it->second.backendId);
}

}  // namespace audio_detail

using namespace audio_detail;

void audio_detail::UseBackend(std::unique_ptr<AudioBackend> backend) {
  Audio::Shutdown();
  TheCore().listener = 1;
  Install(std::move(backend));
}

void Audio::Start(bool headless) {
  Shutdown();
  TheCore().listener = 1;
  if (headless) {
    Install(MakeNullBackend());
    return;
  }
  std::string error;
  auto device = MakeDeviceBackend(&error);
  if (device) {
    Install(std::move(device));
  } else {
    Log::Warning("[Audio] No sound: " + error + "; sounds are not heard");
    Install(MakeNullBackend());
  }
}

void Audio::Shutdown() {
  Core& c = TheCore();
  // Voices must be stopped while their backend still exists; a later call to Backend() installs a
  // null one.
  if (c.backend)
    for (auto& [id, v] : c.voices) c.backend->Stop(v.backendId);
  c.voices.clear();
  c.backend.reset();
}

bool Audio::UsesDevice() { return TheCore().backend && TheCore().backend->IsDevice(); }

void Audio::SetListenerVolume(float volume) {
  Core& c = TheCore();
  // std::clamp would let NaN through, so it becomes silence first.
  c.listener = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  Backend().SetListenerGain(c.listener);
}

float Audio::ListenerVolume() { return TheCore().listener; }

namespace {
// Null while another kind of backend plays. With none installed, Backend() creates the null one,
// so the record can be read before Start.
NullBackend* Recorder() { return dynamic_cast<NullBackend*>(&Backend()); }
}  // namespace

const std::vector<PlayedSound>& Audio::Played() {
  // Returned by reference, so the empty result must outlive the call. A recorder's own list lasts
  // only as long as its backend.
  static const std::vector<PlayedSound> none;
  NullBackend* r = Recorder();
  return r ? r->Played() : none;
}

void Audio::ClearPlayed() {
  if (NullBackend* r = Recorder()) r->ClearPlayed();
}

std::vector<PlayedSound> Audio::Sounding() {
  NullBackend* r = Recorder();
  return r ? r->Sounding() : std::vector<PlayedSound>{};
}

}  // namespace engine
