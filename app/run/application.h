#pragma once
// The game's main loop: start-up, the first scene, frames until quit, and the quit path
// (quit callbacks, preferences flushed, a screenshot if asked).
#include <functional>

#include "app/run/command_line.h"

namespace app {

// One frame of the loop as a caller in the same process (a benchmark) sees it.
struct FrameReport {
  long long frame = 0;
  double stepSeconds = 0;  // the whole frame: its update, its drawing and a scene load at its end
  double drawSeconds = 0;  // of that, drawing the picture (0 when the frame drew none)
  // Of that, what follows the drawing: end-of-frame routines and a scene load asked for.
  double afterDrawSeconds = 0;
  bool drawn = false;
};

// Called after each frame, screenshots written.
using FrameObserver = std::function<void(const FrameReport&)>;

// Returns the process exit code: 0 after a run that went as asked; 1 when it could not
// (no SDL, an --input script that cannot be read, a first scene that cannot be loaded, a
// screenshot not written), each after its error line. Bad arguments (2) never get here.
int RunApplication(const Options& options, const FrameObserver& observer = {});

}  // namespace app
