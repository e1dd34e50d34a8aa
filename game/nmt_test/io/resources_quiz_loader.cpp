#include "game/nmt_test/io/resources_quiz_loader.h"

#include "engine/assets/assets.h"
#include "engine/serial/json_record.h"
#include "engine/platform/unicode.h"
#include "game/nmt_test/core/nmt_errors.h"

namespace NmtTest::IO {

namespace {

// Quiz names come from scene data and debug fields; they may only name files inside the
// resources. A name that would step out of them is simply not there.
bool StaysInsideResources(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos) return false;
  if (path.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return engine::Assets::IsSafePath(path);
}

}  // namespace

std::shared_ptr<Core::QuizDefinition> ResourcesQuizLoader::Load(std::string_view quizFileName) const {
  if (engine::unicode::IsBlank(quizFileName))
    throw Core::InvalidArgumentError("Quiz file name is empty.");

  const std::string path = _basePath + "/" + std::string(quizFileName);
  std::shared_ptr<const engine::TextAsset> text;
  if (StaysInsideResources(path)) text = engine::Assets::Load<engine::TextAsset>(path);
  if (!text) throw Core::GeneralError("Quiz file not found in Resources: " + path + ".json");

  // A value of the wrong type (a number where a text belongs) fails the whole file: a quiz
  // with silently emptied fields would grade wrongly.
  auto quiz = std::make_shared<Core::QuizDefinition>();
  engine::ReadResult read = engine::FromJson(text->text, *quiz);
  if (!read || !read.warnings.empty())
    throw Core::GeneralError("Failed to parse quiz json: " + path + ".json");
  return quiz;
}

}  // namespace NmtTest::IO
