#pragma once
// Private to the scene module: the runtime's state and the operations entities, components
// and routines share.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/serial/methods.h"

namespace engine {

struct RoutineState {
  Routine::Coro coro;
  Component* owner = nullptr;
  std::shared_ptr<Liveness> ownerLife;
  WaitKind kind = WaitKind::NextFrame;
  double until = 0;
  std::weak_ptr<RoutineState> other;  // the routine waited for
  std::weak_ptr<RoutineState> child;  // a routine started by co_await of a Routine
  std::function<bool()> condition;
  bool conditionUntil = true;
  std::int64_t waitFrame = 0;
  bool waitedInEndPhase = false;
  bool running = false;
  bool stopped = false;
  bool done = false;
};

struct TimeState {
  float delta = 0, unscaledDelta = 0;
  double sinceStart = 0, unscaledSinceStart = 0;
  float fixedDelta = 0.02f;
  double fixedTime = 0;
  double fixedAccumulator = 0;
  float scale = 1;
  float maxDelta = 1.0f / 3.0f;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
  bool inEndOfFrame = false;
};
TimeState& TimeData();

struct PendingCall {
  Component* owner = nullptr;
  std::shared_ptr<Liveness> life;
  std::string method;
  const MethodInfo* info = nullptr;
  const ComponentType* type = nullptr;
  double due = 0;
  float interval = 0;
  bool repeating = false;
  std::int64_t lastFrame = -1;
  bool cancelled = false;
};

static_assert(static_cast<int>(FramePhase::Draw) == 3, "one hook list per frame phase");

struct PhaseHook {
  int token = 0;
  std::function<void()> fn;
  bool removed = false;  // removed while its phase runs: skipped for the rest of it
};

struct Runtime::Impl {
  std::vector<std::unique_ptr<Entity>> sceneRoots;
  std::vector<std::unique_ptr<Entity>> persistentRoots;
  unsigned long long nextSequence = 1;

  // Components that are live (enabled in an active entity), in execution order.
  std::vector<Component*> running;
  bool runningDirty = false;

  std::vector<Entity*> doomedEntities;
  std::vector<Component*> doomedComponents;

  int batchDepth = 0;
  std::vector<Handle<Component>> batchPending;  // handles: a batch may destroy what it made

  std::vector<std::shared_ptr<RoutineState>> routines;
  std::vector<PendingCall> calls;
  // Per phase, in the order added; shared so that a phase runs over a cheap snapshot.
  std::array<std::vector<std::shared_ptr<PhaseHook>>, 4> hooks;
  int nextHookToken = 0;

  std::string pendingScene;
  bool hasPendingScene = false;
  bool startupRan = false;
  bool quitSent = false;

  // ---- lifecycle ----
  // Creation and enable of each, in execution order then scene order; queued while a batch
  // is open.
  void CreateAndEnableInOrder(std::vector<Component*> components);
  void CreateAndEnableInOrder(std::vector<Handle<Component>> components);
  void CreateAndEnable(Component* c);
  void Disable(Component* c);
  void AddRunning(Component* c);
  void RemoveRunning(Component* c);
  void CompactRunning();
  // Calls `f` for each component running when the step began and still live: with `started`
  // those that had their first-frame callback, else those that had not.
  template <class F>
  void ForEachRunning(bool started, F&& f);
  void CollectForActivation(Entity* e, std::vector<Component*>& out);
  void DeactivateSubtree(Entity* e);
  // `e` has just become active (or inactive) in the hierarchy.
  void ActivationChanged(Entity* e, bool nowActive);
  void MarkDestroyed(Entity* e);
  void RemoveDoomed();
  void Remove(Entity* e);
  void RemoveComponent(Component* c);
  std::vector<std::unique_ptr<Entity>>* OwnerList(Entity* e);

  // ---- routines and calls ----
  void StopRoutinesOf(const Component* c);
  void CancelCallsOf(const Component* c);
  void ResumeRoutines(bool endOfFrame);
  void RunCalls();
  void RunHooks(FramePhase phase);

  template <class F>
  void Guard(Component* c, std::string_view what, F&& f);
};

void ResumeRoutine(const std::shared_ptr<RoutineState>& s);
void StopRoutineState(const std::shared_ptr<RoutineState>& s);
void LogCallbackError(const Component* c, std::string_view what, std::string_view reason);

template <class F>
void Runtime::Impl::ForEachRunning(bool started, F&& f) {
  CompactRunning();
  // Components enabled meanwhile are appended past `n`: their turn comes in the next frame.
  for (std::size_t i = 0, n = running.size(); i < n; ++i) {
    Component* c = running[i];
    if (c && c->IsAlive() && c->_started == started) f(c);
  }
}

template <class F>
void Runtime::Impl::Guard(Component* c, std::string_view what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogCallbackError(c, what, e.what());
  } catch (...) {
    LogCallbackError(c, what, "unknown exception");
  }
}

}  // namespace engine
