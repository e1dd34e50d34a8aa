#pragma once
// One running test: the picked questions in test order, the question on screen, and the
// answers saved so far, one per question id. Nothing is checked until the test is graded.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/nmt_test/core/quiz_records.h"
#include "game/nmt_test/core/user_answers.h"

namespace NmtTest::Core {

enum class QuestionStatus : int { NotAnswered = 0, Saved = 1 };

// Keys compare exactly, byte for byte.
using AnswerMap = std::map<std::string, std::shared_ptr<const IUserAnswer>, std::less<>>;

class QuizSession {
 public:
  // The list is shared, not copied; an absent list is a NullArgumentError ("questions").
  explicit QuizSession(std::shared_ptr<const QuestionList> questions);

  const QuestionList& Questions() const { return *_questions; }
  int CurrentIndex() const { return _currentIndex; }
  QuestionPtr CurrentQuestion() const;  // empty when the list is
  int TotalQuestions() const { return static_cast<int>(_questions->size()); }

  bool CanGoNext() const { return _currentIndex < TotalQuestions() - 1; }
  bool CanGoBack() const { return _currentIndex > 0; }
  void GoNext();
  void GoBack();
  bool GoTo(int index);  // false and no move outside the list

  bool HasSavedAnswer(std::string_view questionId) const;
  std::shared_ptr<const IUserAnswer> GetSavedAnswer(std::string_view questionId) const;
  // Replaces whatever was saved under the answer's id. NullArgumentError ("answer") for none,
  // InvalidArgumentError for an answer without a question id.
  void SaveAnswer(std::shared_ptr<const IUserAnswer> answer);
  // Saves a copy of the map; an empty id does nothing.
  void SaveAnswerMatchingMatrix(std::string_view questionId,
                                const std::map<std::string, std::string>& map);
  const AnswerMap& GetAllSavedAnswers() const { return _savedAnswers; }

  std::map<int, bool> GetSavedMap() const;
  QuestionStatus GetStatus(int index) const;

 private:
  std::shared_ptr<const QuestionList> _questions;
  AnswerMap _savedAnswers;
  int _currentIndex = 0;
};

}  // namespace NmtTest::Core
