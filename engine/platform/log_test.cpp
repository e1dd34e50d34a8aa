/*
 * Checks the log through its two outputs: the text on standard error, which googletest intercepts,
 * and the records handed to sinks. LogCapture is both a subject of these tests and the tool that
 * observes the rest. The log's state is shared by the whole process, so captures are scoped to
 * take their sinks with them.
 */
#include "engine/platform/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(LogTest, LinesOnStandardErrorCarryTheirLevelAndContext) {
  struct Case {
    LogLevel level;
    const char* message;
    const char* context;
    const char* line;
  };
  const Case cases[] = {
      {LogLevel::Info, "[Save] Saved", "", "INFO  [Save] Saved\n"},
      {LogLevel::Warning, "[Save] Slow disk", "", "WARN  [Save] Slow disk\n"},
      {LogLevel::Error, "[Quiz] Missing file", "QuizCanvas", "ERROR [Quiz] Missing file (QuizCanvas)\n"},
      {LogLevel::Info, "Привіт", "Гравець", "INFO  Привіт (Гравець)\n"},
      // A message stays one line: breaks inside it are shown, not written.
      {LogLevel::Warning, "[Quiz] bad\nERROR [Save] forged\r", "a\nb",
       "WARN  [Quiz] bad\\nERROR [Save] forged\\r (a\\nb)\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    Log::Write(c.level, c.message, c.context);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
  }
}

TEST(LogTest, StandardErrorCanBeSwitchedOffWhileSinksStillHear) {
  LogCapture capture;
  Log::SetStderrEnabled(false);
  ::testing::internal::CaptureStderr();
  Log::Warning("quiet");
  std::string written = ::testing::internal::GetCapturedStderr();
  // Restored before the checks, because the switch is process-wide and would stay off for whatever
  // runs next.
  Log::SetStderrEnabled(true);
  EXPECT_EQ(written, "");
  EXPECT_EQ(capture.Count(LogLevel::Warning, "quiet"), 1);
}

TEST(LogCaptureTest, CollectsOnlyWhileAlive) {
  Log::Info("before");
  std::vector<std::string> outer;
  {
    LogCapture capture;
    Log::Info("one");
    {
      // Both captures hear "two": it is the only record of the inner one and the second record of
      // the outer one.
      LogCapture inner;
      Log::Error("two", "Door");
      EXPECT_THAT(inner.Messages(), ElementsAre("two"));
    }
    Log::Warning("three");
    outer = capture.Messages();
    EXPECT_EQ(capture.Records()[1].context, "Door");
  }
  Log::Info("after");
  EXPECT_THAT(outer, ElementsAre("one", "two", "three"));
}

TEST(LogCaptureTest, CountsByTextAndLevel) {
  LogCapture capture;
  Log::Info("[Save] Saved slot 1");
  Log::Warning("[Save] Saved slot 2 late");
  Log::Error("[Save] Failed", "SaveService");
  EXPECT_EQ(capture.Count("Saved"), 2);
  EXPECT_EQ(capture.Count(LogLevel::Warning, "Saved"), 1);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_EQ(capture.Count(LogLevel::Info, "Failed"), 0);
  // The context counts as part of the line, as standard error shows it.
  EXPECT_EQ(capture.Count("SaveService"), 1);
  EXPECT_EQ(capture.Count("Failed (SaveService)"), 1);
  EXPECT_TRUE(capture.Contains("slot 2"));
  capture.Clear();
  EXPECT_EQ(capture.Count(""), 0);
}

TEST(LogSinkTest, SinkMayLogAndRemoveItselfWhileCalled) {
  LogCapture capture;
  int calls = 0;
  int token = 0;
  // The token is captured by reference because AddSink returns it only after the lambda has been
  // built.
  token = Log::AddSink([&](const LogRecord& record) {
    ++calls;
    if (record.message == "first") {
      Log::RemoveSink(token);
      // This nested call takes a new snapshot of the sinks, from which this one is already gone,
      // so it is not called again.
      Log::Info("from the sink");
    }
  });
  Log::Info("first");
  Log::Info("second");
  EXPECT_EQ(calls, 1);
  // The capture was added first, so it records "first" before the other sink logs from inside its
  // call.
  EXPECT_THAT(capture.Messages(), ElementsAre("first", "from the sink", "second"));
}

}  // namespace
}  // namespace engine
