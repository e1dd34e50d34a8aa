/*
 * Runs coroutines and calls by name by stepping frames, and checks on which frame a wait ends,
 * when a stopped routine unwinds and what gets logged. Small coroutines above the tests write a
 * frame number, a count or a line of text through a pointer to a local of the test, which shows
 * how far they got. Two tests loop over a table of cases and reset the runtime before each case;
 * that puts the frame count back to 0 and means they must create a new host.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/scene/testing/engine_test.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

class Host : public Component {
 public:
  int calls = 0;
  int pongs = 0;
  void Ping() { ++calls; }
  void Pong() { ++pongs; }
  static void DescribeMethods(MethodList<Host>& m) {
    m.Method("Ping", &Host::Ping).Method("Pong", &Host::Pong);
  }
};
NMT_REGISTER_COMPONENT_AS(Host, "RoutineTestHost");

// Sits in a coroutine as a local, so its destructor runs only when the body ends or the
// coroutine's frame is destroyed. A true flag thus shows that a stop unwound the routine and did
// not just leave it suspended.
struct Guarded {
  bool* closed;
  ~Guarded() { *closed = true; }
};

class RoutineTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    host = Make("host")->AddComponent<Host>();
  }
  // Owned by the runtime through its entity. Runtime::Reset destroys it, so a test that resets
  // must make a new one before it uses this pointer again.
  Host* host = nullptr;
};

struct WaitCase {
  const char* name;
  std::function<Routine(int*)> make;  // records the frame on which the wait ended
  float timeScale;
  // 0 means that the wait does not end within the 8 frames the test allows; the first frame counts
  // as 1, so 0 cannot be a real result.
  int expectedFrame;  // with frames of 0.1 s
};

Routine AfterNextFrame(int* out) {
  co_await NextFrame();
  *out = static_cast<int>(Time::FrameCount());
}
Routine AfterSeconds(int* out, float s) {
  co_await WaitSeconds(s);
  *out = static_cast<int>(Time::FrameCount());
}
Routine AfterRealSeconds(int* out, float s) {
  co_await WaitRealSeconds(s);
  *out = static_cast<int>(Time::FrameCount());
}
Routine AfterCondition(int* out) {
  co_await WaitUntil([] { return Time::FrameCount() >= 4; });
  *out = static_cast<int>(Time::FrameCount());
}

Routine WhileCondition(int* out) {
  co_await WaitWhile([] { return Time::FrameCount() < 4; });
  *out = static_cast<int>(Time::FrameCount());
}
Routine AfterOther(int* out, RoutineHandle other) {
  co_await other;
  *out = static_cast<int>(Time::FrameCount());
}

TEST_F(RoutineTest, EveryWaitLastsAtLeastOneFrame) {
  int otherEnded = 0;
  // Reads `host` through the fixture when the case runs, so it gets the one made after that case's
  // Reset. The awaited routine ends on frame 3, and the waiter is expected to go on in that same
  // frame.
  auto afterOther = [&](int* o) {
    return AfterOther(o, host->StartRoutine(AfterSeconds(&otherEnded, 0.25f)));
  };
  // The awaited routine is stopped before the wait for it begins; the wait must still cost one
  // frame and not end inside StartRoutine.
  auto afterFinished = [&](int* o) {
    auto finished = host->StartRoutine(AfterSeconds(&otherEnded, 0.25f));
    host->StopRoutine(finished);
    return AfterOther(o, finished);
  };
  // With 0.1 s frames, 0.25 s of game time is passed on frame 3, at 0.3 s. At scale 0.5 a frame
  // adds 0.05 s, so it takes 5. At scale 0 game time stands still, while real time still ends its
  // wait on frame 3.
  const WaitCase cases[] = {
      {"next frame", [](int* o) { return AfterNextFrame(o); }, 1, 1},
      {"zero seconds", [](int* o) { return AfterSeconds(o, 0); }, 1, 1},
      {"negative seconds", [](int* o) { return AfterSeconds(o, -3); }, 1, 1},
      {"0.25 s of game time", [](int* o) { return AfterSeconds(o, 0.25f); }, 1, 3},
      {"game time at scale 0.5", [](int* o) { return AfterSeconds(o, 0.25f); }, 0.5f, 5},
      {"game time at scale 0 never", [](int* o) { return AfterSeconds(o, 0.1f); }, 0, 0},
      {"real time at scale 0", [](int* o) { return AfterRealSeconds(o, 0.25f); }, 0, 3},
      {"condition", [](int* o) { return AfterCondition(o); }, 1, 4},
      {"while a condition holds", [](int* o) { return WhileCondition(o); }, 1, 4},
      {"another routine", afterOther, 1, 3},
      {"a routine already over", afterFinished, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset also ends a routine left over from the case before, such as the one at scale 0, which
    // holds a pointer to that case's `frame`. SetScale has to come after it, because Reset puts
    // the time state back to its defaults.
    Runtime::Reset();
    host = Make("host")->AddComponent<Host>();
    Time::SetScale(c.timeScale);
    int frame = 0;
    host->StartRoutine(c.make(&frame));
    EXPECT_EQ(frame, 0) << "resumed inside StartRoutine";
    // Stops at the first recorded frame. The limit of 8 lies beyond the largest expected frame, 5,
    // and ends the case that is to stay waiting.
    for (int i = 0; i < 8 && frame == 0; ++i) Step(1, 0.1f);
    EXPECT_EQ(frame, c.expectedFrame);
  }
}

Routine Steps(std::vector<std::string>* out) {
  out->push_back("start");
  co_await EndOfFrame();
  out->push_back("end of frame " + std::to_string(Time::FrameCount()));
  co_await NextFrame();
  out->push_back("frame " + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitAndEndOfFrameComesInTheSameFrame) {
  std::vector<std::string> out;
  // Frame 1 passes first, so the 2 and 3 expected below are frame counts and not counts from the
  // routine's start.
  Step(1);
  host->StartRoutine(Steps(&out));
  EXPECT_EQ(out, (std::vector<std::string>{"start"}));
  Step(1);  // frame 2: started outside a frame, so its end of frame is frame 2's
  Step(1);
  EXPECT_EQ(out, (std::vector<std::string>{"start", "end of frame 2", "frame 3"}));
}

Routine Forever(bool* closed, int* ticks) {
  Guarded guard{closed};
  for (;;) {
    // Counts once inside StartRoutine and once per frame after that, so two frames give 3.
    ++*ticks;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, StopsAndUnwindsOnDeactivateDestroyAndByHandle) {
  struct StopCase {
    const char* name;
    std::function<void(Host*, RoutineHandle)> stop;
  };
  const StopCase cases[] = {
      {"deactivate", [](Host* h, RoutineHandle) { h->GetEntity().SetActive(false); }},
      {"destroy", [](Host* h, RoutineHandle) { Destroy(&h->GetEntity()); }},
      {"handle", [](Host* h, RoutineHandle r) { h->StopRoutine(r); }},
      {"all", [](Host* h, RoutineHandle) { h->StopAllRoutines(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    host = Make("host")->AddComponent<Host>();
    bool closed = false;
    int ticks = 0;
    auto h = host->StartRoutine(Forever(&closed, &ticks));
    Step(2);
    EXPECT_EQ(ticks, 3);
    c.stop(host, h);
    // The flag must be set as soon as `stop` returns. This matters for destroy, where the entity
    // is removed only later in a frame but its routine has to end at once.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(h.IsRunning());
    // Two more frames show that nothing resumes the routine. In the destroy case they also remove
    // the host, so `host` must not be used after this.
    Step(2);
    EXPECT_EQ(ticks, 3);
  }
}

Routine StopsItself(Host* host, RoutineHandle* self, bool* closed, bool* after) {
  Guarded guard{closed};
  // StartRoutine runs the body up to here before it returns, so `*self` holds this routine's
  // handle only after this wait.
  co_await NextFrame();
  host->StopRoutine(*self);  // safe from inside
  host->StopRoutine(*self);  // and twice
  // The stopped routine still runs up to this wait. Here it is unwound: the guard sets `closed`,
  // and the line below is not reached.
  co_await NextFrame();
  *after = true;
}

TEST_F(RoutineTest, StoppingFromInsideEndsAtTheNextWait) {
  RoutineHandle h;
  bool closed = false, after = false;
  h = host->StartRoutine(StopsItself(host, &h, &closed, &after));
  Step(3);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(after);
  host->StopRoutine(h);  // stale handle: nothing happens
}

Routine Child(std::vector<std::string>* out) {
  out->push_back("child");
  co_await NextFrame();
  out->push_back("child done");
}
Routine Parent(std::vector<std::string>* out) {
  // Starts the child as a routine of its own and holds the parent until it has ended, so "child
  // done" comes before "parent done".
  co_await Child(out);
  out->push_back("parent done");
}
Routine Throws() {
  co_await NextFrame();
  throw std::runtime_error("routine broke");
}

TEST_F(RoutineTest, AwaitsAChildAndLogsAnException) {
  std::vector<std::string> out;
  host->StartRoutine(Parent(&out));
  // Shares the host with the parent routine: the exception must end only the routine that threw,
  // and the other one still finishes.
  auto bad = host->StartRoutine(Throws());
  Step(3);
  EXPECT_EQ(out, (std::vector<std::string>{"child", "child done", "parent done"}));
  EXPECT_TRUE(log->Contains("routine broke"));
  EXPECT_FALSE(bad.IsRunning());
}

TEST_F(RoutineTest, RefusedOnAnInactiveObject) {
  host->GetEntity().SetActive(false);
  int frame = 0;
  // A refusal shows as a handle that is not running plus a log line, not as an exception.
  EXPECT_FALSE(host->StartRoutine(AfterNextFrame(&frame)).IsRunning());
  EXPECT_TRUE(log->Contains("inactive"));
}

TEST_F(RoutineTest, DelayedAndRepeatingCallsByName) {
  host->CallLater("Ping", 0.25f);
  // 0.2 s is short of 0.25, so nothing has fired yet; the third frame brings 0.3 s.
  Step(2, 0.1f);
  EXPECT_EQ(host->calls, 0);
  EXPECT_TRUE(host->IsCallPending("Ping"));
  Step(1, 0.1f);
  EXPECT_EQ(host->calls, 1);
  EXPECT_FALSE(host->IsCallPending("Ping"));

  // A repeating call fires at most once per frame, even when the interval is shorter.
  host->CallRepeating("Ping", 0, 0.01f);
  // A delay of 0 still waits for the next frame: three frames give 3 pongs, and Ping goes from 1
  // to 4.
  host->CallRepeating("Pong", 0, 0.01f);
  Step(3, 0.1f);
  EXPECT_EQ(host->calls, 4);
  EXPECT_EQ(host->pongs, 3);
  // Cancelled by name: the other call goes on.
  host->CancelCall("Ping");
  Step(2, 0.1f);
  EXPECT_EQ(host->calls, 4);
  EXPECT_EQ(host->pongs, 5);

  // No frame is stepped after this, so an unknown method name is logged when the call is
  // requested, not when it is due.
  host->CallLater("Nope", 0);
  EXPECT_TRUE(log->Contains("Nope"));
}

TEST_F(RoutineTest, CallsRunOnGameTime) {
  // Five frames at scale 0 add no game time, so the call stays 0.1 s away; by real time it would
  // have been due in the first of them.
  Time::SetScale(0);
  host->CallLater("Ping", 0.1f);
  Step(5, 0.1f);
  EXPECT_EQ(host->calls, 0);
  Time::SetScale(1);
  Step(2, 0.1f);
  EXPECT_EQ(host->calls, 1);
}

}  // namespace
}  // namespace engine
