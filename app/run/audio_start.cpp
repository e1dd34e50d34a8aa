#include "app/run/platform_events.h"

namespace app {

// The sound device comes with the audio module; until then the game is silent.
void StartAudio(bool) {}
void StopAudio() {}

}  // namespace app
