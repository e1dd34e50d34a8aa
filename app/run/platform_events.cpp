/*
 * Drains SDL's event queue and passes each event on as engine input, a pause change, a resize or a
 * quit request. Mouse and touch both end up as pointer calls, kept apart by pointer id. Minimising
 * and losing focus share one pause path, which acts only when the state changes, with the flag
 * itself owned by the caller. The controller handle and the last stick position are kept between
 * calls.
 */
#include "app/run/platform_events.h"

#include <SDL.h>

#include <cmath>

#include "engine/platform/durable_writer.h"
#include "engine/platform/input.h"
#include "engine/render/display.h"
#include "engine/scene/runtime.h"

namespace app {
namespace {

constexpr float kStickDeadZone = 0.2f;

// Maps the raw axis to -1..1: 16384 gives about 0.5 and 6000, about 0.18, gives 0. The clamp is
// for -32768, which divides to slightly below -1. Values outside the dead zone are not rescaled,
// so output starts at 0.2.
float StickAxis(Sint16 raw) {
  float v = static_cast<float>(raw) / 32767.0f;
  if (std::fabs(v) < kStickDeadZone) return 0;
  return std::fmax(-1.0f, std::fmin(1.0f, v));
}

void SetPaused(bool want, bool& paused) {
  // Minimising usually brings a focus loss too; the second event stops here, so components hear
  // one pause and one resume.
  if (want == paused) return;
  paused = want;
  if (want) engine::Input::Reset();  // keys held while away are released
  // Runs before the drain below, so writes that components ask for in their pause handler are
  // covered by it.
  engine::Runtime::Get().SendApplicationPause(want);
  // A paused app may be killed: nothing asked may still be on its way.
  if (want) engine::files::DurableWriter::Shared().Drain();
}

}  // namespace

void PlatformEvents::Pump(bool& paused) {
  using engine::Input;
  SDL_Event ev;
  // Static, so shared by every PlatformEvents in the process. Only one controller is open at a
  // time; others are ignored while it is.
  static SDL_GameController* pad = nullptr;
  // An axis event carries a single axis, so the other one's last value has to be remembered to set
  // the whole stick.
  static float stickX = 0, stickY = 0;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: engine::Runtime::Get().RequestQuit(); break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(true, paused); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(false, paused); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The display may be null, as when events are pumped without a window.
            if (_display) _display->HandleResize();
            break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL also reports touches as mouse events under this id. Without the check one touch
        // would press two pointers, as the finger cases below handle it already.
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
          Input::PointerDown(Input::kMousePointer,
                             {static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)},
                             false);
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
          Input::PointerUp(Input::kMousePointer,
                           {static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)});
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID)
          Input::PointerMove(Input::kMousePointer,
                             {static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions come normalised to the window.
        engine::ScreenPoint p{ev.tfinger.x * static_cast<float>(Input::ScreenWidth()),
                              ev.tfinger.y * static_cast<float>(Input::ScreenHeight())};
        // SDL's finger id is 64 bits wide; the low 31 are kept, so the pointer id is never
        // negative.
        const int id = static_cast<int>(ev.tfinger.fingerId & 0x7fffffff);
        if (ev.type == SDL_FINGERDOWN) Input::PointerDown(id, p, true);
        else if (ev.type == SDL_FINGERUP) Input::PointerUp(id, p);
        else Input::PointerMove(id, p);
        break;
      }
      case SDL_KEYDOWN:
        // Holding a key makes the system send repeats; only the first press is passed on.
        if (!ev.key.repeat) Input::KeyDown(SDL_GetKeyName(ev.key.keysym.sym));
        break;
      case SDL_KEYUP: Input::KeyUp(SDL_GetKeyName(ev.key.keysym.sym)); break;
      case SDL_CONTROLLERDEVICEADDED:
        if (!pad) pad = SDL_GameControllerOpen(ev.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // Here which is an instance id, while in the added event it is a device index, hence the
        // lookup before comparing. Removing some other controller changes nothing.
        if (pad && SDL_GameControllerFromInstanceID(ev.cdevice.which) == pad) {
          SDL_GameControllerClose(pad);
          pad = nullptr;
          stickX = stickY = 0;
          // Without this the stick would keep its last position after the controller is gone.
          Input::SetStick(0, 0);
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX = StickAxis(ev.caxis.value);
        // SDL's y axis grows downwards, so the sign is turned to make up positive.
        if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY = -StickAxis(ev.caxis.value);
        Input::SetStick(stickX, stickY);
        break;
      default: break;
    }
  }
}

}  // namespace app
