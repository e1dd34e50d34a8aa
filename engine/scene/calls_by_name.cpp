// Calls by name: the pending calls a component scheduled, run in the routine step.
#include "engine/scene/runtime_impl.h"

namespace engine {

void Runtime::Impl::RunCalls() {
  const std::int64_t frame = TimeData().frameCount;
  const double now = TimeData().sinceStart;
  const std::size_t count = calls.size();
  for (std::size_t i = 0; i < count && i < calls.size(); ++i) {
    PendingCall& call = calls[i];
    if (call.cancelled || !call.life->alive) {
      call.cancelled = true;
      continue;
    }
    if (now < call.due || call.lastFrame == frame) continue;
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
