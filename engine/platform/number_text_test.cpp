/*
 * Pins down the exact text and the exact integers that the number functions give, mainly at the
 * values where rounding, layout or range changes. The formatting tests run tables of cases through
 * a shared fixture, which sets the current culture to invariant and then Ukrainian for each value.
 * The conversion tests need no culture and use plain tables. Parsing is checked both for what it
 * takes and for what it refuses, including a culture with its own minus sign.
 */
#include "engine/platform/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <optional>
#include <vector>

#include "engine/platform/culture.h"

namespace engine {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One value with its expected text in both cultures; the two differ just in the decimal separator,
// so whole numbers read the same twice.
struct TextCase {
  double value;
  const char* invariant;
  const char* ukrainian;
};

class NumberTextTest : public ::testing::Test {
 protected:
  // The current culture is process-wide, and googletest destroys the fixture after each test even
  // when a check failed, so no test leaves its culture to the next.
  ~NumberTextTest() override { Culture::SetCurrent(Culture::Invariant()); }

  template <class Format>
  void Check(const std::vector<TextCase>& cases, Format format) {
    // The culture is set anew for each case, so the order of the cases does not matter.
    for (const TextCase& c : cases) {
      Culture::SetCurrent(Culture::Invariant());
      EXPECT_EQ(format(c.value), c.invariant) << "value " << c.value;
      Culture::SetCurrent(Culture::Ukrainian());
      EXPECT_EQ(format(c.value), c.ukrainian) << "value " << c.value << " (uk-UA)";
    }
  }
};

TEST_F(NumberTextTest, GeneralHasSevenSignificantDigitsAtMost) {
  Check({
            {130, "130", "130"},
            {142.5, "142.5", "142,5"},
            {400.0f / 3.0f, "133.3333", "133,3333"},
            {400.0 / 3.0, "133.3333", "133,3333"},
            {1.0 / 3.0, "0.3333333", "0,3333333"},
            {0.1f, "0.1", "0,1"},
            {0, "0", "0"},
            {-0.0, "0", "0"},
            {-2.5, "-2.5", "-2,5"},
            {9999999, "9999999", "9999999"},
            {123456.7, "123456.7", "123456,7"},
            {1234567.8, "1234568", "1234568"},
            {0.0001, "0.0001", "0,0001"},
            {0.00012345678, "0.0001234568", "0,0001234568"},
        },
        FormatGeneral);
}

// The first exponents past the positional range are 7 and -5. An exponent is padded to two digits
// but may be longer, as 1E+100 shows.
TEST_F(NumberTextTest, GeneralUsesExponentFormFromTenMillionAndBelowOneTenThousandth) {
  Check({
            {1e7, "1E+07", "1E+07"},
            {12345678, "1.234568E+07", "1,234568E+07"},
            {9999999.5, "1E+07", "1E+07"},  // rounding carries into the exponent form
            {1e20, "1E+20", "1E+20"},
            {1e100, "1E+100", "1E+100"},
            {std::numeric_limits<float>::max(), "3.402823E+38", "3,402823E+38"},
            {1e-5, "1E-05", "1E-05"},
            {1.5e-5, "1.5E-05", "1,5E-05"},
            {-1.234e-7, "-1.234E-07", "-1,234E-07"},
            {-1e-5, "-1E-05", "-1E-05"},
        },
        FormatGeneral);
}

TEST_F(NumberTextTest, NonFiniteValuesHaveNames) {
  // The three functions have one signature, so the braced list deduces a single function pointer
  // type.
  for (auto format : {FormatGeneral, FormatFixed1, FormatUpTo2})
    Check({{kNaN, "NaN", "NaN"}, {kInf, "Infinity", "Infinity"}, {-kInf, "-Infinity", "-Infinity"}},
          format);
}

// The carry in 9.96 has to add a whole digit and give 10.0. 1e7 stays positional here, unlike in
// FormatGeneral, because fixed decimals have no exponent form.
TEST_F(NumberTextTest, FixedOneRoundsHalvesAwayFromZeroOnTheDecimalValue) {
  Check({
            {0, "0.0", "0,0"},
            {3, "3.0", "3,0"},
            {142.5, "142.5", "142,5"},
            {2.25, "2.3", "2,3"},
            {-2.25, "-2.3", "-2,3"},
            // Binary expansions just below the half: 2.35 is 2.34999990463... as a float.
            {2.35, "2.4", "2,4"},
            {2.35f, "2.4", "2,4"},
            {0.95f, "1.0", "1,0"},
            {0.05, "0.1", "0,1"},
            {-0.05, "-0.1", "-0,1"},
            {9.96, "10.0", "10,0"},
            {1e7, "10000000.0", "10000000,0"},
            {1e-10, "0.0", "0,0"},
        },
        FormatFixed1);
}

// -0.04 rounds away to no digits at all, and the sign is written only when digits remain; -0.05 in
// the test above still keeps its sign.
TEST_F(NumberTextTest, FixedOneNeverShowsNegativeZero) {
  Check({{-0.0, "0.0", "0,0"}, {-0.04, "0.0", "0,0"}, {-1e-12, "0.0", "0,0"}}, FormatFixed1);
}

// 99.995 rounds to 100.00 and then loses both zeros but not those of the whole part. The sum 0.1 +
// 0.2 is 0.30000000000000004 as a double, which two decimals bring back to 0.3.
TEST_F(NumberTextTest, UpToTwoDropsTrailingZerosAndRoundsHalvesAway) {
  Check({
            {3, "3", "3"},
            {2.5, "2.5", "2,5"},
            {2.345, "2.35", "2,35"},
            {2.345f, "2.35", "2,35"},
            {1.005, "1.01", "1,01"},
            {1.005f, "1.01", "1,01"},
            {0.125, "0.13", "0,13"},
            {-0.125, "-0.13", "-0,13"},
            {99.995, "100", "100"},
            {0.1 + 0.2, "0.3", "0,3"},
            {12345.678, "12345.68", "12345,68"},
            {-1.5, "-1.5", "-1,5"},
            {0.0001, "0", "0"},
        },
        FormatUpTo2);
}

// -0.005 is the counterpart: it is a half, rounds away to -0.01 and therefore keeps its sign.
TEST_F(NumberTextTest, UpToTwoNeverShowsNegativeZero) {
  Check({{-0.0, "0", "0"}, {-0.004, "0", "0"}, {-1e-300, "0", "0"}, {-0.005, "-0.01", "-0,01"}},
        FormatUpTo2);
}

TEST(NumberConversionTest, RoundHalfEvenSaturates) {
  struct Case {
    double value;
    int expected;
  };
  // Near the limits the halves still go to even: 2147483646.5 stays at 2147483646, while
  // -2147483648.5 has the odd floor -2147483649 and goes up to INT_MIN.
  const Case cases[] = {
      {0.5, 0},          {1.5, 2},           {2.5, 2},          {-0.5, 0},
      {-1.5, -2},        {-2.5, -2},         {2.4999, 2},       {2.5001, 3},
      {142.5, 142},      {143.5, 144},       {-7.2, -7},        {kNaN, 0},
      {1e10, INT_MAX},   {-1e10, INT_MIN},   {kInf, INT_MAX},   {-kInf, INT_MIN},
      {2147483646.5, 2147483646},            {2147483647.4, INT_MAX},
      {-2147483648.5, INT_MIN},              {-2147483647.5, INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(NumberConversionTest, ToIntSaturatingTruncatesTowardZero) {
  struct Case {
    double value;
    int expected;
  };
  // 2147483646.9 must stay one below INT_MAX, which shows that saturation does not begin too
  // early.
  const Case cases[] = {
      {2.9, 2},          {-2.9, -2},         {-0.5, 0},         {kNaN, 0},
      {1e10, INT_MAX},   {-1e10, INT_MIN},   {kInf, INT_MAX},   {-kInf, INT_MIN},
      {2147483647.9, INT_MAX},               {-2147483648.9, INT_MIN},
      {2147483646.9, 2147483646},
  };
  for (const Case& c : cases) EXPECT_EQ(ToIntSaturating(c.value), c.expected) << c.value;
}

TEST_F(NumberTextTest, UpToThreeDropsTrailingZerosAndRoundsHalvesAway) {
  Check({
            {1, "1", "1"},
            {1.2f, "1.2", "1,2"},
            {0.6, "0.6", "0,6"},
            {1.0005, "1.001", "1,001"},
            {2.3456, "2.346", "2,346"},
            {-0.0004, "0", "0"},
            {-0.0005, "-0.001", "-0,001"},
            {99.9995, "100", "100"},
        },
        FormatUpTo3);
}

TEST_F(NumberTextTest, PatternsTakeRequiredThenOptionalPlaces) {
  struct PatternCase {
    const char* pattern;
    double value;
    const char* invariant;
    const char* ukrainian;
  };
  // With "0.0#", 2.5 keeps its one required place and drops the optional one, whereas 2.346 fills
  // both.
  const PatternCase cases[] = {
      {"0", 72.5, "73", "73"},  // halves away from zero, unlike RoundHalfEven
      {"0", -0.4, "0", "0"},
      {"0.0", 61.4f, "61.4", "61,4"},
      {"0.00", 61.45f, "61.45", "61,45"},
      {"0.00", 3, "3.00", "3,00"},
      {"0.0#", 2.5, "2.5", "2,5"},
      {"0.0#", 2.346, "2.35", "2,35"},
      {"0.##", 2, "2", "2"},
      {"0.###", -0.0005, "-0.001", "-0,001"},
  };
  for (const PatternCase& c : cases) {
    Culture::SetCurrent(Culture::Invariant());
    // An empty optional never equals a text, so a refused pattern fails the check without being
    // dereferenced.
    EXPECT_EQ(FormatPattern(c.value, c.pattern), c.invariant) << c.pattern << " " << c.value;
    Culture::SetCurrent(Culture::Ukrainian());
    EXPECT_EQ(FormatPattern(c.value, c.pattern), c.ukrainian) << c.pattern << " (uk-UA)";
  }
}

// A comma is refused because patterns use a point in every culture. "0.#0" has a required place
// after an optional one, "00.0" has a second whole digit, and the last pattern asks for more than
// fifteen places.
TEST_F(NumberTextTest, PatternsOutsideTheKnownFormAreRefused) {
  for (const char* pattern : {"", ".0", "0.", "#.0", "0.#0", "0,0", "0.0x", "N2", "00.0",
                              "0.0000000000000000"})
    EXPECT_EQ(FormatPattern(1.5, pattern), std::nullopt) << '"' << pattern << '"';
}

TEST_F(NumberTextTest, TryParseInt32TakesDigitsWithASignAndSpaceAround) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  };
  // The longest run of nines would not fit in 64 bits either, so it relies on the parser stopping
  // early. "- 7" fails because space is trimmed only at the outer ends, before the sign is read.
  const std::vector<Case> cases = {
      {"7", 7},
      {" 7 ", 7},
      {"\t\n7\r", 7},
      {"+7", 7},
      {"-3", -3},
      {"007", 7},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"abc", std::nullopt},
      {"7.0", std::nullopt},
      {"7a", std::nullopt},
      {"7 7", std::nullopt},
      {"+-7", std::nullopt},
      {"- 7", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"\xD9\xA3", std::nullopt},  // an Arabic-Indic three is no ASCII digit
      {"\xC2\xA0" "7", std::nullopt},  // nor is a no-break space ASCII white space
  };
  for (const Case& c : cases) EXPECT_EQ(TryParseInt32(c.text), c.expected) << "'" << c.text << "'";
}

TEST_F(NumberTextTest, TryParseInt32TakesTheCulturesMinusSign) {
  Culture withTrueMinus = Culture::Invariant();
  withTrueMinus.minusSign = "\xE2\x88\x92";  // U+2212
  Culture::SetCurrent(withTrueMinus);
  // The literal is split because a hex escape takes in every hex digit that follows, and 1 and 2
  // are such digits.
  EXPECT_EQ(TryParseInt32("\xE2\x88\x92" "12"), -12);
  // The ASCII minus is still taken when the culture has another sign.
  EXPECT_EQ(TryParseInt32("-12"), -12);
  EXPECT_EQ(TryParseInt32("\xE2\x88\x92"), std::nullopt);
  // Only one sign is consumed, so the second one is met as a character that is no digit.
  EXPECT_EQ(TryParseInt32("-\xE2\x88\x92" "1"), std::nullopt);
  Culture::SetCurrent(Culture::Invariant());
  EXPECT_EQ(TryParseInt32("\xE2\x88\x92" "12"), std::nullopt);
}

}  // namespace
}  // namespace engine
