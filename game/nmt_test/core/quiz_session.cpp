/*
 * Moves a cursor over a shared question list and keeps answers in a map keyed by question id, not
 * by position. Status is worked out on demand from the two, so nothing has to be kept in step when
 * an answer is saved. Moves leave the index inside the list, or at 0 when the list is empty.
 */
#include "game/nmt_test/core/quiz_session.h"

#include "game/nmt_test/core/nmt_errors.h"

namespace NmtTest::Core {

QuizSession::QuizSession(std::shared_ptr<const QuestionList> questions)
    : _questions(std::move(questions)) {
  if (!_questions) throw NullArgumentError("questions");
}

QuestionPtr QuizSession::CurrentQuestion() const {
  // Index 0 is out of range for an empty list, so this check is what keeps the lookup off it. A
  // hole in the list also comes back as null.
  if (_currentIndex < 0 || _currentIndex >= TotalQuestions()) return nullptr;
  return (*_questions)[static_cast<std::size_t>(_currentIndex)];
}

void QuizSession::GoNext() {
  if (CanGoNext()) ++_currentIndex;
}

void QuizSession::GoBack() {
  if (_currentIndex > 0) --_currentIndex;
}

bool QuizSession::GoTo(int index) {
  if (index < 0 || index >= TotalQuestions()) return false;
  _currentIndex = index;
  return true;
}

bool QuizSession::HasSavedAnswer(std::string_view questionId) const {
  return !questionId.empty() && _savedAnswers.find(questionId) != _savedAnswers.end();
}

std::shared_ptr<const IUserAnswer> QuizSession::GetSavedAnswer(std::string_view questionId) const {
  if (questionId.empty()) return nullptr;
  auto it = _savedAnswers.find(questionId);
  return it == _savedAnswers.end() ? nullptr : it->second;
}

void QuizSession::SaveAnswer(std::shared_ptr<const IUserAnswer> answer) {
  if (!answer) throw NullArgumentError("answer");
  if (answer->QuestionId().empty()) throw InvalidArgumentError("Answer has empty QuestionId.");
  // The id is copied out first because answer is moved from in the next call, where the order of
  // evaluating arguments is unspecified.
  std::string id = answer->QuestionId();
  _savedAnswers.insert_or_assign(std::move(id), std::move(answer));
}

void QuizSession::SaveAnswerMatchingMatrix(std::string_view questionId,
                                           const std::map<std::string, std::string>& map) {
  if (questionId.empty()) return;
  SaveAnswer(std::make_shared<MatchingMatrixAnswer>(std::string(questionId), map));
}

std::map<int, bool> QuizSession::GetSavedMap() const {
  std::map<int, bool> saved;
  for (int i = 0; i < TotalQuestions(); ++i) saved[i] = GetStatus(i) == QuestionStatus::Saved;
  return saved;
}

QuestionStatus QuizSession::GetStatus(int index) const {
  if (index < 0 || index >= TotalQuestions()) return QuestionStatus::NotAnswered;
  const QuestionPtr& q = (*_questions)[static_cast<std::size_t>(index)];
  return q && HasSavedAnswer(q->id) ? QuestionStatus::Saved : QuestionStatus::NotAnswered;
}

}  // namespace NmtTest::Core
