#pragma once
// What the player saved for one question: a chosen option, or a column for each matrix row.
#include <map>
#include <string>

namespace NmtTest::Core {

class IUserAnswer {
 public:
  virtual ~IUserAnswer() = default;
  virtual const std::string& QuestionId() const = 0;
};

struct SingleChoiceAnswer final : IUserAnswer {
  std::string questionId;
  std::string chosenKey;

  SingleChoiceAnswer() = default;
  SingleChoiceAnswer(std::string id, std::string key)
      : questionId(std::move(id)), chosenKey(std::move(key)) {}
  const std::string& QuestionId() const override { return questionId; }
};

struct MatchingMatrixAnswer final : IUserAnswer {
  std::string questionId;
  std::map<std::string, std::string> map;  // row key -> chosen column key

  MatchingMatrixAnswer() = default;
  MatchingMatrixAnswer(std::string id, std::map<std::string, std::string> rows)
      : questionId(std::move(id)), map(std::move(rows)) {}
  const std::string& QuestionId() const override { return questionId; }
};

}  // namespace NmtTest::Core
