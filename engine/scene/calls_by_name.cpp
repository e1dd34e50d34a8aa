// Calls by name: a component schedules, cancels or makes calls of its bindable methods; the
// pending ones run in the routine step.
#include <algorithm>

#include "engine/platform/log.h"
#include "engine/scene/component.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime_impl.h"

namespace engine {

namespace {

const MethodInfo* FindBindable(const Component& c, std::string_view method,
                               const ComponentType** typeOut = nullptr) {
  // `typeOut` is set even when the method is not found, so callers test the returned pointer and
  // not the type.
  const ComponentType* type = ComponentRegistry::Of(c);
  const MethodInfo* info = type ? type->FindMethod(method) : nullptr;
  if (typeOut) *typeOut = type;
  if (!info)
    Log::Error("[Component] No bindable method '" + std::string(method) + "' on " + c.TypeName(),
               c.DisplayName());
  return info;
}

}  // namespace

void Component::CallLater(std::string_view method, float delaySeconds) {
  // A negative interval marks a call that runs once; CallRepeating tests for >= 0.
  CallRepeating(method, delaySeconds, -1);
}

void Component::CallRepeating(std::string_view method, float delaySeconds,
                              float intervalSeconds) {
  const ComponentType* type = nullptr;
  const MethodInfo* info = FindBindable(*this, method, &type);
  if (!info) return;
  PendingCall call;
  call.type = type;
  call.owner = this;
  call.life = Life();
  call.method = std::string(method);
  call.info = info;
  call.due = TimeData().sinceStart + std::max(0.0f, delaySeconds);
  // An interval of 0 still repeats: the call stays due and runs once a frame, held back by
  // `lastFrame`.
  call.repeating = intervalSeconds >= 0;
  call.interval = std::max(0.0f, intervalSeconds);
  Runtime::Get().impl().calls.push_back(std::move(call));
}

void Component::CancelCall(std::string_view method) {
  // Calls are only marked here, since a method run by RunCalls may cancel while that loop is
  // walking the vector; RunCalls erases them at its end.
  for (auto& c : Runtime::Get().impl().calls)
    if (c.owner == this && c.method == method) c.cancelled = true;
}

void Component::CancelAllCalls() { Runtime::Get().impl().CancelCallsOf(this); }

bool Component::IsCallPending(std::string_view method) const {
  // A call that runs once is marked cancelled before it is made, so from inside its own method it
  // no longer counts as pending.
  for (auto& c : Runtime::Get().impl().calls)
    if (c.owner == this && !c.cancelled && c.method == method && c.life->alive) return true;
  return false;
}

bool Component::CallMethod(std::string_view method) {
  const ComponentType* type = nullptr;
  const MethodInfo* info = FindBindable(*this, method, &type);
  if (!info) return false;
  // True means the method was found and tried; what happened inside Guard is not reported back.
  Runtime::Get().impl().Guard(this, method, [&] { type->Invoke(*info, *this); });
  return true;
}

void Runtime::Impl::RunCalls() {
  const std::int64_t frame = TimeData().frameCount;
  const double now = TimeData().sinceStart;
  // The count is taken up front, so calls added by the methods run here wait for the next pass.
  const std::size_t count = calls.size();
  for (std::size_t i = 0; i < count && i < calls.size(); ++i) {
    PendingCall& call = calls[i];
    if (call.cancelled || !call.life->alive) {
      call.cancelled = true;
      continue;
    }
    if (now < call.due || call.lastFrame == frame) continue;
    // The call of an inactive entity stays pending and runs once the entity is active again. A
    // repeating one then catches up one run a frame: due at 1.0 with interval 0.5, at time 3.0 it
    // runs and becomes due at 1.5, already past for the next frame.
    if (!call.owner->GetEntity().ActiveInHierarchy()) continue;
    call.lastFrame = frame;
    if (call.repeating)
      call.due += call.interval;
    else
      call.cancelled = true;
    // The call may add calls (and so move the vector): take what it and its error log need
    // first, and touch `call` no more.
    Component* owner = call.owner;
    const MethodInfo* info = call.info;
    const ComponentType* type = call.type;
    const std::string method = call.method;
    Guard(owner, method, [&] { type->Invoke(*info, *owner); });
  }
  std::erase_if(calls, [](const PendingCall& c) { return c.cancelled; });
}

void Runtime::Impl::CancelCallsOf(const Component* c) {
  for (auto& call : calls)
    if (call.owner == c) call.cancelled = true;
}

}  // namespace engine
