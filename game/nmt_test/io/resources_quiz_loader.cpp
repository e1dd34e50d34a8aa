#include "game/nmt_test/io/resources_quiz_loader.h"

#include "engine/assets/assets.h"
#include "engine/platform/unicode.h"
#include "engine/serial/json_record.h"
#include "game/nmt_test/core/nmt_errors.h"

namespace NmtTest::IO {

namespace {

// An error text is a C string: a NUL inside the name would cut the message short.
std::string Printable(std::string path) {
  for (std::size_t at = path.find('\0'); at != std::string::npos; at = path.find('\0', at + 2))
    path.replace(at, 1, "\\0");
  return path;
}

}  // namespace

std::shared_ptr<Core::QuizDefinition> ResourcesQuizLoader::Load(std::string_view quizFileName) const {
  if (engine::unicode::IsBlank(quizFileName))
    throw Core::InvalidArgumentError("Quiz file name is empty.");

  const std::string path = _basePath + "/" + std::string(quizFileName);
  // Quiz names come from scene data and debug fields; one that would step out of the
  // resources (an absolute path, "..", a backslash, a NUL) is simply not there. Dots inside a
  // name are fine ("104.2").
  std::shared_ptr<const engine::TextAsset> text;
  std::string reason;  // the loader reports through its errors, not the log
  if (engine::Assets::IsSafePath(path)) text = engine::Assets::Load<engine::TextAsset>(path, &reason);
  if (!text) throw Core::GeneralError("Quiz file not found in Resources: " + Printable(path) + ".json");

  // A value of the wrong type (a number where a text belongs) fails the whole file: a quiz
  // with silently emptied fields would grade wrongly.
  auto quiz = std::make_shared<Core::QuizDefinition>();
  engine::ReadResult read = engine::FromJson(text->text, *quiz);
  if (!read || !read.warnings.empty())
    throw Core::GeneralError("Failed to parse quiz json: " + path + ".json");
  return quiz;
}

}  // namespace NmtTest::IO
