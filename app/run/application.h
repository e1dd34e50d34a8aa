#pragma once
// The game's main loop: start-up, the first scene, frames until quit, and the quit path
// (quit callbacks, preferences flushed, a screenshot if asked).
#include "app/run/command_line.h"

namespace app {

// Returns the process exit code.
int RunApplication(const Options& options);

}  // namespace app
