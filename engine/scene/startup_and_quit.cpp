// Start-up hooks, and what every live component hears of the application: pause and quit.
#include <functional>
#include <vector>

#include "engine/scene/runtime_impl.h"

namespace engine {
namespace {

std::vector<std::function<void()>>& StartupHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

}  // namespace

// Hooks are kept outside the Runtime object, in order of registration, and run in that order.
void Runtime::RegisterStartupHook(std::function<void()> hook) {
  StartupHooks().push_back(std::move(hook));
}

void Runtime::RunStartupHooks() {
  if (_impl->startupRan) return;
  // Set before the hooks run, so a hook that calls back into this method does not start them a
  // second time.
  _impl->startupRan = true;
  for (auto& hook : StartupHooks()) _impl->Guard(nullptr, "start-up hook", hook);
}

void Runtime::SendApplicationPause(bool paused) {
  Impl& rt = *_impl;
  rt.CompactRunning();
  // Callbacks may change the running list, so the loop walks a copy of it. Each handle is resolved
  // again just before its call, which skips components destroyed by an earlier callback.
  std::vector<Handle<Component>> live(rt.running.begin(), rt.running.end());
  for (auto& h : live)
    if (Component* c = h.Get(); c && c->_live)
      rt.Guard(c, "application pause", [&] { c->OnApplicationPause(paused); });
}

void Runtime::SendQuit() {
  Impl& rt = *_impl;
  if (rt.quitSent) return;
  // Marked before the callbacks, so OnQuit goes out once even if a component asks for quit again
  // from inside it.
  rt.quitSent = true;
  rt.CompactRunning();
  std::vector<Handle<Component>> live(rt.running.begin(), rt.running.end());
  for (auto& h : live)
    if (Component* c = h.Get(); c && c->_live) rt.Guard(c, "quit", [&] { c->OnQuit(); });
}

}  // namespace engine
