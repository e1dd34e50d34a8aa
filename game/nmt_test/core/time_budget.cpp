#include "game/nmt_test/core/time_budget.h"

#include <algorithm>

#include "engine/platform/number_text.h"
#include "engine/platform/unicode.h"
#include "game/nmt_test/core/nmt_errors.h"

namespace NmtTest::Core {

namespace {

// \p{L}[\p{L}'’\-]* with the letters cut to the Basic Multilingual Plane.
constexpr std::string_view kWordPattern =
    "[\\p{L}&&[\\u0000-\\uFFFF]][[\\p{L}&&[\\u0000-\\uFFFF]]'\\u2019\\-]*";

const engine::unicode::Regex& WordRegex() {
  static const engine::unicode::Regex regex = [] {
    std::string error;
    auto compiled = engine::unicode::Regex::Compile(kWordPattern, &error);
    if (!compiled) throw GeneralError("Word pattern does not compile: " + error);
    return std::move(*compiled);
  }();
  return regex;
}

}  // namespace

int TimeBudgetCalculator::CountWords(std::string_view text, int minLen) {
  if (engine::unicode::IsBlank(text)) return 0;
  int count = 0;
  for (const std::string& word : WordRegex().FindAll(text)) {
    // Every matched character lies in the BMP, so code points are UTF-16 units here.
    if (static_cast<int>(engine::unicode::Decode(word).size()) >= minLen) ++count;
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
