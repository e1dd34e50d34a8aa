/*
 * Runs coroutines in step with the frame loop. A co_await records in the routine's RoutineState
 * what it waits for, and ResumeRoutines checks those records in two kinds of pass, the ordinary
 * one and the one at the end of the frame, resuming what is ready. An awaited Routine becomes a
 * child with its own state, sharing its parent's owner. Completion and stopping both go through
 * Finish, which destroys the coroutine frame, and finished states leave the list at the end of a
 * pass.
 */
#include "engine/scene/routine.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/scene/component.h"
#include "engine/scene/runtime_impl.h"

namespace engine {
namespace {

RoutineState* StateOf(Routine::Coro h) { return h.promise().state; }

// Clears what the last wait left behind, so callers must set condition, other or until after this
// call.
void BeginWait(Routine::Coro h, WaitKind kind) {
  RoutineState* s = StateOf(h);
  s->kind = kind;
  s->waitFrame = TimeData().frameCount;
  s->waitedInEndPhase = TimeData().inEndOfFrame;
  s->condition = nullptr;
  s->other.reset();
}

// The routine goes on once the condition reads `until`.
void BeginConditionWait(Routine::Coro h, std::function<bool()> condition, bool until) {
  BeginWait(h, WaitKind::Condition);
  StateOf(h)->condition = std::move(condition);
  StateOf(h)->conditionUntil = until;
}

// done is set and the handle taken out first, because the destructors run by destroy may stop this
// same routine again and must find nothing to do. A child still running is stopped before its
// parent's frame goes.
void Finish(RoutineState& s) {
  if (s.done) return;
  s.done = true;
  Routine::Coro coro = s.coro;
  s.coro = {};
  if (auto child = s.child.lock()) StopRoutineState(child);
  // Destroying the frame runs the destructors of the routine's locals (its scope guards).
  if (coro) coro.destroy();
}

}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (_h) _h.destroy();
    _h = o._h;
    o._h = {};
  }
  return *this;
}

Routine::~Routine() {
  if (_h) _h.destroy();
}

// The child runs inside this call up to its first wait. Even if it finishes there, the parent goes
// on in a later frame at the earliest, as ResumeRoutines requires.
bool Routine::await_suspend(Coro awaiting) {
  RoutineState* parent = StateOf(awaiting);
  Coro coro = Release();
  if (!coro || !parent || !parent->owner) return false;
  auto child = std::make_shared<RoutineState>();
  child->coro = coro;
  child->owner = parent->owner;
  child->ownerLife = parent->ownerLife;
  coro.promise().state = child.get();
  Runtime::Get().impl().routines.push_back(child);
  BeginWait(awaiting, WaitKind::Routine);
  parent->other = child;
  parent->child = child;
  ResumeRoutine(child);
  return true;
}

// A routine stopped from within its own code counts as not running, even while it is still on the
// stack.
bool RoutineHandle::IsRunning() const {
  auto s = _state.lock();
  return s && !s->done && !s->stopped;
}

bool RoutineHandle::await_suspend(Routine::Coro awaiting) {
  BeginWait(awaiting, WaitKind::Routine);
  StateOf(awaiting)->other = _state;
  return true;
}

bool NextFrame::await_suspend(Routine::Coro h) {
  BeginWait(h, WaitKind::NextFrame);
  return true;
}

bool WaitSeconds::await_suspend(Routine::Coro h) {
  BeginWait(h, WaitKind::GameSeconds);
  // With sinceStart at 10 and seconds at 0.5 the wait ends in the first later frame where
  // sinceStart is at least 10.5.
  StateOf(h)->until = TimeData().sinceStart + seconds;
  return true;
}

bool WaitRealSeconds::await_suspend(Routine::Coro h) {
  BeginWait(h, WaitKind::RealSeconds);
  StateOf(h)->until = TimeData().unscaledSinceStart + seconds;
  return true;
}

