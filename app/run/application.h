#pragma once
// The game's main loop: start-up, the first scene, frames until quit, and the quit path
// (quit callbacks, preferences flushed, a screenshot if asked).
#include "app/run/command_line.h"

namespace app {

// Returns the process exit code: 0 after a run that went as asked; 1 when it could not
// (no SDL, an --input script that cannot be read, a first scene that cannot be loaded, a
// screenshot not written), each after its error line. Bad arguments (2) never get here.
int RunApplication(const Options& options);

}  // namespace app
