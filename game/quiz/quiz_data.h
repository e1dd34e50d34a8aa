#pragma once
// The lamp quiz file (Quizzes/<name>.json) and its questions. The mistakes reviews of both
// quizzes show a QuestionData as one row.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/fields.h"

struct QuestionData {
  std::string id;
  std::string questionText;
  std::vector<std::string> correctAnswers;  // one slot each; every one is also a bank word
  std::vector<std::string> extraWords;      // distractors in the bank
  std::string explanation;
  std::string hint;
  std::string ruleSprite;  // a picture under Rules/; blank: none
  static void DescribeFields(engine::FieldList<QuestionData>& f);
};

struct QuizData {
  std::vector<QuestionData> questions;
  static void DescribeFields(engine::FieldList<QuizData>& f);

  // Reads "Quizzes/<quizFileName>". Logs what is wrong with the file itself (not JSON, no
  // object at the top, values of the wrong type) naming it; nullptr when it is missing
  // (`*missing` set, nothing logged) or unreadable.
  static std::shared_ptr<const QuizData> Load(std::string_view quizFileName, bool* missing);
};