bool EndOfFrame::await_suspend(Routine::Coro h) {
  BeginWait(h, WaitKind::EndOfFrame);
  return true;
}

bool WaitUntil::await_suspend(Routine::Coro h) {
  BeginConditionWait(h, std::move(condition), true);
  return true;
}

bool WaitWhile::await_suspend(Routine::Coro h) {
  BeginConditionWait(h, std::move(condition), false);
  return true;
}

// The running flag keeps a routine from being resumed from inside itself and tells
// StopRoutineState not to destroy a frame that is executing.
void ResumeRoutine(const std::shared_ptr<RoutineState>& s) {
  if (s->done || s->running || !s->coro) return;
  s->running = true;
  s->coro.resume();
  s->running = false;
  if (s->coro.done()) {
    // The exception is copied out and logged before Finish destroys the promise that holds it.
    if (auto error = s->coro.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        LogCallbackError(s->ownerLife->alive ? s->owner : nullptr, "routine", e.what());
      } catch (...) {
        LogCallbackError(s->ownerLife->alive ? s->owner : nullptr, "routine", "unknown exception");
      }
    }
    Finish(*s);
  } else if (s->stopped) {
    // Stopped during the resume and now suspended, so its frame can be destroyed.
    Finish(*s);
  }
}

void StopRoutineState(const std::shared_ptr<RoutineState>& s) {
  if (s->done || s->stopped) return;
  s->stopped = true;
  // A routine that is on the stack right now (stopping itself) ends when it next suspends.
  if (!s->running) Finish(*s);
}

void Runtime::Impl::StopRoutinesOf(const Component* c) {
  // Copy: stopping runs destructors, which may start or stop other routines.
  auto snapshot = routines;
  for (auto& s : snapshot)
    if (s->owner == c) StopRoutineState(s);
}

void Runtime::Impl::ResumeRoutines(bool endOfFrame) {
  const std::int64_t frame = TimeData().frameCount;
  const std::size_t count = routines.size();
  // Routines started during the pass lie past count and wait for the next one.
  for (std::size_t i = 0; i < count && i < routines.size(); ++i) {
    // A copy, not a reference: resuming may append to routines and move its storage.
    std::shared_ptr<RoutineState> s = routines[i];
    if (s->done || s->running || s->stopped) continue;
    // An inactive owner ends the routine; it does not pause it.
    if (!s->ownerLife->alive || !s->owner->GetEntity().ActiveInHierarchy()) {
      StopRoutineState(s);
      continue;
    }
    bool ready = false;
    const bool later = frame > s->waitFrame;
    switch (s->kind) {
      case WaitKind::NextFrame:
        ready = !endOfFrame && later;
        break;
      case WaitKind::GameSeconds:
        ready = !endOfFrame && later && TimeData().sinceStart >= s->until;
        break;
      case WaitKind::RealSeconds:
        ready = !endOfFrame && later && TimeData().unscaledSinceStart >= s->until;
        break;
      case WaitKind::EndOfFrame:
        // A wait begun in frame 7 before the end phase ends in that frame's end phase; one begun
        // during it waits for frame 8.
        ready = endOfFrame && (later || !s->waitedInEndPhase);
        break;
      case WaitKind::Routine: {
        auto other = s->other.lock();
        // An expired state counts as finished, so waiting on a stale handle ends too.
        ready = !endOfFrame && later && (!other || other->done);
        break;
      }
      case WaitKind::Condition:
        if (!endOfFrame && later) {
          bool value = false;
          // An empty condition reads false: WaitUntil keeps waiting, while WaitWhile ends at its
          // first check.
          Guard(s->owner, "routine condition", [&] { value = s->condition && s->condition(); });
          ready = value == s->conditionUntil;
        }
        break;
    }
    if (ready) ResumeRoutine(s);
  }
  std::erase_if(routines, [](const auto& s) { return s->done; });
}

}  // namespace engine
