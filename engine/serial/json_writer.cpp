#include "engine/serial/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

constexpr int kIndentStep = 4;

// Bytes copied into a string's text as they are: printable ASCII but the quote and the
// backslash. Everything else needs a look (an escape, or a check of its UTF-8).
constexpr auto kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

// The length of the well-formed UTF-8 sequence at the start of `s` (which starts with a byte
// of 0x80 or above), or 0 when it is not one: no overlong forms, no surrogates, nothing past
// U+10FFFF, as the library's own check.
std::size_t Utf8Sequence(std::string_view s) {
  const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const auto in = [](unsigned char b, unsigned char lo, unsigned char hi) {
    return b >= lo && b <= hi;
  };
  const unsigned char b0 = byte(0);
  std::size_t length = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;  // the allowed range of the second byte
  if (in(b0, 0xC2, 0xDF)) {
    length = 2;
  } else if (in(b0, 0xE0, 0xEF)) {
    length = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (in(b0, 0xF0, 0xF4)) {
    length = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < length || !in(byte(1), lo, hi)) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!in(byte(i), 0x80, 0xBF)) return 0;
  return length;
}

}  // namespace

void JsonWriter::Indent(std::size_t depth) { _out.append(depth * kIndentStep, ' '); }

void JsonWriter::BeforeValue() {
  if (_afterKey) {
    _afterKey = false;
    return;
  }
  if (_empty.empty()) return;
  if (_empty.back()) {
    _out += '\n';
    _empty.back() = 0;
  } else {
    _out += ",\n";
  }
  Indent(_empty.size());
}

void JsonWriter::Begin(char open) {
  BeforeValue();
  _out += open;
  _empty.push_back(1);
}

void JsonWriter::End(char close) {
  const bool empty = _empty.back() != 0;
  _empty.pop_back();
  if (!empty) {
    _out += '\n';
    Indent(_empty.size());
  }
  _out += close;
}

void JsonWriter::BeginObject() { Begin('{'); }
void JsonWriter::EndObject() { End('}'); }
void JsonWriter::BeginArray() { Begin('['); }
void JsonWriter::EndArray() { End(']'); }

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  Escaped(key);
  _out += ": ";
  _afterKey = true;
}

void JsonWriter::Null() {
  BeforeValue();
  _out += "null";
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  _out += value ? "true" : "false";
}

void JsonWriter::Int(std::int64_t value) {
  BeforeValue();
  std::array<char, 24> buffer;
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  _out.append(buffer.data(), end);
}

void JsonWriter::Uint(std::uint64_t value) {
  BeforeValue();
  std::array<char, 24> buffer;
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  _out.append(buffer.data(), end);
}

void JsonWriter::Number(double value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    _out += "null";
    return;
  }
  // The library's own shortest form ("1.0", "0.1", "1e+20"), so the text matches its dump.
  std::array<char, 64> buffer;
  char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  _out.append(buffer.data(), end);
}

void JsonWriter::String(std::string_view value) {
  BeforeValue();
  Escaped(value);
}

void JsonWriter::Value(const nlohmann::ordered_json& value) {
  BeforeValue();
  const std::string text = value.dump(kIndentStep, ' ', false,
                                      nlohmann::ordered_json::error_handler_t::replace);
  if (_empty.empty()) {
    _out += text;
    return;
  }
  // The tree is dumped as if at the top; its inner lines move in by the depth reached. A
  // line break inside a string is written as \n, so every raw one is the layout's.
  const std::size_t shift = _empty.size() * kIndentStep;
  for (char c : text) {
    _out += c;
    if (c == '\n') _out.append(shift, ' ');
  }
}

void JsonWriter::Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::size_t start = _out.size();
  _out += '"';
  std::size_t plain = 0;  // start of the run of bytes copied as they are
  const auto flush = [&](std::size_t upTo) { _out.append(text.substr(plain, upTo - plain)); };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (kPlain[c]) {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      const std::size_t length = Utf8Sequence(text.substr(i));
      if (length == 0) {
        // Not valid UTF-8: the library decides where each replacement character goes.
        _out.resize(start);
        _out += nlohmann::ordered_json(std::string(text))
                    .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        return;
      }
      i += length;
      continue;
    }
    flush(i);
    switch (c) {
      case '"': _out += "\\\""; break;
      case '\\': _out += "\\\\"; break;
      case '\b': _out += "\\b"; break;
      case '\f': _out += "\\f"; break;
      case '\n': _out += "\\n"; break;
      case '\r': _out += "\\r"; break;
      case '\t': _out += "\\t"; break;
      default:
        _out += "\\u00";
        _out += kHex[c >> 4];
        _out += kHex[c & 0xF];
    }
    plain = ++i;
  }
  flush(text.size());
  _out += '"';
}

}  // namespace engine
