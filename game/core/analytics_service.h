#pragma once
// Analytics events as log lines and nowhere else: "[Analytics] name | key=value, ...".
//   AnalyticsService::Log("lamp_open", {{"scene", scene}, {"lamp_id", lampId}});
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// One value of an event: none, a string, a bool, an int32, a float32 or an enumeration value.
// An enumeration prints the name its EnumName gives (found beside the type), else its number.
class AnalyticsValue {
 public:
  AnalyticsValue() = default;  // none: prints "null"
  AnalyticsValue(std::nullptr_t) {}
  AnalyticsValue(std::string text) : _value(std::move(text)) {}
  AnalyticsValue(std::string_view text) : _value(std::string(text)) {}
  // Without this a string literal would turn into a bool.
  AnalyticsValue(const char* text) {
    if (text) _value = std::string(text);
  }
  AnalyticsValue(bool flag) : _value(flag) {}
  AnalyticsValue(std::int32_t number) : _value(number) {}
  AnalyticsValue(float number) : _value(number) {}
  template <class E>
    requires std::is_enum_v<E>
  AnalyticsValue(E value) {
    Enumerated e{{}, static_cast<std::int64_t>(value)};
    if constexpr (requires { { EnumName(value) } -> std::convertible_to<std::string_view>; })
      e.name = std::string(EnumName(value));
    _value = std::move(e);
  }

  // The value as the line shows it, in the current culture.
  std::string Text() const;

 private:
  struct Enumerated {
    std::string name;  // empty: the value has no name
    std::int64_t number = 0;
  };
  std::variant<std::monostate, std::string, bool, std::int32_t, float, Enumerated> _value;
};

// An event's data: keys in the order they were first set; setting a key again replaces its
// value in place.
class AnalyticsData {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  AnalyticsData() = default;
  AnalyticsData(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Set(e.first, e.second);
  }
  AnalyticsData& Set(std::string_view key, AnalyticsValue value);
  const std::vector<Entry>& Entries() const { return _entries; }
  bool Empty() const { return _entries.empty(); }

 private:
  std::vector<Entry> _entries;
};

class AnalyticsService {
 public:
  AnalyticsService() = delete;

  // One information line; nothing for a name that is empty or only white space.
  static void Log(std::string_view eventName, const AnalyticsData& data = {});
};
