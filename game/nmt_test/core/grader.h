#pragma once
// Grades a test's saved answers into a raw score and its maximum: a single-choice question
// earns its points only when right, a matching question earns points row by row.
#include "game/nmt_test/core/quiz_records.h"
#include "game/nmt_test/core/quiz_session.h"

namespace NmtTest::Core {

struct GradeResult {
  int rawScore = 0;
  int maxScore = 0;
};

class IGrader {
 public:
  virtual ~IGrader() = default;
  // Both must be given (NullArgumentError otherwise). Totals beyond the int range saturate.
  virtual GradeResult Grade(const QuestionList* questions, const AnswerMap* savedAnswers) const = 0;
};

class Grader final : public IGrader {
 public:
  GradeResult Grade(const QuestionList* questions, const AnswerMap* savedAnswers) const override;
};

}  // namespace NmtTest::Core
