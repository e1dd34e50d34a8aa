#include "game/nmt_test/core/time_budget.h"

#include <algorithm>

#include "engine/platform/number_text.h"
#include "engine/platform/unicode.h"
#include "game/nmt_test/core/nmt_errors.h"

namespace NmtTest::Core {

namespace {

// A letter of the Basic Multilingual Plane.
bool IsWordLetter(char32_t c) { return c <= 0xFFFF && engine::unicode::IsLetter(c); }

// What goes on a word after its first letter.
bool ContinuesWord(char32_t c) { return IsWordLetter(c) || c == U'\'' || c == U'\u2019' || c == U'-'; }

}  // namespace

int TimeBudgetCalculator::CountWords(std::string_view text, int minLen) {
  // Scanned by hand: a pattern for the same words costs milliseconds to compile when the first
  // test starts.
  const std::u32string chars = engine::unicode::Decode(text);
  int count = 0;
  for (std::size_t i = 0; i < chars.size();) {
    if (!IsWordLetter(chars[i])) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < chars.size() && ContinuesWord(chars[end])) ++end;
    // Every character of a word lies in the BMP, so code points are UTF-16 units here.
    if (static_cast<int>(end - i) >= minLen) ++count;
    i = end;
  }
  return count;
}

TimeBudgetResult TimeBudgetCalculator::Calculate(const QuizMeta* meta,
                                                 const QuestionList* questions) const {
  if (!meta) throw NullArgumentError("meta");
  if (!questions) throw NullArgumentError("questions");

  const int count = static_cast<int>(questions->size());
  const int minLen = std::max(1, meta->countWordMinLetters);
  int words = 0;
  for (const QuestionPtr& q : *questions) {
    if (!q) continue;
    words += CountWords(q->prompt, minLen);
    for (const OptionDto& o : q->options) words += CountWords(o.text, minLen);
    for (const KeyTextDto& r : q->rows) words += CountWords(r.text, minLen);
    for (const KeyTextDto& c : q->cols) words += CountWords(c.text, minLen);
  }

  TimeBudgetResult result;
  result.questionCount = count;
  result.countedWords = words;
  result.baseSeconds = meta->timeBasePerQuestionSec * static_cast<float>(count);
  result.extraSeconds = meta->timePerWordSec * static_cast<float>(words);
  result.totalSeconds = result.baseSeconds + result.extraSeconds;
  return result;
}

std::string TimeBudgetResult::ToString() const {
  return "Questions=" + std::to_string(questionCount) + ", Words=" + std::to_string(countedWords) +
         ", Base=" + engine::FormatUpTo2(baseSeconds) + "s, Extra=" +
         engine::FormatUpTo2(extraSeconds) + "s, Total=" + engine::FormatUpTo2(totalSeconds) + "s";
}

}  // namespace NmtTest::Core
