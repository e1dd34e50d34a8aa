/*
 * Gathers log records for tests by registering itself as a sink on construction and removing that
 * sink by its token on destruction. In between, each logged line is copied into the record list,
 * which the counting and message methods walk in order.
 */
#include "engine/platform/log.h"

namespace engine {
namespace {

bool LineContains(const LogRecord& record, std::string_view text) {
  if (text.empty()) return true;
  if (record.message.find(text) != std::string::npos) return true;
  if (record.context.empty()) return false;
  // The text may span the message and its context as the line shows them.
  std::string line = record.message + " (" + record.context + ")";
  return line.find(text) != std::string::npos;
}

}  // namespace

LogCapture::LogCapture() {
  // The sink holds this object's address, so the object must stay where it is; the class forbids
  // copying.
  _token = Log::AddSink([this](const LogRecord& record) { _records.push_back(record); });
}

LogCapture::~LogCapture() { Log::RemoveSink(_token); }

int LogCapture::Count(std::string_view text) const {
  int count = 0;
  for (const LogRecord& record : _records)
    if (LineContains(record, text)) ++count;
  return count;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
  int count = 0;
  for (const LogRecord& record : _records)
    if (record.level == level && LineContains(record, text)) ++count;
  return count;
}

std::vector<std::string> LogCapture::Messages() const {
  std::vector<std::string> messages;
  messages.reserve(_records.size());
  for (const LogRecord& record : _records) messages.push_back(record.message);
  return messages;
}

}  // namespace engine
