/*
 * Runs a table of pair lists through ToDictionary and compares whole maps, so a stray or missing
 * key fails too.
 */
#include "game/nmt_test/core/quiz_records.h"

#include <gtest/gtest.h>

namespace NmtTest::Core {
namespace {

using Dictionary = std::map<std::string, std::string>;

TEST(SerializableStringMapTest, ToDictionarySkipsEmptyKeysAndLetsTheLastPairWin) {
  struct Case {
    const char* name;
    std::vector<StringPair> items;
    Dictionary dictionary;
  } cases[] = {
      {"no pairs", {}, {}},
      {"empty key skipped, later duplicate wins", {{"1", "B"}, {"", "C"}, {"1", "D"}}, {{"1", "D"}}},
      {"empty values kept as they are", {{"1", ""}, {"2", "A"}}, {{"1", ""}, {"2", "A"}}},
      {"keys compare exactly", {{"a", "A"}, {"A", "B"}, {"a ", "C"}},
       {{"a", "A"}, {"A", "B"}, {"a ", "C"}}},
  };
  for (const Case& c : cases) {
    // Aggregate initialization fills items directly; the case name in the failure message tells
    // which row broke.
    SerializableStringMap map{c.items};
    EXPECT_EQ(map.ToDictionary(), c.dictionary) << c.name;
  }
}

}  // namespace
}  // namespace NmtTest::Core
