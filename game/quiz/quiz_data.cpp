/*
 * Loads a quiz file into a QuizData that callers share read-only. Load fetches the text through
 * the asset system, and FromJson fills the object by way of the two DescribeFields lists, so each
 * key in the file must match a name given there.
 */
#include "game/quiz/quiz_data.h"

#include "engine/assets/assets.h"
#include "engine/platform/log.h"
#include "engine/serial/json_record.h"

void QuestionData::DescribeFields(engine::FieldList<QuestionData>& f) {
  f.Field("id", &QuestionData::id)
      .Field("questionText", &QuestionData::questionText)
      .Field("correctAnswers", &QuestionData::correctAnswers)
      .Field("extraWords", &QuestionData::extraWords)
      .Field("explanation", &QuestionData::explanation)
      .Field("hint", &QuestionData::hint)
      .Field("ruleSprite", &QuestionData::ruleSprite);
}

void QuizData::DescribeFields(engine::FieldList<QuizData>& f) {
  f.Field("questions", &QuizData::questions);
}

std::shared_ptr<const QuizData> QuizData::Load(std::string_view quizFileName, bool* missing) {
  *missing = false;
  // The asset path carries no extension; ".json" is added below just for the log messages.
  const std::string path = "Quizzes/" + std::string(quizFileName);
  std::string error;
  auto text = engine::Assets::Load<engine::TextAsset>(path, &error);
  if (!text) {
    *missing = true;
    return nullptr;
  }
  auto data = std::make_shared<QuizData>();
  engine::ReadResult read = engine::FromJson(text->text, *data);
  const std::string where = "[QuizController] " + path + ".json: ";
  if (!read) {
    engine::Log::Error(where + read.error);
    // `*missing` is still false here, which is how a caller tells an unreadable file from an
    // absent one.
    return nullptr;
  }
  // Warnings do not stop the load; the data read is still returned.
  for (const std::string& warning : read.warnings) engine::Log::Warning(where + warning);
  return data;
}
