#include "game/core/analytics_service.h"

#include "engine/platform/culture.h"
#include "engine/platform/log.h"
#include "engine/platform/number_text.h"
#include "engine/platform/unicode.h"

namespace {

std::string IntegerText(std::int64_t n) {
  if (n >= 0) return std::to_string(n);
  // Through unsigned, so the lowest value has digits too.
  auto magnitude = static_cast<std::uint64_t>(-(n + 1)) + 1u;
  return engine::Culture::Current().minusSign + std::to_string(magnitude);
}

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

std::string AnalyticsValue::Text() const {
  return std::visit(
      Overloaded{
          [](std::monostate) -> std::string { return "null"; },
          [](const std::string& s) { return s; },
          [](bool b) -> std::string { return b ? "True" : "False"; },
          [](std::int32_t i) { return IntegerText(i); },
          [](float f) { return engine::FormatGeneral(static_cast<double>(f)); },
          [](const Enumerated& e) { return e.name.empty() ? IntegerText(e.number) : e.name; },
      },
      _value);
}

AnalyticsData& AnalyticsData::Set(std::string_view key, AnalyticsValue value) {
  for (auto& e : _entries)
    if (e.first == key) {
      e.second = std::move(value);
      return *this;
    }
  _entries.emplace_back(std::string(key), std::move(value));
  return *this;
}

namespace {

std::string FormatLine(std::string_view eventName, const AnalyticsData& data) {
  if (engine::unicode::IsBlank(eventName)) return {};
  std::string line = "[Analytics] ";
  line += eventName;
  if (data.Empty()) return line;
  line += " | ";
  bool first = true;
  for (const auto& [key, value] : data.Entries()) {
    if (!first) line += ", ";
    first = false;
    line += key;
    line += '=';
    line += value.Text();
  }
  return line;
}

}  // namespace

void AnalyticsService::Log(std::string_view eventName, const AnalyticsData& data) {
  std::string line = FormatLine(eventName, data);
  if (!line.empty()) engine::Log::Info(line);
}
