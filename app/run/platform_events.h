#pragma once
// Turns the window's events into engine input, application pause and quit; starts and stops
// the sound device.
namespace engine {
class Display;
}

namespace app {

class PlatformEvents {
 public:
  explicit PlatformEvents(engine::Display* display) : _display(display) {}
  // Handles every pending window event. `paused` tracks the application pause state.
  void Pump(bool& paused);

 private:
  engine::Display* _display;
};

void StartAudio(bool headless);
void StopAudio();

}  // namespace app
