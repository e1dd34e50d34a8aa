#include "game/nmt_test/core/time_budget.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/culture.h"
#include "engine/platform/unicode.h"
#include "game/nmt_test/core/testing/null_argument.h"
#include "game/nmt_test/core/testing/question_builders.h"

namespace NmtTest::Core {
namespace {

using testing::Matrix;
using testing::NullArgumentOf;
using testing::SingleChoice;

// The words counted in one prompt.
int WordsIn(const char* prompt, int minLetters) {
  QuizMeta meta;
  meta.countWordMinLetters = minLetters;
  auto q = SingleChoice("q");
  q->prompt = prompt;
  QuestionList questions = {q};
  return TimeBudgetCalculator().Calculate(&meta, &questions).countedWords;
}

TEST(TimeBudgetTest, CountsWordsByLettersApostrophesAndHyphens) {
  struct Case {
    const char* text;
    int minLen;
    int words;
  } cases[] = {
      {"", 3, 0},
      {" \t\n ", 3, 0},
      {"аааaa ббббб вввvв г д", 3, 3},  // three five-letter words, two one-letter ones
      {"аааaa ббббб вввvв г д", 1, 5},
      {"аааaa ббббб вввvв г д", 0, 5},  // below 1 counts as 1
      {"м'ясо", 3, 1},                  // U+0027
      {"м’ясо", 3, 1},                  // U+2019
      {"мʼясо", 3, 1},                  // U+02BC is itself a letter
      {"будь-який", 3, 1},
      {"-абв", 3, 1},                   // counts from its first letter
      {"'абв", 3, 1},
      {"абв-", 3, 1},                   // a trailing hyphen belongs to the word
      {"м'", 3, 0},                     // "м'" is two units long
      {"м'", 2, 1},
      {"2024 рік, 45 балів", 3, 2},     // numbers are no words
      {"12абв", 3, 1},
      {"моло\u0301ко", 3, 1},           // a stress mark is no letter: "моло" + "ко"
      {"зо\u0301лото", 4, 1},           // "зо" + "лото"
      {"Київ — столиця", 3, 2},        // a dash is no hyphen
      {"𝐀𝐁𝐂 abc", 1, 1},              // letters beyond the BMP count as none
      {"naïve café", 3, 2},
      {"аб\xffвг", 2, 2},             // a byte that is no UTF-8 splits a word like any other
      {"аб\xd0", 2, 1},               // a character cut off at the end
  };
  for (const Case& c : cases)
    EXPECT_EQ(WordsIn(c.text, c.minLen), c.words)
        << "'" << c.text << "' min " << c.minLen;
}

// Words are what the pattern \p{L}[\p{L}'’\-]* finds, letters cut to the BMP: every BMP
// character alone, inside a word and starting one, counts as it does.
TEST(TimeBudgetTest, CountsTheWordsTheLetterPatternFinds) {
  auto pattern = engine::unicode::Regex::Compile(
      "[\\p{L}&&[\\u0000-\\uFFFF]][[\\p{L}&&[\\u0000-\\uFFFF]]'\\u2019\\-]*");
  ASSERT_TRUE(pattern);
  int differing = 0;
  for (char32_t c = 1; c <= 0xFFFF && differing < 5; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // surrogates are no characters
    const std::string ch = engine::unicode::Encode(std::u32string(1, c));
    for (const std::string& text : {ch, "аб" + ch + "вг", ch + "де 1"}) {
      int expected = 0;
      for (const std::string& word : pattern->FindAll(text))
        if (engine::unicode::Decode(word).size() >= 3) ++expected;
      if (WordsIn(text.c_str(), 3) != expected) {
        ++differing;
        ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << " in '" << text << "'";
      }
    }
  }
}

TEST(TimeBudgetTest, CountsPromptsOptionsRowsAndColumnsOnly) {
  QuizMeta meta;  // 20, 0.5, 3
  auto single = SingleChoice("s");
  single->prompt = "Оберіть правильне слово";  // 3
  single->options = {{"A", "один", ""}, {"B", "два", ""}, {"C", "", ""}};  // 2
  single->explanation = "не рахується зовсім";
  single->correct = {"слово"};
  single->ruleSprite = "rule_name";
  auto matrix = Matrix("m", {{"перший", "другий"}});
  matrix->rows[0].text = "рядок таблиці";  // 2
  matrix->cols[0].text = "стовпчик";       // 1
  QuestionList questions = {single, nullptr, matrix};
  meta.title = "Назва тесту";

  TimeBudgetResult r = TimeBudgetCalculator().Calculate(&meta, &questions);
  EXPECT_EQ(r.questionCount, 3);  // the hole is a question slot still
  EXPECT_EQ(r.countedWords, 8);
  EXPECT_FLOAT_EQ(r.baseSeconds, 60.0f);
  EXPECT_FLOAT_EQ(r.extraSeconds, 4.0f);
  EXPECT_FLOAT_EQ(r.totalSeconds, 64.0f);
}

TEST(TimeBudgetTest, TwelveQuestionsOfAHundredWordsGetTwoHundredNinetySeconds) {
  QuestionList questions;
  for (int i = 0; i < 12; ++i) {
    auto q = SingleChoice("q" + std::to_string(i));
    if (i < 10) q->prompt = "одне два три чотири п'ять шість сім вісім дев'ять десять";
    questions.push_back(q);
  }
  QuizMeta meta;  // 20, 0.5, 3
  TimeBudgetResult r = TimeBudgetCalculator().Calculate(&meta, &questions);
  EXPECT_EQ(r.countedWords, 100);
  EXPECT_EQ(r.ToString(), "Questions=12, Words=100, Base=240s, Extra=50s, Total=290s");
}

TEST(TimeBudgetTest, HeaderConstantsScaleTheBudget) {
  struct Case {
    float base;
    float perWord;
    int minLetters;
    float total;
  } cases[] = {
      {20.0f, 0.5f, 3, 2 * 20.0f + 0.5f * 3},
      {0.0f, 0.0f, 3, 0.0f},
      {10.0f, 1.0f, 0, 2 * 10.0f + 5},  // "ab" and "c" count at the least length of 1
      {10.0f, 1.0f, 6, 2 * 10.0f + 0},
  };
  auto q = SingleChoice("q");
  q->prompt = "слово ab c друге третє";
  QuestionList questions = {q, SingleChoice("r")};
  for (const Case& c : cases) {
    QuizMeta meta{std::nullopt, c.base, c.perWord, c.minLetters};
    EXPECT_FLOAT_EQ(TimeBudgetCalculator().Calculate(&meta, &questions).totalSeconds, c.total)
        << c.base << " " << c.perWord << " " << c.minLetters;
  }
}

TEST(TimeBudgetTest, MissingArgumentsNameTheirParameter) {
  QuizMeta meta;
  QuestionList questions;
  struct Case {
    const QuizMeta* meta;
    const QuestionList* questions;
    const char* param;
  } cases[] = {{nullptr, nullptr, "meta"}, {&meta, nullptr, "questions"}};
  for (const Case& c : cases)
    EXPECT_EQ(NullArgumentOf([&] { TimeBudgetCalculator().Calculate(c.meta, c.questions); }), c.param);
}

class CultureScope {
 public:
  explicit CultureScope(const engine::Culture& c) : _old(engine::Culture::Current()) {
    engine::Culture::SetCurrent(c);
  }
  ~CultureScope() { engine::Culture::SetCurrent(_old); }

