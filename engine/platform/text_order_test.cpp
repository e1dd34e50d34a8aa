#include "engine/platform/text_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/culture.h"

namespace engine {
namespace {

class TextOrderTest : public ::testing::Test {
 protected:
  void TearDown() override { Culture::SetCurrent(Culture::Invariant()); }
};

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST_F(TextOrderTest, ComparesAsTheCurrentCultureOrdersText) {
  struct Case {
    const char* culture;  // "invariant" or "uk-UA"
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      // Letters before case: byte order would put every capital first.
      {"invariant", "apple", "Banana", -1},
      {"invariant", "a", "A", -1},
      {"invariant", "SingleChoice:1of5", "MatchingMatrix:4x5", 1},
      {"invariant", "same", "same", 0},
      {"invariant", "", "a", -1},
      // Ґ (U+0490) lies above Д (U+0414) in code points; both orders put it after Г.
      {"invariant", "Ґава", "Дуб", -1},
      {"uk-UA", "ґава", "дуб", -1},
      // The root order takes Ї for І with a mark, so the next letter decides; Ukrainian has
      // Ї as a letter of its own after І.
      {"invariant", "їа", "іб", -1},
      {"uk-UA", "їа", "іб", 1},
      {"uk-UA", "Єва", "ера", 1},
      // Digits are compared one by one, as text.
      {"uk-UA", "10", "9", -1},
  };
  for (const Case& c : cases) {
    Culture::SetCurrent(std::string(c.culture) == "uk-UA" ? Culture::Ukrainian()
                                                          : Culture::Invariant());
    EXPECT_EQ(Sign(CompareText(c.a, c.b)), c.expected) << c.culture << ": " << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(CompareText(c.b, c.a)), -c.expected) << c.culture << ": " << c.b << " vs " << c.a;
  }
}

TEST_F(TextOrderTest, SortsWithTheCultureOfTheMomentAfterASwitch) {
  std::vector<std::string> words = {"їжа", "іти", "ігри"};
  Culture::SetCurrent(Culture::Ukrainian());
  std::sort(words.begin(), words.end(), TextLess{});
  EXPECT_EQ(words, (std::vector<std::string>{"ігри", "іти", "їжа"}));
  Culture::SetCurrent(Culture::Invariant());
  std::sort(words.begin(), words.end(), TextLess{});
  EXPECT_EQ(words, (std::vector<std::string>{"ігри", "їжа", "іти"}));
}

TEST_F(TextOrderTest, UnknownCultureAndBrokenTextStillCompare) {
  Culture odd = Culture::Invariant();
  odd.name = "not a tag";
  Culture::SetCurrent(odd);
  EXPECT_LT(CompareText("a", "b"), 0);
  Culture::SetCurrent(Culture::Ukrainian());
  const std::string broken = "\xff\xfe";
  EXPECT_NE(CompareText(broken, "а"), 0);
  EXPECT_EQ(CompareText(broken, broken), 0);
}

}  // namespace
}  // namespace engine
