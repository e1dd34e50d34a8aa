#include "engine/platform/log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace engine {
namespace {

struct SinkEntry {
  int token;
  Log::Sink sink;
};
using SinkList = std::vector<SinkEntry>;

// Sinks are copied on change and read through a snapshot, so a sink may log, add or remove
// sinks (a LogCapture ending inside a listener) without invalidating the walk in progress.
struct LogState {
  std::mutex mutex;
  std::shared_ptr<const SinkList> sinks = std::make_shared<SinkList>();
  int nextToken = 0;
  std::atomic<bool> hasSinks{false};
  std::atomic<bool> stderrEnabled{true};
};

LogState& State() {
  static LogState* state = new LogState();  // outlives every static that logs at exit
  return *state;
}

std::string_view Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "INFO  ";
    case LogLevel::Warning: return "WARN  ";
    case LogLevel::Error: return "ERROR ";
  }
  return "INFO  ";
}

// Line breaks inside a message are written as \n and \r, so that a message is always one line
// and text from a file cannot pass for a line of its own.
void AppendOnOneLine(std::string& line, std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else {
      line += c;
    }
  }
}

void WriteStderr(LogLevel level, std::string_view message, std::string_view context) {
  std::string line;
  line.reserve(8 + message.size() + context.size() + 4);
  line += Prefix(level);
  AppendOnOneLine(line, message);
  if (!context.empty()) {
    line += " (";
    AppendOnOneLine(line, context);
    line += ')';
  }
  line += '\n';
  // One write per line keeps lines whole when several threads log.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void Log::Info(std::string_view message, std::string_view context) {
  Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, std::string_view context) {
  Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, std::string_view context) {
  Write(LogLevel::Error, message, context);
}

void Log::Write(LogLevel level, std::string_view message, std::string_view context) {
  LogState& state = State();
  if (state.stderrEnabled.load(std::memory_order_relaxed)) WriteStderr(level, message, context);
  if (!state.hasSinks.load(std::memory_order_acquire)) return;
  std::shared_ptr<const SinkList> sinks;
  {
    std::lock_guard lock(state.mutex);
    sinks = state.sinks;
  }
  if (sinks->empty()) return;
  LogRecord record{level, std::string(message), std::string(context)};
  for (const SinkEntry& entry : *sinks) entry.sink(record);
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  auto copy = std::make_shared<SinkList>(*state.sinks);
  int token = ++state.nextToken;
  copy->push_back({token, std::move(sink)});
  state.sinks = std::move(copy);
  state.hasSinks.store(true, std::memory_order_release);
  return token;
}

void Log::RemoveSink(int token) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  auto copy = std::make_shared<SinkList>();
  for (const SinkEntry& entry : *state.sinks)
    if (entry.token != token) copy->push_back(entry);
  state.hasSinks.store(!copy->empty(), std::memory_order_release);
  state.sinks = std::move(copy);
}

void Log::SetStderrEnabled(bool enabled) {
  State().stderrEnabled.store(enabled, std::memory_order_relaxed);
}

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
  }
  return "Info";
}

}  // namespace engine
