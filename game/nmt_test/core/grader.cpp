/*
 * Adds up the points earned and the points possible over a question list, choosing the rule by
 * each question's type and finding the answer by the question's id. Both rules add to the maximum
 * before they look at the answer, so an unanswered question still counts against the result. The
 * sums are cut to the int range only once, at the end.
 */
#include "game/nmt_test/core/grader.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/nmt_test/core/nmt_errors.h"
#include "game/nmt_test/core/question_kinds.h"

namespace NmtTest::Core {

namespace {

// Totals run in 64 bits: a file's points are ints, and enough of them overflow an int.
struct Totals {
  std::int64_t raw = 0;
  std::int64_t max = 0;
};

// The pointer still belongs to the map. An empty id counts as unanswered, even if the map has an
// entry for it.
const IUserAnswer* Find(const AnswerMap& answers, const std::string& id) {
  if (id.empty()) return nullptr;
  auto it = answers.find(id);
  return it == answers.end() ? nullptr : it->second.get();
}

void GradeSingleChoice(const QuestionDto& q, const AnswerMap& answers, Totals& totals) {
  const std::int64_t p = std::max(1, q.points);
  totals.max += p;
  // The cast gives null both for a missing answer and for one of the other kind, so one check
  // covers both.
  auto* answer = dynamic_cast<const SingleChoiceAnswer*>(Find(answers, q.id));
  if (!answer || answer->chosenKey.empty()) return;
  if (!q.correct.empty() && answer->chosenKey == q.correct.front()) totals.raw += p;
}

void GradeMatchingMatrix(const QuestionDto& q, const AnswerMap& answers, Totals& totals) {
  // Unlike a single-choice question, a matching question without an id adds nothing to the
  // maximum.
  if (q.id.empty() || q.rows.empty()) return;
  const std::int64_t p = std::max(1, q.pointsPerRow);
  totals.max += static_cast<std::int64_t>(q.rows.size()) * p;
  auto* answer = dynamic_cast<const MatchingMatrixAnswer*>(Find(answers, q.id));
  if (!answer || answer->map.empty()) return;
  const auto right = q.correctMap.ToDictionary();
  if (right.empty()) return;
  for (const KeyTextDto& row : q.rows) {
    // A row skipped here or just below has already been counted in the maximum, so its points
    // cannot be earned.
    if (row.key.empty()) continue;
    auto expected = right.find(row.key);
    if (expected == right.end() || expected->second.empty()) continue;
    auto given = answer->map.find(row.key);
    if (given != answer->map.end() && given->second == expected->second) totals.raw += p;
  }
}

int Saturate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

GradeResult Grader::Grade(const QuestionList* questions, const AnswerMap* savedAnswers) const {
  if (!questions) throw NullArgumentError("questions");
  if (!savedAnswers) throw NullArgumentError("savedAnswers");
  Totals totals;
  for (const QuestionPtr& q : *questions) {
    if (!q) continue;
    if (q->type == kSingleChoiceType)
      GradeSingleChoice(*q, *savedAnswers, totals);
    else if (q->type == kMatchingMatrixType)
      GradeMatchingMatrix(*q, *savedAnswers, totals);
  }
  return GradeResult{Saturate(totals.raw), Saturate(totals.max)};
}

}  // namespace NmtTest::Core
