#include "game/nmt_test/io/resources_quiz_loader.h"

#include <optional>
#include <string_view>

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

void NullsAsNone(engine::Json& value);

// A null entry of the question pool is a hole and stays one. Elsewhere a null entry is an
// empty one: an option, row, column or pair with no key and no text, or a right key that is
// empty. Each of those counts and earns as nothing, just as a missing entry would.
void NullEntriesAsEmpty(engine::Json& list, std::string_view key) {
  for (engine::Json& entry : list) {
    if (!entry.is_null())
      NullsAsNone(entry);
    else if (key == "correct")
      entry = "";
    else if (key != "questions")
      entry = engine::Json::object();
  }
}

// In a quiz file null means none, like a missing key: the field keeps its default (the loader
// then fills in a missing header or question list). The records hold texts and lists by value,
// so the nulls are taken out before reading rather than read as values of the wrong type.
void NullsAsNone(engine::Json& value) {
  if (!value.is_object()) return;
  for (auto it = value.begin(); it != value.end();) {
    if (it->is_null()) {
      it = value.erase(it);
      continue;
    }
    if (it->is_array())
      NullEntriesAsEmpty(*it, it.key());
    else
      NullsAsNone(*it);
    ++it;
  }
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
  const std::string parseError = "Failed to parse quiz json: " + path + ".json";
  std::optional<engine::Json> json = engine::ParseJson(text->text);
  if (!json) throw Core::GeneralError(parseError);
  NullsAsNone(*json);
  auto quiz = std::make_shared<Core::QuizDefinition>();
  engine::SerialContext read;
  if (!engine::Codec<Core::QuizDefinition>::Read(*quiz, *json, read) || !read.Problems().empty())
    throw Core::GeneralError(parseError);
  return quiz;
}

}  // namespace NmtTest::IO
