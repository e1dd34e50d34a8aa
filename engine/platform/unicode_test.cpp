#include "engine/platform/unicode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/icu_library.h"

namespace engine::unicode {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(UnicodeTest, CharacterClasses) {
  struct Case {
    char32_t c;
    bool space, letter;
  };
  const Case cases[] = {
      {U' ', true, false},     {U'\t', true, false},    {U'\n', true, false},
      {U'\r', true, false},    {0x0B, true, false},     {0x85, true, false},
      {0xA0, true, false},     {0x2007, true, false},   {0x2028, true, false},
      {0x3000, true, false},   {0x200B, false, false},  // zero-width space is not white space
      {U'a', false, true},     {U'Я', false, true},     {U'ї', false, true},
      {U'ґ', false, true},     {0x02BC, false, true},   // modifier-letter apostrophe
      {U'\'', false, false},   {0x2019, false, false},  {0x0301, false, false},
      {U'7', false, false},    {U'-', false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWhiteSpace(c.c), c.space) << std::hex << static_cast<unsigned>(c.c);
    EXPECT_EQ(IsLetter(c.c), c.letter) << std::hex << static_cast<unsigned>(c.c);
  }
}

// ASCII is answered without ICU; every answer must still be ICU's.
TEST(UnicodeTest, AsciiWhiteSpaceIsIcusWhiteSpace) {
  const icu::Library* icu = icu::Get();
  ASSERT_NE(icu, nullptr);
  for (char32_t c = 0; c < 0x80; ++c)
    EXPECT_EQ(IsWhiteSpace(c), static_cast<bool>(icu->isUWhiteSpace(static_cast<UChar32>(c))))
        << std::hex << static_cast<unsigned>(c);
}

// Ids and names are checked for blanks at every start; that must not load ICU. The check runs
// in a process of its own, where nothing has loaded ICU before.
TEST(UnicodeDeathTest, AsciiTextIsTrimmedWithoutLoadingIcu) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool trimmed = Trim(" \t ui.click \r\n") == "ui.click" && IsBlank(" \n ") &&
                             !IsBlank("quiz.open");
        std::exit(trimmed && !icu::IsLoaded() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Text beyond ASCII still gets ICU's answer, loading it.
  EXPECT_EQ(Trim("\xE3\x80\x80слово\xC2\xA0"), "слово");
  EXPECT_TRUE(icu::IsLoaded());
}

TEST(UnicodeTest, DecodeReplacesInvalidBytes) {
  struct Case {
    std::string utf8;
    std::u32string expected;
  };
  const Case cases[] = {
      {"", U""},
      {"abc", U"abc"},
      {"Київ", U"Київ"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\xFF" "b", U"a\uFFFDb"},
      {"\xD0", U"\uFFFD"},                    // cut in the middle of a letter
      {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
      {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.utf8), c.expected) << c.utf8;
}

TEST(UnicodeTest, EncodeRoundTripsAndReplacesNonCharacters) {
  const std::u32string text = U"Прем'єр \U0001F600 з\u0301амок";
  EXPECT_EQ(Decode(Encode(text)), text);
  EXPECT_EQ(Encode(U"Ґ"), "\xD2\x90");
  EXPECT_EQ(Encode(std::u32string{0xD800}), "\xEF\xBF\xBD");
  EXPECT_EQ(Encode(std::u32string{0x110000}), "\xEF\xBF\xBD");
}

TEST(UnicodeTest, TrimAndIsBlank) {
  struct Case {
    std::string text, trimmed;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"\t\n слово \r\n", "слово"},
      {"\xC2\xA0" "два слова\xE3\x80\x80", "два слова"},  // no-break and ideographic space
      {"a  b", "a  b"},
      {"\xE2\x80\x8B" "x", "\xE2\x80\x8B" "x"},  // zero-width space stays
      {" \xFF ", "\xFF"},                         // invalid bytes are kept, not trimmed away
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Trim(c.text), c.trimmed) << c.text;
    EXPECT_EQ(IsBlank(c.text), c.trimmed.empty()) << c.text;
  }
}

TEST(UnicodeTest, ToLowerIsTheSameEverywhere) {
  EXPECT_EQ(ToLower("ПРИВІТ, Ґанку! Їжак Є"), "привіт, ґанку! їжак є");
  EXPECT_EQ(ToLower("TITLE I"), "title i");  // no Turkish dotless i
  EXPECT_EQ(ToLower("ЗА\u0301МОК"), "за\u0301мок");
  EXPECT_EQ(ToLower(""), "");
}

TEST(RegexTest, WordsOfUkrainianText) {
  struct Case {
    const char* pattern;
    const char* text;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"[\\p{L}\\p{M}']+", "Прем'єр-міністр сказав", {"Прем'єр", "міністр", "сказав"}},
      // A typographic apostrophe is punctuation and splits the word unless the pattern names it.
      {"[\\p{L}\\p{M}']+", "м’ята", {"м", "ята"}},
      {"[\\p{L}\\p{M}'’]+", "м’ята і п'ять", {"м’ята", "і", "п'ять"}},
      // The modifier-letter apostrophe is a letter itself.
      {"[\\p{L}\\p{M}']+", "пʼять", {"пʼять"}},
      // A combining stress mark stays inside its word.
      {"[\\p{L}\\p{M}']+", "за\u0301мок, замо\u0301к", {"за\u0301мок", "замо\u0301к"}},
      {"[\\p{L}\\p{M}'-]+", "Прем'єр-міністр", {"Прем'єр-міністр"}},
      {"\\d+", "2024 рік, 12 місяців", {"2024", "12"}},
      {"\\p{Lu}\\p{Ll}*", "Київ і Львів", {"Київ", "Львів"}},
      {"\\p{L}+", "12 34 !!", {}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto regex = Regex::Compile(c.pattern, &error);
    ASSERT_TRUE(regex) << c.pattern << ": " << error;
    EXPECT_EQ(regex->FindAll(c.text), c.words) << c.pattern << " on " << c.text;
    EXPECT_EQ(regex->CountMatches(c.text), static_cast<int>(c.words.size())) << c.pattern;
    EXPECT_EQ(regex->Search(c.text), !c.words.empty()) << c.pattern;
  }
}

TEST(RegexTest, EmptyMatchesDoNotLoopForever) {
  auto regex = Regex::Compile("x*");
  ASSERT_TRUE(regex);
  EXPECT_EQ(regex->CountMatches("ab"), 3);  // before a, before b, at the end
}

TEST(RegexTest, BadPatternIsReported) {
  for (const char* pattern : {"[\\p{L}", "(", "\\p{NoSuchClass}", "a{2,1}"}) {
    std::string error;
    EXPECT_FALSE(Regex::Compile(pattern, &error)) << pattern;
    EXPECT_THAT(error, ::testing::HasSubstr(pattern));
  }
}

TEST(RegexTest, MovedRegexKeepsWorking) {
  auto compiled = Regex::Compile("\\p{L}+");
  ASSERT_TRUE(compiled);
  Regex moved = std::move(*compiled);
  EXPECT_THAT(moved.FindAll("раз, два"), ElementsAre("раз", "два"));
  EXPECT_THAT(compiled->FindAll("раз"), IsEmpty());  // moved from: matches nothing, no crash
}

}  // namespace
}  // namespace engine::unicode
