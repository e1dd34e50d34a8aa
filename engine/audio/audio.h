#pragma once
// The sound system as the application and tests see it: which backend plays (the default
// sound device, or a null backend that only records), the listener's global volume, and the
// record of what the null backend started.
//
//   engine::Audio::Start(headless);   // app start; no device or a failing one: null backend
//   ...
//   engine::Audio::Shutdown();
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One sound started on the null backend.
struct PlayedSound {
  std::string clip;    // the clip's resource path (or the name it was made with)
  std::string source;  // the name of the source's object
  std::string group;   // the name of the object of the source's mixer group; empty when none
  float volume = 1;    // the voice's own volume: the source's volume times a one-shot's scale
  float gain = 1;      // what is heard before the listener: volume times the mixer groups
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
  std::int64_t frame = 0;  // the frame it started in
};

class Audio {
 public:
  // Opens the default sound device unless `headless`. Without a device, or when it fails
  // (now or later), sound goes to the null backend and one warning is logged. Playing before
  // Start uses the null backend quietly (tests, tools).
  static void Start(bool headless);
  static void Shutdown();
  static bool UsesDevice();

  // Scales everything that plays, at once (0 silences all, 1 is full volume).
  static void SetListenerVolume(float volume);
  static float ListenerVolume();

  // What the null backend started since Start or ClearPlayed, oldest first; empty while the
  // device plays.
  static const std::vector<PlayedSound>& Played();
  static void ClearPlayed();
  // The voices sounding now on the null backend (finished one-shots are gone).
  static std::vector<PlayedSound> Sounding();
};

}  // namespace engine
