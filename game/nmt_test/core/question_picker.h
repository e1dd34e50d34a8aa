#pragma once
// Builds a test's question list from a quiz's pool: for each of the four kinds, in a fixed
// order, as many questions as the plan asks, chosen at random within the kind.
#include <optional>

#include "game/nmt_test/core/quiz_plan_config.h"
#include "game/nmt_test/core/quiz_records.h"

namespace NmtTest::Core {

class IQuestionPicker {
 public:
  virtual ~IQuestionPicker() = default;
  // quiz and plan must be given (NullArgumentError otherwise). The same seed, pool and plan
  // give the same list; without a seed every call draws afresh.
  virtual QuestionList BuildQuizQuestions(const QuizDefinition* quiz, const QuizPlanConfig* plan,
                                          std::optional<int> seed = std::nullopt) const = 0;
};

class QuestionPicker final : public IQuestionPicker {
 public:
  QuestionList BuildQuizQuestions(const QuizDefinition* quiz, const QuizPlanConfig* plan,
                                  std::optional<int> seed = std::nullopt) const override;
};

}  // namespace NmtTest::Core
