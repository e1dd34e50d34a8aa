#pragma once
// Implemented by components that want to know when colliders start or stop overlapping a
// trigger: the trigger's own object and the other collider's object both hear of it.
// Notifications are queued during a physics step and delivered after it; a collider that is
// disabled, deactivated or destroyed while overlapping sends its exits as it goes.
namespace engine {

class Collider;

class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace engine
