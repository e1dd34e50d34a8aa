#pragma once
// The game's log: information, warning and error lines to standard error ("INFO  text",
// "WARN  text", "ERROR text", the context appended as " (context)"), plus sinks that tests
// (and tools) can read. With standard error off and no sink, a line costs next to nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
  LogLevel level = LogLevel::Info;
  std::string message;
  std::string context;  // name of the object the line is about; empty when none
};

class Log {
 public:
  static void Info(std::string_view message, std::string_view context = {});
  static void Warning(std::string_view message, std::string_view context = {});
  static void Error(std::string_view message, std::string_view context = {});
  static void Write(LogLevel level, std::string_view message, std::string_view context = {});

  using Sink = std::function<void(const LogRecord&)>;
  // Sinks run on the thread that logs, in the order they were added.
  static int AddSink(Sink sink);  // returns a token for RemoveSink
  static void RemoveSink(int token);
  static void SetStderrEnabled(bool enabled);  // on by default
};

// Collects every log line written while it lives (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogRecord>& Records() const { return _records; }
  // Lines (of any level, or of the given one) that contain the text.
  int Count(std::string_view text) const;
  int Count(LogLevel level, std::string_view text = {}) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }
  std::vector<std::string> Messages() const;  // the message texts, without their context
  void Clear() { _records.clear(); }

 private:
  std::vector<LogRecord> _records;
  int _token = 0;
};

std::string_view ToString(LogLevel level);  // "Info", "Warning", "Error"

}  // namespace engine
