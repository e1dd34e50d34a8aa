#pragma once
// Plain records as JSON text: keys are field names in declaration order, output pretty-printed
// with every field; reading ignores unknown keys, keeps defaults for absent ones and reports a
// wrong-typed value (which keeps its default). Numbers always use '.'.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/fields.h"

namespace engine {

constexpr int kMaxJsonDepth = 64;

struct ParseOptions {
  bool allowComments = false;  // scene, template and asset files allow // and /* */
  int maxDepth = kMaxJsonDepth;
};

// Parses JSON text (a leading UTF-8 BOM is skipped). On failure returns nullopt and the
// parser's message in `error`.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr,
                              ParseOptions options = {});
std::string DumpJson(const Json& value);  // pretty, four spaces, UTF-8 kept as is

struct ReadResult {
  bool ok = false;
  std::string error;                  // the parse error when !ok
  std::vector<std::string> warnings;  // "path: expected integer" per wrong-typed value
  explicit operator bool() const { return ok; }
};

// The text DumpJson gives for the value's tree, written straight from the value (see
// JsonWriter); a codec without Stream goes through its tree.
template <class T>
void ToJson(const T& value, std::string& text) {  // into `text`, cleared first, room kept
  text.clear();
  JsonWriter out(text);
  StreamValue(value, out);
}

template <class T>
std::string ToJson(const T& value) {
  std::string text;
  ToJson(value, text);
  return text;
}

template <class T>
ReadResult FromJson(std::string_view text, T& value) {
  ReadResult result;
  auto json = ParseJson(text, &result.error);
  if (!json) return result;
  SerialContext ctx;
  if (!Codec<T>::Read(value, *json, ctx)) {
    result.error = "expected " + Codec<T>::TypeName() + " at the top level";
    return result;
  }
  result.ok = true;
  result.warnings = ctx.Problems();
  return result;
}

}  // namespace engine
