/*
 * Carries out what a component asks of its entity and the runtime: switching itself on and off,
 * naming itself for logs, and starting or stopping routines. Only flags and links are kept here;
 * running the callbacks and holding the list of routines is left to the Runtime implementation.
 */
#include "engine/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime_impl.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _entity->GetTransform(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // The flag is already stored, so under an inactive entity the change is only remembered and no
  // callback runs.
  if (!IsAlive() || !_entity->IsAlive() || !_entity->ActiveInHierarchy()) return;
  auto& rt = Runtime::Get().impl();
  if (enabled)
    rt.CreateAndEnableInOrder(std::vector<Component*>{this});
  else
    rt.Disable(this);
}

bool Component::IsActiveAndEnabled() const {
  return IsAlive() && _enabled && _live && _entity->ActiveInHierarchy();
}

std::string Component::TypeName() const {
  if (const ComponentType* t = ComponentRegistry::Of(*this)) return t->name;
  int status = 0;
  // The demangler allocates the name with malloc, so free must release it, not delete.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(typeid(*this).name());
}

std::string Component::DisplayName() const {
  return (_entity ? _entity->Name() : std::string("?")) + " (" + TypeName() + ")";
}

// ---- routines ----

RoutineHandle Component::StartRoutine(Routine routine) {
  // Release hands over the coroutine frame, so the refused path below must destroy it itself.
  Routine::Coro coro = routine.Release();
  if (!coro) return {};
  if (!IsAlive() || !_entity->ActiveInHierarchy()) {
    Log::Warning("[Component] Routine not started: the object is inactive", DisplayName());
    coro.destroy();
    return {};
  }
  auto state = std::make_shared<RoutineState>();
  state->coro = coro;
  state->owner = this;
  state->ownerLife = Life();
  coro.promise().state = state.get();
  // The promise holds only a bare pointer; this list keeps the state alive once the call returns.
  Runtime::Get().impl().routines.push_back(state);
  ResumeRoutine(state);
  return RoutineHandle(state);
}

void Component::StopRoutine(const RoutineHandle& routine) {
  if (auto s = routine.State().lock()) StopRoutineState(s);
}

void Component::StopAllRoutines() { Runtime::Get().impl().StopRoutinesOf(this); }

}  // namespace engine
