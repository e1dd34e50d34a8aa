// The Ukrainian of every text the content ships (quiz files, scenes, templates, items): no Latin
// letter inside a Cyrillic word, no letter of another alphabet (ы, э, ё, ъ), the stress mark
// only after a vowel, one apostrophe character, no double space. Formulas and variables (a · b,
// πr²) are no Cyrillic words and pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/unicode.h"
#include "engine/serial/json_record.h"

namespace {

namespace fs = std::filesystem;

bool IsCyrillic(char32_t c) { return c >= 0x0400 && c <= 0x04FF; }
bool IsLatin(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsVowel(char32_t c) {
  static const std::u32string vowels = U"аеєиіїоуюяАЕЄИІЇОУЮЯ";
  return vowels.find(c) != std::u32string::npos;
}
constexpr char32_t kStress = 0x0301;
// What a text may use for an apostrophe besides the one the content uses (').
bool IsOtherApostrophe(char32_t c) { return c == 0x2019 || c == 0x02BC || c == 0x02BB || c == '`'; }

// What is wrong with one text, one line per fault.
std::vector<std::string> TextFaults(const std::string& utf8) {
  std::vector<std::string> out;
  const std::u32string text = engine::unicode::Decode(utf8);
  // Words: runs of letters, stress marks and apostrophes.
  std::size_t i = 0;
  while (i < text.size()) {
    auto inWord = [&](char32_t c) {
      return engine::unicode::IsLetter(c) || c == kStress || c == '\'' || IsOtherApostrophe(c);
    };
    if (!inWord(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    bool cyrillic = false, latin = false;
    while (end < text.size() && inWord(text[end])) {
      cyrillic |= IsCyrillic(text[end]);
      latin |= IsLatin(text[end]);
      ++end;
    }
    const std::string word = engine::unicode::Encode(text.substr(i, end - i));
    if (cyrillic && latin) out.push_back("a Latin letter in «" + word + "»");
    for (std::size_t k = i; k < end; ++k) {
      const char32_t c = text[k];
      if (std::u32string_view(U"ыэёъЫЭЁЪ").find(c) != std::u32string_view::npos)
        out.push_back("a letter of another alphabet in «" + word + "»");
      if (c == kStress && (k == 0 || !IsVowel(text[k - 1])))
        out.push_back("a stress mark not after a vowel in «" + word + "»");
      if (cyrillic && IsOtherApostrophe(c)) out.push_back("a second apostrophe character in «" + word + "»");
    }
    i = end;
  }
  if (utf8.find("  ") != std::string::npos) out.push_back("a double space");
  return out;
}

TEST(UkrainianText, FlagsWhatAPupilMustNotReadAndLeavesFormulasAlone) {
  struct Case {
    const char* text;
    bool flagged;
  };
  const Case cases[] = {
      {"кiлограм", true},                      // Latin i
      {"Cистема", true},                       // Latin C
      {"мыло", true},
      {"этап", true},
      {"ёлка", true},
      {"объект", true},
      {"вимо\u0301га", false},
      {"вим\u0301ога", true},                  // the mark after a consonant
      {"\u0301вимога", true},
      {"м'ята", false},
      {"м\u2019ята", true},
      {"м\u02BCята", true},
      {"два  пробіли", true},
      {"a · b", false},
      {"πr²", false},
      {"½ · a · h", false},
      {"(n − 2)·180°", false},
      {"S = ½·a·h (h — висота)", false},
      {"мають <b>жирні</b> й <color=#C0392B>кольорові</color>", false},
      {"Sprites/World/crystal_1", false},
      {"Пробний НМТ: математика, 12 см²", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(!TextFaults(c.text).empty(), c.flagged);
  }
}

void Walk(const engine::Json& json, const std::string& where, std::vector<std::string>& out) {
  if (json.is_string()) {
    for (const std::string& fault : TextFaults(json.get<std::string>()))
      out.push_back(where + ": " + fault + ": " + json.get<std::string>());
  } else if (json.is_object()) {
    for (const auto& [key, value] : json.items()) Walk(value, where + "." + key, out);
  } else if (json.is_array()) {
    for (std::size_t i = 0; i < json.size(); ++i) Walk(json[i], where + "[" + std::to_string(i) + "]", out);
  }
}

TEST(UkrainianText, EveryShippedTextReadsClean) {
  const fs::path root = fs::path(NMT_SOURCE_DIR) / "assets";
  std::vector<std::string> faults;
  int files = 0;
  for (const char* folder : {"Quizzes", "Scenes", "Templates", "Items"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".json") continue;
      const auto json = engine::Json::parse(engine::files::ReadAll(entry.path()).value_or(""),
                                            nullptr, false, true);
      const std::string name = fs::relative(entry.path(), root).string();
      EXPECT_FALSE(json.is_discarded()) << name << " is not JSON";
      Walk(json, name, faults);
      ++files;
    }
  }
  EXPECT_GE(files, 10);
  EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