 private:
  engine::Culture _old;
};

TEST(TimeBudgetTest, TextUsesThePlayersNumberFormat) {
  struct Case {
    engine::Culture culture;
    TimeBudgetResult budget;
    const char* text;
  } cases[] = {
      {engine::Culture::Invariant(), {12, 100, 240.0f, 50.0f, 290.0f},
       "Questions=12, Words=100, Base=240s, Extra=50s, Total=290s"},
      {engine::Culture::Ukrainian(), {12, 100, 240.0f, 50.0f, 290.0f},
       "Questions=12, Words=100, Base=240s, Extra=50s, Total=290s"},
      {engine::Culture::Invariant(), {1, 7, 12.5f, 3.5f, 16.0f},
       "Questions=1, Words=7, Base=12.5s, Extra=3.5s, Total=16s"},
      {engine::Culture::Ukrainian(), {1, 7, 12.5f, 3.25f, 15.75f},
       "Questions=1, Words=7, Base=12,5s, Extra=3,25s, Total=15,75s"},
      {engine::Culture::Ukrainian(), {1, 1, 0.125f, 1.0f / 3.0f, 0.0f},
       "Questions=1, Words=1, Base=0,13s, Extra=0,33s, Total=0s"},
      // Halves round away from zero on the value as written, though 2.675f and 1.005f lie
      // just below their halves in binary.
      {engine::Culture::Invariant(), {2, 3, 2.675f, 1.005f, 3.68f},
       "Questions=2, Words=3, Base=2.68s, Extra=1.01s, Total=3.68s"},
      {engine::Culture::Ukrainian(), {2, 3, 2.675f, 1.005f, 3.68f},
       "Questions=2, Words=3, Base=2,68s, Extra=1,01s, Total=3,68s"},
  };
  for (const Case& c : cases) {
    CultureScope scope(c.culture);
    EXPECT_EQ(c.budget.ToString(), c.text);
  }
}

}  // namespace
}  // namespace NmtTest::Core
