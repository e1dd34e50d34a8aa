#pragma once
// The length of a test's countdown: a base time per picked question plus a time per word of
// the texts the player has to read (prompts, options, matrix rows and columns).
#include <string>

#include "engine/serial/fields.h"
#include "game/nmt_test/core/quiz_records.h"

namespace NmtTest::Core {

struct TimeBudgetResult {
  int questionCount = 0;
  int countedWords = 0;
  float baseSeconds = 0.0f;
  float extraSeconds = 0.0f;
  float totalSeconds = 0.0f;

  // "Questions=12, Words=100, Base=240s, Extra=50s, Total=290s", seconds with at most two
  // decimals in the player's number format.
  std::string ToString() const;

  static void DescribeFields(engine::FieldList<TimeBudgetResult>& f) {
    f.Field("questionCount", &TimeBudgetResult::questionCount)
        .Field("countedWords", &TimeBudgetResult::countedWords)
        .Field("baseSeconds", &TimeBudgetResult::baseSeconds)
        .Field("extraSeconds", &TimeBudgetResult::extraSeconds)
        .Field("totalSeconds", &TimeBudgetResult::totalSeconds);
  }
};

class ITimeBudgetCalculator {
 public:
  virtual ~ITimeBudgetCalculator() = default;
  // meta and questions must be given (NullArgumentError otherwise); holes are skipped.
  virtual TimeBudgetResult Calculate(const QuizMeta* meta, const QuestionList* questions) const = 0;
};

class TimeBudgetCalculator final : public ITimeBudgetCalculator {
 public:
  TimeBudgetResult Calculate(const QuizMeta* meta, const QuestionList* questions) const override;

 private:
  // Words of at least minLen letters: a word starts with a letter and goes on with letters,
  // apostrophes (' and U+2019) and hyphens. Letters outside the Basic Multilingual Plane do not
  // count, and a word's length is its number of UTF-16 units, as the budgets were tuned with.
  static int CountWords(std::string_view text, int minLen);
};

}  // namespace NmtTest::Core
