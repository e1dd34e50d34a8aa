#include "e2e/checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace e2e {

using engine::Json;
using engine::LogLevel;

namespace {

constexpr std::string_view kAnalytics = "[Analytics] ";

bool NoSoundDevice(const std::string& warning) {
  return warning.starts_with("[Audio]") && warning.find("sounds are not heard") != std::string::npos;
}

}  // namespace

std::vector<std::string> ErrorsAndWarnings(const Result& r) {
  auto out = r.Lines(LogLevel::Error);
  for (auto& w : r.Lines(LogLevel::Warning)) out.push_back(std::move(w));
  return out;
}

std::vector<std::string> UnexpectedLines(const Result& r) {
  auto out = r.Lines(LogLevel::Error);
  for (auto& w : r.Lines(LogLevel::Warning))
    if (!NoSoundDevice(w)) out.push_back(std::move(w));
  return out;
}

void ExpectCleanLog(const Result& r) {
  EXPECT_EQ(UnexpectedLines(r), std::vector<std::string>{}) << r.output;
}

std::vector<std::string> AnalyticsLines(const Result& r) {
  std::vector<std::string> out;
  for (const auto& line : r.log)
    if (line.text.starts_with(kAnalytics)) out.push_back(line.text.substr(kAnalytics.size()));
  return out;
}

std::vector<std::string> AnalyticsOrder(const Result& r, std::initializer_list<std::string_view> events) {
  std::vector<std::string> out;
  for (const auto& line : r.log)
    if (auto e = ParseAnalytics(line.text); e && std::find(events.begin(), events.end(), e->name) != events.end())
      out.push_back(e->name);
  return out;
}

std::string Field(const Fields& fields, std::string_view key) {
  for (const auto& [k, v] : fields)
    if (k == key) return v;
  return "<none>";
}

std::vector<std::string> Strings(const Json& list) {
  std::vector<std::string> out;
  for (const auto& v : list) out.push_back(v.get<std::string>());
  return out;
}

std::map<std::string, int> WorldState(const Json& level) {
  std::map<std::string, int> out;
  for (std::size_t i = 0; i < level["worldStateIds"].size(); ++i)
    out[level["worldStateIds"][i].get<std::string>()] = level["worldStateValues"][i].get<int>();
  return out;
}

std::vector<Step> ReadScript(const std::string& path) {
  std::ifstream in(path);
  std::vector<Step> steps;
  std::string line;
  while (std::getline(in, line)) steps.push_back(RawLine(line));
  return steps;
}

}  // namespace e2e
