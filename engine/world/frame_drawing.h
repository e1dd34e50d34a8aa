#pragma once
// Joins a display to the runtime: its frame is drawn in the runtime's draw phase.
#include "engine/render/display.h"

namespace engine {

// Draws `display` (Display::DrawFrame) in the draw phase of every frame for as long as this
// lives. The display must outlive it; a closed display draws nothing.
class FrameDrawing {
 public:
  explicit FrameDrawing(Display& display);
  ~FrameDrawing();
  FrameDrawing(const FrameDrawing&) = delete;
  FrameDrawing& operator=(const FrameDrawing&) = delete;

 private:
  int _token;
};

}  // namespace engine
