// The quick JSON reader against the library's own reader, on any text: with comments allowed
// and not, and at a few depth limits. A text the quick reader takes must be one the library
// reads (within the same depth) to the very same tree: every number of the same kind and
// value, every key in the same place, every string byte for byte. A text it declines must
// leave its output as it was. ParseJson, which tries the one and then the other, must give
// what the library gives.
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/serial/json_quick_reader.h"
#include "engine/serial/json_record.h"
#include "fuzz/support.h"

namespace {

using engine::Json;

std::optional<Json> Library(std::string_view text, bool comments, int maxDepth) {
  return engine::detail::LibraryParseJson(text, comments, maxDepth);
}

const char* Kind(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "object";
    case Json::value_t::array: return "array";
    case Json::value_t::string: return "string";
    case Json::value_t::boolean: return "boolean";
    case Json::value_t::number_integer: return "integer";
    case Json::value_t::number_unsigned: return "unsigned";
    case Json::value_t::number_float: return "float";
    case Json::value_t::binary: return "binary";
    case Json::value_t::discarded: return "discarded";
  }
  return "?";
}

// Text safe to print whatever the bytes: control bytes, NUL and broken UTF-8 as \u escapes or
// replacement characters.
std::string Shown(const Json& v) {
  return v.dump(-1, ' ', true, Json::error_handler_t::replace);
}

std::string Escaped(std::string_view bytes) { return Shown(Json(std::string(bytes))); }

// Where the two trees first differ, and how; empty when they are the same in every respect
// (the library's == takes 1u for 1 and 1.0, and -0.0 for 0.0, so it is not enough here).
std::string Difference(const Json& a, const Json& b, const std::string& at = "") {
  const std::string where = at.empty() ? "/" : at;
  if (a.type() != b.type())
    return where + ": " + Kind(a) + " " + Shown(a) + " vs " + Kind(b) + " " + Shown(b);
  switch (a.type()) {
    case Json::value_t::object: {
      auto x = a.begin(), y = b.begin();
      for (; x != a.end() && y != b.end(); ++x, ++y) {
        if (x.key() != y.key())
          return where + ": key " + Escaped(x.key()) + " vs " + Escaped(y.key());
        std::string d = Difference(x.value(), y.value(), at + "/" + Escaped(x.key()));
        if (!d.empty()) return d;
      }
      if (a.size() != b.size())
        return where + ": " + std::to_string(a.size()) + " members vs " + std::to_string(b.size());
      return {};
    }
    case Json::value_t::array: {
      for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        std::string d = Difference(a[i], b[i], at + "/" + std::to_string(i));
        if (!d.empty()) return d;
      }
      if (a.size() != b.size())
        return where + ": " + std::to_string(a.size()) + " items vs " + std::to_string(b.size());
      return {};
    }
    case Json::value_t::number_float:
      if (std::bit_cast<std::uint64_t>(a.get<double>()) !=
          std::bit_cast<std::uint64_t>(b.get<double>()))
        return where + ": float " + Shown(a) + " vs " + Shown(b);
      return {};
    case Json::value_t::string:
      if (a.get_ref<const std::string&>() != b.get_ref<const std::string&>())
        return where + ": string " + Shown(a) + " vs " + Shown(b);
      return {};
    default:
      if (a != b) return where + ": " + Shown(a) + " vs " + Shown(b);
      return {};
  }
}

// What a declined text must leave as it was: a tree of every kind.
const Json& Untouched() {
  static const Json tree = Json::parse(
      R"({"untouched": [1, -1, 1.5, "s", true, null, {}, []], "b": {"c": 0}})");
  return tree;
}

void Check(std::string_view text, bool comments, int maxDepth) {
  const std::string options = std::string(comments ? "comments allowed" : "no comments") +
                              ", depth " + std::to_string(maxDepth) + "\ntext: " + Escaped(text);
  const std::optional<Json> library = Library(text, comments, maxDepth);

  Json quick = Untouched();
  if (!engine::detail::QuickParseJson(text, comments, maxDepth, quick)) {
    const std::string d = Difference(quick, Untouched());
    if (!d.empty())
      fuzz::Fail("the quick reader declined, but changed its output", d + "\n" + options);
  } else if (!library) {
    fuzz::Fail("the quick reader took a text the library refuses",
               options + "\nquick: " + Shown(quick));
  } else {
    const std::string d = Difference(quick, *library);
    if (!d.empty())
      fuzz::Fail("the quick reader read another tree than the library",
                 d + "\n" + options + "\nquick:   " + Shown(quick) +
                     "\nlibrary: " + Shown(*library));
  }

  // The way every file is read: a BOM skipped, the quick reader, else the library.
  std::string_view body = text;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  const std::optional<Json> library_body =
      body.size() == text.size() ? library : Library(body, comments, maxDepth);
  const std::optional<Json> parsed =
      engine::ParseJson(text, nullptr, {.allowComments = comments, .maxDepth = maxDepth});
  if (parsed.has_value() != library_body.has_value())
    fuzz::Fail(parsed ? "ParseJson took a text the library refuses"
                      : "ParseJson refused a text the library reads",
               options);
  if (parsed) {
    const std::string d = Difference(*parsed, *library_body);
    if (!d.empty())
      fuzz::Fail("ParseJson read another tree than the library", d + "\n" + options);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Start();
  const std::string_view text = fuzz::Text(data, size);
  for (const bool comments : {false, true})
    for (const int maxDepth : {1, 2, 5, engine::kMaxJsonDepth}) Check(text, comments, maxDepth);
  return 0;
}
