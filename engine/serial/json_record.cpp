#include "engine/serial/json_record.h"

#include <exception>

#include "engine/serial/json_quick_reader.h"

namespace engine {

namespace {

// Builds the document like the library's own reader, but stops at a nesting deeper than the
// limit, before a hostile file can make the tree (and its destruction) arbitrarily deep.
class BoundedReader {
 public:
  BoundedReader(Json& root, int maxDepth) : _dom(root, false), _maxDepth(maxDepth) {}

  bool null() { return _dom.null(); }
  bool boolean(bool v) { return _dom.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return _dom.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return _dom.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) {
    return _dom.number_float(v, s);
  }
  bool string(Json::string_t& v) { return _dom.string(v); }
  bool binary(Json::binary_t& v) { return _dom.binary(v); }
  bool start_object(std::size_t n) { return Enter() && _dom.start_object(n); }
  bool key(Json::string_t& k) { return _dom.key(k); }
  bool end_object() {
    --_depth;
    return _dom.end_object();
  }
  bool start_array(std::size_t n) { return Enter() && _dom.start_array(n); }
  bool end_array() {
    --_depth;
    return _dom.end_array();
  }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& ex) {
    _error = ex.what();
    return _dom.parse_error(position, token, ex);
  }

  const std::string& Error() const { return _error; }

 private:
  bool Enter() {
    if (++_depth > _maxDepth) {
      _error = "nesting deeper than " + std::to_string(_maxDepth) + " levels";
      return false;
    }
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<Json> _dom;
  int _maxDepth;
  int _depth = 0;
  std::string _error;
};

}  // namespace

namespace detail {

std::optional<Json> LibraryParseJson(std::string_view text, bool allowComments, int maxDepth,
                                     std::string* error) {
  Json root;
  BoundedReader reader(root, maxDepth);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &reader, nlohmann::json::input_format_t::json,
                         true, allowComments);
  } catch (const std::exception& ex) {
    if (error) *error = ex.what();
    return std::nullopt;
  }
  if (!ok) {
    if (error) *error = reader.Error().empty() ? "malformed JSON" : reader.Error();
    return std::nullopt;
  }
  return root;
}

}  // namespace detail

std::optional<Json> ParseJson(std::string_view text, std::string* error, ParseOptions options) {
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    text.remove_prefix(3);
  Json root;
  if (detail::QuickParseJson(text, options.allowComments, options.maxDepth, root)) return root;
  return detail::LibraryParseJson(text, options.allowComments, options.maxDepth, error);
}

std::string DumpJson(const Json& value) {
  // Text that is not valid UTF-8 is written with replacement characters rather than failing
  // the whole write (a save must never be lost to one bad string).
  return value.dump(4, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
