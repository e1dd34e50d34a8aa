/*
 * Raises events against listeners that record their calls in local vectors or counters, then
 * compares the record with the expected order. Several listeners change the event from inside a
 * raise, which exercises the snapshot Raise walks and the removed flag it checks before a call.
 * The last test identifies subscriptions by object and method instead of by token.
 */
#include "engine/platform/event.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(EventTest, ListenersRunInSubscriptionOrderWithTheArguments) {
  Event<int, const std::string&> event;
  std::vector<std::string> calls;
  event.Subscribe([&](int n, const std::string& s) { calls.push_back(fmt::format("a{}{}", n, s)); });
  event.Subscribe([&](int n, const std::string& s) { calls.push_back(fmt::format("b{}{}", n, s)); });
  event.Raise(1, "x");
  EXPECT_THAT(calls, ElementsAre("a1x", "b1x"));
}

TEST(EventTest, SubscribingDuringARaiseWaitsForTheNextRaise) {
  Event<> event;
  std::vector<std::string> calls;
  event.Subscribe([&] {
    calls.push_back("first");
    // The size is 1 only during the first raise, so "late" is subscribed once; the second raise
    // finds size 2 here.
    if (calls.size() == 1) event.Subscribe([&] { calls.push_back("late"); });
  });
  event.Raise();
  EXPECT_THAT(calls, ElementsAre("first"));
  event.Raise();
  EXPECT_THAT(calls, ElementsAre("first", "first", "late"));
}

TEST(EventTest, ListenerRemovedDuringARaiseIsNotCalled) {
  Event<> event;
  std::vector<std::string> calls;
  // Captured by reference because the token exists only after the second Subscribe below; the
  // first listener reads it during the raise.
  int second = 0;
  event.Subscribe([&] {
    calls.push_back("first");
    event.Unsubscribe(second);
  });
  second = event.Subscribe([&] { calls.push_back("second"); });
  event.Raise();
  EXPECT_THAT(calls, ElementsAre("first"));
  EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(EventTest, ListenerMayRemoveItselfAndClearAll) {
  Event<> event;
  int selfCalls = 0, clearingCalls = 0, lastCalls = 0;
  int self = 0;
  // The listener reads `self` when it runs, by which time Subscribe has returned and stored the
  // token.
  self = event.Subscribe([&] {
    ++selfCalls;
    event.Unsubscribe(self);
  });
  event.Subscribe([&] {
    if (++clearingCalls == 2) event.Clear();
  });
  event.Subscribe([&] { ++lastCalls; });
  event.Raise();
  event.Raise();  // the second listener clears: the third is not called this time
  event.Raise();
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(clearingCalls, 2);
  EXPECT_EQ(lastCalls, 1);
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(EventTest, ThrowingListenerIsLoggedAndTheRestStillRun) {
  Event<> event;
  bool after = false;
  event.Subscribe([] { throw std::runtime_error("broken listener"); });
  // An int is not a std::exception, so this one reaches the catch-all branch, whose message
  // carries no listener text: two errors, one containing "broken listener".
  event.Subscribe([] { throw 42; });
  event.Subscribe([&] { after = true; });
  LogCapture capture;
  event.Raise();
  EXPECT_TRUE(after);
  EXPECT_EQ(capture.Count(LogLevel::Error, "broken listener"), 1);
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

// Both screens append to one shared vector, so the order of calls across objects shows; the name
// tells them apart.
struct Screen {
  std::vector<std::string>* calls;
  std::string name;
  void OnChanged(int n) { calls->push_back(fmt::format("{}{}", name, n)); }
  void OnOther(int n) { calls->push_back(fmt::format("{}other{}", name, n)); }
};

TEST(EventTest, MethodSubscriptionsAreRemovedByIdentityLastFirst) {
  Event<int> event;
  std::vector<std::string> calls;
  Screen a{&calls, "a"}, b{&calls, "b"};
  event.Subscribe(&a, &Screen::OnChanged);
  event.Subscribe(&b, &Screen::OnChanged);
  event.Subscribe(&a, &Screen::OnOther);
  event.Subscribe(&a, &Screen::OnChanged);
  // Removing the first match instead would leave b, aother, a and give "b1", "aother1", "a1".
  event.Unsubscribe(&a, &Screen::OnChanged);  // only the last of a's two goes
  event.Unsubscribe(&b, &Screen::OnOther);    // never subscribed: nothing happens
  event.Raise(1);
  EXPECT_THAT(calls, ElementsAre("a1", "b1", "aother1"));
}

}  // namespace
}  // namespace engine
