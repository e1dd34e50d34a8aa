/*
 * Checks the countdown by writing its events down as short texts and comparing whole sequences, so
 * that both the order and the number of events are fixed. Most tests attach a log, drive the timer
 * with Start, Update and Stop, and empty the log at each comparison, so the next one covers only
 * what came after. The tests of listeners that drop, stop or restart the countdown hold it in a
 * shared pointer and act from inside an event.
 */
#include "game/nmt_test/core/countdown_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace NmtTest::Core {
namespace {

// Writes every event as it comes: "sec 3", "tick 2.5", "danger", "up".
class EventLog {
 public:
  // The listeners capture this log's address, so the log must stay where it is and outlive the
  // last event the timer raises.
  explicit EventLog(CountdownTimer& timer) {
    timer.OnTick.Subscribe([this](float s) { Add("tick " + Text(s)); });
    timer.OnSecondChanged.Subscribe([this](int s) { Add("sec " + std::to_string(s)); });
    timer.OnDanger.Subscribe([this] { Add("danger"); });
    timer.OnTimeUp.Subscribe([this] { Add("up"); });
  }
  // Leaves the log empty, so the next call returns only later events.
  std::vector<std::string> Take() { return std::exchange(_events, {}); }

 private:
  static std::string Text(float v) {
    std::ostringstream out;
    // 1.2f - 0.5f is about 0.70000005, which comes out as "0.7". Infinity passes through
    // unchanged, and 1e30 prints as "1e+30".
    out << std::round(double(v) * 1000.0) / 1000.0;  // float steps such as 1.2 - 0.5
    return out.str();
  }
  void Add(std::string e) { _events.push_back(std::move(e)); }
  std::vector<std::string> _events;
};

using Events = std::vector<std::string>;

// A start reports the second, then the tick, then danger if the total is already at or below the
// threshold. A total of 0 also ends in the same call, and the time-up repeats "tick 0" and "sec 0"
// before "up".
TEST(CountdownTimerTest, StartReportsWholeSecondsBeforeTheTick) {
  struct Case {
    const char* name;
    int danger;
    float total;
    Events events;
    bool running;
  } cases[] = {
      {"plenty of time", 3, 10.0f, {"sec 10", "tick 10"}, true},
      {"fraction rounds up", 3, 4.2f, {"sec 5", "tick 4.2"}, true},
      {"at or below the threshold", 3, 2.5f, {"sec 3", "tick 2.5", "danger"}, true},
      {"no danger at threshold 0", 0, 2.5f, {"sec 3", "tick 2.5"}, true},
      {"negative threshold is 0", -4, 1.0f, {"sec 1", "tick 1"}, true},
      {"zero ends inside the start", 3, 0.0f,
       {"sec 0", "tick 0", "danger", "tick 0", "sec 0", "up"}, false},
      {"negative counts as zero", 3, -5.0f,
       {"sec 0", "tick 0", "danger", "tick 0", "sec 0", "up"}, false},
      {"NaN counts as zero", 0, std::numeric_limits<float>::quiet_NaN(),
       {"sec 0", "tick 0", "tick 0", "sec 0", "up"}, false},
      {"infinity saturates the whole seconds", 3, std::numeric_limits<float>::infinity(),
       {"sec " + std::to_string(std::numeric_limits<int>::max()), "tick inf"}, true},
      {"huge saturates the whole seconds", 3, 1e30f,
       {"sec " + std::to_string(std::numeric_limits<int>::max()), "tick 1e+30"}, true},
  };
  for (const Case& c : cases) {
    CountdownTimer timer(c.danger);
    // The log is attached before the start, because the events under test are raised inside Start
    // itself.
    EventLog log(timer);
    timer.Start(c.total);
    EXPECT_EQ(log.Take(), c.events) << c.name;
    EXPECT_EQ(timer.IsRunning(), c.running) << c.name;
  }
}

TEST(CountdownTimerTest, UpdatesReportTheTickBeforeTheWholeSeconds) {
  CountdownTimer timer(3);
  EventLog log(timer);
  timer.Start(5.0f);
  log.Take();
  // The steps run in order on one timer, so each expected value builds on the frames before it: 5
  // - 0.5 = 4.5 still rounds up to 5 and reports no second, and 4.5 - 0.75 = 3.75 rounds up to 4
  // and does.
  struct Step {
    float delta;
    Events events;
  } steps[] = {
      {0.5f, {"tick 4.5"}},
      {0.75f, {"tick 3.75", "sec 4"}},
      {-2.0f, {"tick 3.75"}},  // a negative frame counts as 0 but still ticks
      {std::numeric_limits<float>::quiet_NaN(), {"tick 3.75"}},
      {0.75f, {"tick 3", "sec 3", "danger"}},
      {1.0f, {"tick 2", "sec 2"}},  // danger fires once per start
      {2.5f, {"tick -0.5", "sec 0", "tick 0", "sec 0", "up"}},
      {1.0f, {}},  // idle after time-up
  };
  for (const Step& s : steps) {
    timer.Update(s.delta);
    EXPECT_EQ(log.Take(), s.events) << "after a frame of " << s.delta;
  }
  EXPECT_FALSE(timer.IsRunning());
  // The last step reached -0.5, as its tick shows, but the time kept after time-up is exactly 0.
  EXPECT_EQ(timer.RemainingSeconds(), 0.0f);
}

TEST(CountdownTimerTest, LastStepFromOnePointTwo) {
  CountdownTimer timer(3);
  timer.Start(1.2f);  // danger fires here already
  // Attached after the start, so the start's own events, danger among them, are missing from the
  // lists below.
  EventLog log(timer);
  timer.Update(0.5f);
  EXPECT_EQ(log.Take(), (Events{"tick 0.7", "sec 1"}));
  timer.Update(0.9f);
  EXPECT_EQ(log.Take(), (Events{"tick -0.2", "sec 0", "tick 0", "sec 0", "up"}));

  // With a threshold of 1 the start at 1.2 is still above it, so danger waits for the frame that
  // reaches 0.7.
  CountdownTimer late(1);
  late.Start(1.2f);
  EventLog lateLog(late);
  late.Update(0.5f);
  late.Update(0.9f);
  EXPECT_EQ(lateLog.Take(),
            (Events{"tick 0.7", "sec 1", "danger", "tick -0.2", "sec 0", "tick 0", "sec 0", "up"}));
}

TEST(CountdownTimerTest, StopKeepsTheTimeAndSilencesUpdates) {
  CountdownTimer timer(3);
  timer.Start(10.0f);
  timer.Update(1.5f);
  EventLog log(timer);
  timer.Stop();
  timer.Update(1.0f);
  // Neither the stop nor the update after it raises anything, and the time stays at 10 - 1.5 =
  // 8.5.
  EXPECT_EQ(log.Take(), Events{});
  EXPECT_FLOAT_EQ(timer.RemainingSeconds(), 8.5f);
  EXPECT_FALSE(timer.IsRunning());

  timer.Start(2.0f);  // a new start arms the danger event again
  EXPECT_EQ(log.Take(), (Events{"sec 2", "tick 2", "danger"}));
}

TEST(CountdownTimerTest, RestartWhileRunningStartsOver) {
  CountdownTimer timer(3);
  timer.Start(2.0f);
  EventLog log(timer);
  // The start at 2 has already fired danger. Starting again replaces the remaining time and arms
  // danger anew, so it fires once more when 6 - 3 reaches the threshold.
  timer.Start(6.0f);
  timer.Update(3.0f);
  EXPECT_EQ(log.Take(), (Events{"sec 6", "tick 6", "tick 3", "sec 3", "danger"}));
}

TEST(CountdownTimerTest, ListenerMayDropTheCountdownAtTimeUp) {
  // The owner's time-up handler releases the last reference, as the test controller does.
  auto timer = std::make_shared<CountdownTimer>(3);
  // Watches the timer without keeping it alive, so it shows whether any owner is left once Update
  // has returned.
  std::weak_ptr<CountdownTimer> watch = timer;
  std::vector<std::string> events;
  timer->OnTimeUp.Subscribe([&] {
    timer->Stop();
    timer.reset();
    events.push_back("up");
  });
  timer->Start(0.5f);
  timer->Update(1.0f);
  EXPECT_EQ(events, Events{"up"});
  EXPECT_TRUE(watch.expired());
}

TEST(CountdownTimerTest, ListenerMayDropTheCountdownMidStep) {
  auto timer = std::make_shared<CountdownTimer>(3);
  std::weak_ptr<CountdownTimer> watch = timer;
  int upCount = 0;
  // The tick is raised twice in this start, and the second reset acts on an empty pointer, which
  // does nothing.
  timer->OnTick.Subscribe([&](float) { timer.reset(); });
  timer->OnTimeUp.Subscribe([&] { ++upCount; });
  timer->Start(0.0f);  // dropped in the first tick, yet the step finishes safely
  EXPECT_TRUE(watch.expired());
  // Dropping the last outside reference is not a stop, so the step still goes on to the time-up.
  EXPECT_EQ(upCount, 1);
}

// A frame of 5 takes the time from 5 to 0, which would fire danger and then the time-up. The
// listener acts at danger, so "up" must not follow in either case.
TEST(CountdownTimerTest, StopOrRestartFromAListenerEndsTheStep) {
  struct Case {
    const char* name;
    bool restart;  // else stop
    Events events;
    bool running;
  } cases[] = {
      {"stop at danger: no time-up", false, {"tick 0", "sec 0", "danger"}, false},
      {"restart at danger: the new run stands", true,
       {"tick 0", "sec 0", "danger", "sec 30", "tick 30"}, true},
  };
  for (const Case& c : cases) {
    auto timer = std::make_shared<CountdownTimer>(3);
    timer->Start(5.0f);
    // Subscribed before the acting listener, so "danger" is logged ahead of the events that the
    // nested restart raises.
    EventLog log(*timer);
    timer->OnDanger.Subscribe([&] {
      if (c.restart)
        timer->Start(30.0f);
      else
        timer->Stop();
    });
    timer->Update(5.0f);
    EXPECT_EQ(log.Take(), c.events) << c.name;
    EXPECT_EQ(timer->IsRunning(), c.running) << c.name;
  }
}

}  // namespace
}  // namespace NmtTest::Core
