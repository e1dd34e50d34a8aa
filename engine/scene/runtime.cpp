// The runtime's frame loop and its phase hooks, the one runtime of the process and its reset.
#include "engine/scene/runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/scene/runtime_impl.h"

namespace engine {
namespace {

std::unique_ptr<Runtime>& Instance() {
  static std::unique_ptr<Runtime> runtime;
  return runtime;
}

}  // namespace

void LogCallbackError(const Component* c, std::string_view what, std::string_view reason) {
  std::string message = "[Runtime] Exception in " + std::string(what) + ": " + std::string(reason);
  Log::Error(message, c ? c->DisplayName() : std::string());
}

Runtime::Runtime() : _impl(std::make_unique<Impl>()) {}
Runtime::~Runtime() = default;

Runtime& Runtime::Get() {
  auto& r = Instance();
  if (!r) r = std::make_unique<Runtime>();
  return *r;
}

void Runtime::Reset() {
  auto& r = Instance();
  if (r) {
    Impl& impl = *r->_impl;
    // Routine frames may reference components: end them first.
    auto routines = std::move(impl.routines);
    for (auto& s : routines) {
      s->stopped = true;
      s->done = true;
      if (s->coro) s->coro.destroy();
      s->coro = {};
    }
    // Everything goes through its disable and destroy callbacks, so that no listener of a
    // static event outlives its component. Callbacks that make new objects get a few rounds.
    for (int round = 0; round < 4; ++round) {
      auto roots = r->Roots();
      if (roots.empty()) break;
      for (Entity* root : roots) r->Destroy(root);
      impl.RemoveDoomed();
    }
    impl.running.clear();
    impl.calls.clear();
    auto scene = std::move(impl.sceneRoots);
    auto persistent = std::move(impl.persistentRoots);
    scene.clear();
    persistent.clear();
    // Hooks belong to modules, not to a run: they stay, and so do their tokens' numbers.
    auto hooks = std::move(impl.hooks);
    const int nextToken = impl.nextHookToken;
    r.reset();
    Get()._impl->hooks = std::move(hooks);
    Get()._impl->nextHookToken = nextToken;
  }
  TimeData() = TimeState{};
}

// ---------------------------------------------------------------- frame

int Runtime::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  auto h = std::make_shared<PhaseHook>();
  h->token = ++_impl->nextHookToken;
  h->fn = std::move(hook);
  _impl->hooks[static_cast<std::size_t>(phase)].push_back(h);
  return h->token;
}

void Runtime::RemovePhaseHook(int token) {
  for (auto& list : _impl->hooks)
    std::erase_if(list, [token](const std::shared_ptr<PhaseHook>& h) {
      if (h->token != token) return false;
      h->removed = true;
      return true;
    });
}

void Runtime::Impl::RunHooks(FramePhase phase) {
  const auto snapshot = hooks[static_cast<std::size_t>(phase)];
  for (const auto& h : snapshot)
    if (!h->removed) Guard(nullptr, "frame hook", h->fn);
}

void Runtime::StepFrame(float realDelta) {
  Impl& rt = *_impl;
  TimeState& t = TimeData();
  if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
  t.unscaledDelta = std::min(realDelta, t.maxDelta);
  t.delta = t.unscaledDelta * t.scale;
  t.frameCount++;
  t.sinceStart += t.delta;
  t.unscaledSinceStart += t.unscaledDelta;

  // 1. input
  rt.RunHooks(FramePhase::Input);

  // 2. first-frame callbacks
  rt.ForEachRunning(false, [&](Component* c) {
    c->_started = true;
    rt.Guard(c, "first frame", [&] { c->OnFirstFrame(); });
  });

  // 3. fixed steps owed by the scaled time
  t.fixedAccumulator += t.delta;
  while (t.fixedAccumulator >= t.fixedDelta && t.fixedDelta > 0) {
    t.fixedAccumulator -= t.fixedDelta;
    t.fixedTime += t.fixedDelta;
    t.inFixedStep = true;
    rt.ForEachRunning(true, [&](Component* c) {
      rt.Guard(c, "fixed step", [&] { c->OnFixedStep(); });
    });
    rt.RunHooks(FramePhase::Physics);
    t.inFixedStep = false;
  }

  // 4. per frame
  rt.ForEachRunning(true, [&](Component* c) { rt.Guard(c, "frame", [&] { c->OnFrame(); }); });

  // 5. routines and calls by name
  rt.ResumeRoutines(false);
  rt.RunCalls();

  // 6. late frame
  rt.ForEachRunning(true, [&](Component* c) {
    rt.Guard(c, "late frame", [&] { c->OnLateFrame(); });
  });

  // 7. removal
  rt.RemoveDoomed();

  // 8. layout and drawing
  rt.RunHooks(FramePhase::BeforeDraw);
  rt.RunHooks(FramePhase::Draw);

  // 9. end of frame
  t.inEndOfFrame = true;
  rt.ResumeRoutines(true);
  t.inEndOfFrame = false;
  rt.RemoveDoomed();

  // 10. a requested scene load
  if (rt.hasPendingScene) {
    rt.hasPendingScene = false;
    std::string name = std::move(rt.pendingScene);
    LoadSceneNow(name);
  }
}

}  // namespace engine
