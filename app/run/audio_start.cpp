#include "app/run/platform_events.h"

#include "engine/audio/audio.h"

namespace app {

// Headless runs use the null backend: no device is opened.
void StartAudio(bool headless) { engine::Audio::Start(headless); }
void StopAudio() { engine::Audio::Shutdown(); }

}  // namespace app
