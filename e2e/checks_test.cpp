// The kit's checks on a run's log, on runs made up here: which lines a clean run may have.
#include "e2e/checks.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

using engine::LogLevel;

Result Logged(std::vector<LogLine> log) {
  Result r;
  r.log = std::move(log);
  return r;
}

TEST(E2eChecks, OnlyTheNoSoundDeviceWarningIsExpected) {
  const LogLine noDevice{LogLevel::Warning, "[Audio] No sound: no device; sounds are not heard"};
  struct Case {
    const char* name;
    std::vector<LogLine> log;
    std::vector<std::string> unexpected;
  };
  const Case cases[] = {
      {"info only", {{LogLevel::Info, "[App] Scene Boot"}}, {}},
      {"no device", {noDevice}, {}},
      {"another audio warning", {{LogLevel::Warning, "[Audio] Clip 'x' not found"}}, {"[Audio] Clip 'x' not found"}},
      {"the words elsewhere", {{LogLevel::Warning, "[Save] sounds are not heard"}}, {"[Save] sounds are not heard"}},
      {"an error, then a warning", {noDevice, {LogLevel::Warning, "[UI] w"}, {LogLevel::Error, "[App] e"}},
       {"[App] e", "[UI] w"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Logged(c.log);
    EXPECT_EQ(UnexpectedLines(r), c.unexpected);
    EXPECT_EQ(ErrorsAndWarnings(r).size(), c.unexpected.size() + (c.log.front().text == noDevice.text));
  }
}

TEST(E2eChecks, AnalyticsAreReadInTheOrderLogged) {
  const Result r = Logged({{LogLevel::Info, "[Analytics] lamp_open | lamp_id=0"},
                           {LogLevel::Info, "[Quiz] lamp_result"},
                           {LogLevel::Info, "[Analytics] quiz_start | lamp_id=0"},
                           {LogLevel::Info, "[Analytics] lamp_result | lamp_id=0, score=200"},
                           {LogLevel::Info, "[Analytics] lamp_open_more | lamp_id=1"}});
  EXPECT_EQ(AnalyticsLines(r), (std::vector<std::string>{"lamp_open | lamp_id=0", "quiz_start | lamp_id=0",
                                                          "lamp_result | lamp_id=0, score=200",
                                                          "lamp_open_more | lamp_id=1"}));
  EXPECT_EQ(AnalyticsOrder(r, {"lamp_result", "lamp_open"}), (std::vector<std::string>{"lamp_open", "lamp_result"}));
  EXPECT_EQ(Field(r.Analytics("lamp_result").at(0), "score"), "200");
  EXPECT_EQ(Field(r.Analytics("lamp_result").at(0), "passed"), "<none>");
}

TEST(E2eChecks, AWorldStatePairsItsIdsWithTheirValues) {
  const auto level = engine::Json::parse(
      R"({"worldStateIds": ["door_1", "bridge_1"], "worldStateValues": [1, 0], "inventoryItemIds": ["key", "rope"]})");
  EXPECT_EQ(WorldState(level), (std::map<std::string, int>{{"bridge_1", 0}, {"door_1", 1}}));
  EXPECT_TRUE(WorldState(engine::Json::parse(R"({"worldStateIds": [], "worldStateValues": []})")).empty());
  EXPECT_EQ(Strings(level["inventoryItemIds"]), (std::vector<std::string>{"key", "rope"}));
}

}  // namespace
}  // namespace e2e
