#pragma once
// A behaviour attached to an entity. Override the callbacks you need; the runtime calls them in
// the order of the frame (see runtime.h). Lower ExecutionOrder() runs first among a batch.
#include <string>
#include <string_view>

#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace engine {

class Entity;
class Transform;

class Component : public Referable {
 public:
  ~Component() override;

  Entity& GetEntity() const { return *_entity; }
  Transform& GetTransform() const;
  template <class T>
  T* GetComponent() const;

  // The component's own switch; it runs only while its entity is active in the hierarchy too.
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsCreated() const { return _created; }

  // Registered type name ("SaveService"); the C++ type name when unregistered.
  std::string TypeName() const;
  // "Entity (Type)", for log lines.
  std::string DisplayName() const;

  virtual int ExecutionOrder() const { return 0; }
  // The execution order read when the component was added, and its creation sequence.
  int OrderKey() const { return _order; }
  unsigned long long Sequence() const { return _sequence; }

  // Routines run until their first wait inside the call; they stop when the entity is
  // deactivated or destroyed. Refused (a warning, an empty handle) on an inactive entity.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

  // Bindable methods (DescribeMethods) called by name on game time; cancelled by name.
  void CallLater(std::string_view method, float delaySeconds);
  void CallRepeating(std::string_view method, float delaySeconds, float intervalSeconds);
  void CancelCall(std::string_view method);
  void CancelAllCalls();
  bool IsCallPending(std::string_view method) const;
  // Calls a bindable method now; false (and an error line) when the type has no such method.
  bool CallMethod(std::string_view method);

 protected:
  Component() = default;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnFirstFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnQuit() {}
  virtual void OnDestroy() {}

 private:
  friend class Entity;
  friend class Runtime;
  Entity* _entity = nullptr;
  bool _enabled = true;
  bool _created = false;
  bool _live = false;     // received enable and no disable since
  bool _started = false;  // had its first-frame callback
  bool _pendingDestroy = false;
  int _order = 0;
  int _runSlot = -1;
  unsigned long long _sequence = 0;
};

}  // namespace engine

// Entity completes the component's look-ups (GetComponent).
#include "engine/scene/entity.h"
