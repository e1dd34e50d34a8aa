#pragma once
// Routines: C++20 coroutines run by the frame loop.
//
//   engine::Routine Fly() {
//     auto guard = ScopeExit(...);         // destructors run when the routine is stopped too
//     co_await engine::WaitSeconds(0.5f);  // game time
//     co_await engine::NextFrame();
//     co_await engine::WaitRealSeconds(1);  // unaffected by the time scale
//     co_await engine::EndOfFrame();
//     co_await engine::WaitUntil([&] { return done; });
//     co_await OtherRoutine();             // runs it as a child and waits for it
//   }
//   auto h = StartRoutine(Fly());          // Component member
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    RoutineState* state = nullptr;
    std::exception_ptr error;
  };
  using Coro = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();
  Coro Release() {
    Coro h = _h;
    _h = {};
    return h;
  }

  // co_await of a routine that was not started: it runs as a child of the awaiting one.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Coro awaiting);
  void await_resume() const noexcept {}

 private:
  explicit Routine(Coro h) : _h(h) {}
  Coro _h;
};

// Refers to a started routine; a stale or finished handle is harmless.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : _state(std::move(s)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  const std::weak_ptr<RoutineState>& State() const { return _state; }

  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Coro awaiting);
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<RoutineState> _state;
};

enum class WaitKind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, Routine, Condition };

struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
struct NextFrame : WaitBase {
  bool await_suspend(Routine::Coro h);
};
struct WaitSeconds : WaitBase {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_suspend(Routine::Coro h);
};
struct WaitRealSeconds : WaitBase {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_suspend(Routine::Coro h);
};
struct EndOfFrame : WaitBase {
  bool await_suspend(Routine::Coro h);
};
struct WaitUntil : WaitBase {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_suspend(Routine::Coro h);
};
struct WaitWhile : WaitBase {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_suspend(Routine::Coro h);
};

}  // namespace engine
