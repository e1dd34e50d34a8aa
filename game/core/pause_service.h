#pragma once
// The game's pause flag. It does not stop game time (unless freezeTimeScale is set), so
// countdowns keep running; taps and the world are blocked by those who read it. Lives for the
// whole run; reached through Instance().
#include "engine/platform/event.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"

class PauseService : public engine::Component {
 public:
  static PauseService* Instance() { return _instance.Get(); }
  // Start-up hook: makes the object "[PauseService]" with the service unless one exists.
  static void AutoCreate();

  // Raised with the new state after every change.
  static inline engine::Event<bool> OnPauseChanged;

  bool IsPaused() const { return _isPaused; }
  // No owners are kept: the last call wins. Setting the present state changes nothing.
  void SetPaused(bool paused);

  // Pause settings: pausing also stops game time (the time scale goes to 0 and back).
  bool freezeTimeScale = false;

  static void DescribeFields(engine::FieldList<PauseService>& f) {
    f.Field("freezeTimeScale", &PauseService::freezeTimeScale);
  }

 protected:
  void OnCreate() override;

 private:
  static inline engine::Handle<PauseService> _instance;
  bool _isPaused = false;
  float _prevTimeScale = 1.0f;
};
