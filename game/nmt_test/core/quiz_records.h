#pragma once
// The records of an NMT quiz file: the header with the time constants, and the question pool
// of single-choice and 4x5 matching questions. Field order is the file's key order.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/serial/fields.h"

namespace engine {

// An optional text: null or absent is none.
template <>
struct Codec<std::optional<std::string>> {
  static std::string TypeName() { return "string"; }
  static void Write(const std::optional<std::string>& v, Json& out, SerialContext&) {
    if (v)
      out = *v;
    else
      out = nullptr;
  }
  static bool Read(std::optional<std::string>& v, const Json& in, SerialContext&) {
    if (in.is_null()) {
      v.reset();
      return true;
    }
    if (!in.is_string()) return false;
    v = in.get<std::string>();
    return true;
  }
};

}  // namespace engine

namespace NmtTest::Core {

struct StringPair {
  std::string key;
  std::string value;

  static void DescribeFields(engine::FieldList<StringPair>& f) {
    f.Field("key", &StringPair::key).Field("value", &StringPair::value);
  }
};

// A text-to-text map kept as a list of pairs, as the files write it.
struct SerializableStringMap {
  std::vector<StringPair> items;

  // Pairs with an empty key are skipped; a later pair replaces an earlier one with its key.
  std::map<std::string, std::string> ToDictionary() const;

  static void DescribeFields(engine::FieldList<SerializableStringMap>& f) {
    f.Field("items", &SerializableStringMap::items);
  }
};

struct OptionDto {
  std::string key;
  std::string text;
  std::string icon;

  static void DescribeFields(engine::FieldList<OptionDto>& f) {
    f.Field("key", &OptionDto::key).Field("text", &OptionDto::text).Field("icon", &OptionDto::icon);
  }
};

// A row (left item) or a column (answer letter) of a matching question.
struct KeyTextDto {
  std::string key;
  std::string text;
  std::string icon;

  static void DescribeFields(engine::FieldList<KeyTextDto>& f) {
    f.Field("key", &KeyTextDto::key)
        .Field("text", &KeyTextDto::text)
        .Field("icon", &KeyTextDto::icon);
  }
};

struct QuestionDto {
  std::string id;
  std::string type;
  std::string subtype;
  std::string prompt;
  std::string explanation;
  std::vector<OptionDto> options;
  std::vector<std::string> correct;  // single choice: only the first entry counts
  int points = 1;
  std::string ruleSprite;
  std::vector<KeyTextDto> rows;
  std::vector<KeyTextDto> cols;
  SerializableStringMap correctMap;
  bool uniqueCols = true;
  int pointsPerRow = 1;

  static void DescribeFields(engine::FieldList<QuestionDto>& f) {
    f.Field("id", &QuestionDto::id)
        .Field("type", &QuestionDto::type)
        .Field("subtype", &QuestionDto::subtype)
        .Field("prompt", &QuestionDto::prompt)
        .Field("explanation", &QuestionDto::explanation)
        .Field("options", &QuestionDto::options)
        .Field("correct", &QuestionDto::correct)
        .Field("points", &QuestionDto::points)
        .Field("ruleSprite", &QuestionDto::ruleSprite)
        .Field("rows", &QuestionDto::rows)
        .Field("cols", &QuestionDto::cols)
        .Field("correctMap", &QuestionDto::correctMap)
        .Field("uniqueCols", &QuestionDto::uniqueCols)
        .Field("pointsPerRow", &QuestionDto::pointsPerRow);
  }
};

// Questions are shared: the picked list, the session and the review all point at the records
// of the loaded quiz. An empty pointer is a hole in the pool ("null" in the file).
using QuestionPtr = std::shared_ptr<QuestionDto>;
using QuestionList = std::vector<QuestionPtr>;

}  // namespace NmtTest::Core

namespace engine {

// A question of the pool: an object, or null for a hole.
template <>
struct Codec<NmtTest::Core::QuestionPtr> {
  static std::string TypeName() { return "object"; }
  static void Write(const NmtTest::Core::QuestionPtr& v, Json& out, SerialContext& ctx) {
    if (v)
      Codec<NmtTest::Core::QuestionDto>::Write(*v, out, ctx);
    else
      out = nullptr;
  }
  static bool Read(NmtTest::Core::QuestionPtr& v, const Json& in, SerialContext& ctx) {
    if (in.is_null()) {
      v.reset();
      return true;
    }
    if (!in.is_object()) return false;
    auto q = std::make_shared<NmtTest::Core::QuestionDto>();
    Codec<NmtTest::Core::QuestionDto>::Read(*q, in, ctx);
    v = std::move(q);
    return true;
  }
};

}  // namespace engine

namespace NmtTest::Core {

struct QuizMeta {
  std::optional<std::string> title;  // absent and empty are told apart in the analytics lines
  float timeBasePerQuestionSec = 20.0f;
  float timePerWordSec = 0.5f;
  int countWordMinLetters = 3;

  static void DescribeFields(engine::FieldList<QuizMeta>& f) {
    f.Field("title", &QuizMeta::title)
        .Field("timeBasePerQuestionSec", &QuizMeta::timeBasePerQuestionSec)
        .Field("timePerWordSec", &QuizMeta::timePerWordSec)
        .Field("countWordMinLetters", &QuizMeta::countWordMinLetters);
  }
};

struct QuizDefinition {
  QuizMeta meta;
  QuestionList questions;  // file order

  static void DescribeFields(engine::FieldList<QuizDefinition>& f) {
    f.Field("meta", &QuizDefinition::meta).Field("questions", &QuizDefinition::questions);
  }
};

}  // namespace NmtTest::Core

