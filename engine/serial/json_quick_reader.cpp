#include "engine/serial/json_quick_reader.h"

#include <array>
#include <charconv>
#include <deque>
#include <cstdint>
#include <system_error>
#include <utility>
#include <vector>

namespace engine::detail {
namespace {

// Bytes a string's characters run through without a second look: printable ASCII but the
// quote and the backslash.
constexpr auto kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

// The library's reader keeps every character it reads for its messages and builds the tree
// through callbacks; a start reads some fifty files. This one builds the tree straight from
// the text, and declines (returns false) wherever it is not sure to give exactly the tree the
// library gives: at any error, and at what a hand-written file seldom has (\u escapes, numbers
// beyond 64 bits or a double). The library then reads the text again, so that what a
// declined document gives, its messages included, is the library's alone.
class QuickReader {
 public:
  QuickReader(std::string_view text, bool comments, int maxDepth)
      : _p(text.data()), _end(text.data() + text.size()), _comments(comments),
        _maxDepth(maxDepth) {}

  bool Document(Json& out) {
    if (!Space() || _p == _end) return false;
    if (!Value(out, 0)) return false;
    return Space() && _p == _end;
  }

 private:
  // White space as JSON has it, and comments where they are allowed.
  bool Space() {
    while (_p != _end && *_p == ' ') ++_p;  // most of it: indentation
    while (_p != _end) {
      const char c = *_p;
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++_p;
      } else if (c == '/' && _comments) {
        if (_end - _p < 2) return false;
        // The library also ends a comment at a NUL byte: such text is left to it.
        if (_p[1] == '/') {
          _p += 2;
          while (_p != _end && *_p != '\n' && *_p != '\r') {
            if (*_p == '\0') return false;
            ++_p;
          }
          if (_p != _end) ++_p;
        } else if (_p[1] == '*') {
          const std::string_view rest(_p + 2, static_cast<std::size_t>(_end - _p - 2));
          const auto close = rest.find("*/");
          if (close == std::string_view::npos ||
              rest.substr(0, close).find('\0') != std::string_view::npos)
            return false;
          _p += 2 + close + 2;
        } else {
          return false;
        }
      } else {
        return true;
      }
    }
    return true;
  }

  bool Value(Json& out, int depth) {
    if (_p == _end) return false;
    switch (*_p) {
      case '{':
        return Object(out, depth + 1);
      case '[':
        return Array(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        return Word("true", out, Json(true));
      case 'f':
        return Word("false", out, Json(false));
      case 'n':
        return Word("null", out, Json(nullptr));
      default:
        return Number(out);
    }
  }

  bool Word(std::string_view word, Json& out, Json value) {
    if (static_cast<std::size_t>(_end - _p) < word.size() ||
        std::string_view(_p, word.size()) != word)
      return false;
    _p += word.size();
    out = std::move(value);
    return true;
  }

  bool Object(Json& out, int depth) {
    if (depth > _maxDepth) return false;
    ++_p;  // {
    out = Json(Json::value_t::object);
    if (!Space() || _p == _end) return false;
    if (*_p == '}') {
      ++_p;
      return true;
    }
    // The members are gathered first and put in once, at the size they have: the object's
    // keys are const, so every growth of its list would copy them all.
    if (_members.size() < static_cast<std::size_t>(depth)) _members.resize(depth);
    auto& members = _members[static_cast<std::size_t>(depth - 1)];
    members.clear();
    while (true) {
      members.emplace_back();
      auto& member = members.back();
      if (_p == _end || *_p != '"' || !String(member.first)) return false;
      if (!Space() || _p == _end || *_p != ':') return false;
      ++_p;
      if (!Space()) return false;
      if (!Value(member.second, depth)) return false;
      if (!Space() || _p == _end) return false;
      if (*_p == ',') {
        ++_p;
        if (!Space()) return false;
        continue;
      }
      if (*_p != '}') return false;
      ++_p;
      break;
    }
    auto* object = out.get_ptr<Json::object_t*>();
    object->reserve(members.size());
    for (auto& [key, value] : members) {
      // A key met again keeps its first place and takes the last value, as in the library.
      auto [it, inserted] = object->emplace(std::move(key), std::move(value));
      if (!inserted) it->second = std::move(value);
    }
    members.clear();
    return true;
  }

  bool Array(Json& out, int depth) {
    if (depth > _maxDepth) return false;
    ++_p;  // [
    out = Json(Json::value_t::array);
    auto* array = out.get_ptr<Json::array_t*>();
    if (!Space() || _p == _end) return false;
    if (*_p == ']') {
      ++_p;
      return true;
    }
    while (true) {
      array->emplace_back();
      if (!Value(array->back(), depth)) return false;
      if (!Space() || _p == _end) return false;
      if (*_p == ',') {
        ++_p;
        if (!Space()) return false;
        continue;
      }
      if (*_p != ']') return false;
      ++_p;
      return true;
    }
  }

  static bool Continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

  // A string's characters; only well-formed UTF-8 (as RFC 3629 has it) and the short escapes.
  bool String(std::string& out) {
    ++_p;  // "
    out.clear();
    const char* run = _p;  // the start of the characters not yet copied
    while (true) {
      while (_p != _end && kPlain[static_cast<unsigned char>(*_p)]) ++_p;
      if (_p == _end) return false;
      const auto c = static_cast<unsigned char>(*_p);
      if (c == '"') {
        out.append(run, static_cast<std::size_t>(_p - run));
        ++_p;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        out.append(run, static_cast<std::size_t>(_p - run));
        if (_end - _p < 2) return false;
        switch (_p[1]) {
          case '"': out += '"'; break;
          case '\\': out += '\\'; break;
          case '/': out += '/'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          default: return false;  // \u, and what is not an escape
        }
        _p += 2;
        run = _p;
        continue;
      }
      if (c < 0x80) {
        ++_p;
        continue;
      }
      const std::ptrdiff_t left = _end - _p;
      const auto at = [&](int i) { return static_cast<unsigned char>(_p[i]); };
      int length = 0;
      if (c >= 0xC2 && c <= 0xDF) {
        length = left >= 2 && Continuation(at(1)) ? 2 : 0;
      } else if (c >= 0xE0 && c <= 0xEF) {
        const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
        length = left >= 3 && at(1) >= lo && at(1) <= hi && Continuation(at(2)) ? 3 : 0;
      } else if (c >= 0xF0 && c <= 0xF4) {
        const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
        length = left >= 4 && at(1) >= lo && at(1) <= hi && Continuation(at(2)) &&
                         Continuation(at(3))
                     ? 4
                     : 0;
      }
      if (length == 0) return false;
      _p += length;
    }
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  bool Number(Json& out) {
    const char* start = _p;
    const char* p = _p;
    const bool negative = p != _end && *p == '-';
    if (negative) ++p;
    if (p == _end || !Digit(*p)) return false;
    if (*p == '0') {
      ++p;
    } else {
      while (p != _end && Digit(*p)) ++p;
    }
    bool integer = true;
    if (p != _end && *p == '.') {
      integer = false;
      ++p;
      if (p == _end || !Digit(*p)) return false;
      while (p != _end && Digit(*p)) ++p;
    }
    if (p != _end && (*p == 'e' || *p == 'E')) {
      integer = false;
      ++p;
      if (p != _end && (*p == '+' || *p == '-')) ++p;
      if (p == _end || !Digit(*p)) return false;
      while (p != _end && Digit(*p)) ++p;
    }
    if (integer && negative) {
      std::int64_t v = 0;
      const auto r = std::from_chars(start, p, v);
      if (r.ec != std::errc() || r.ptr != p) return false;
      out = static_cast<Json::number_integer_t>(v);
    } else if (integer) {
      std::uint64_t v = 0;
      const auto r = std::from_chars(start, p, v);
      if (r.ec != std::errc() || r.ptr != p) return false;
      out = static_cast<Json::number_unsigned_t>(v);
    } else {
      double v = 0;
      const auto r = std::from_chars(start, p, v);
      if (r.ec != std::errc() || r.ptr != p) return false;
      out = static_cast<Json::number_float_t>(v);
    }
    _p = p;
    return true;
  }

  const char* _p;
  const char* _end;
  bool _comments;
  int _maxDepth;
  // Per depth: the members of the object being read there.
  // A deque: a deeper level added keeps the references to the levels above.
  std::deque<std::vector<std::pair<std::string, Json>>> _members;
};

}  // namespace

bool QuickParseJson(std::string_view text, bool allowComments, int maxDepth, Json& out) {
  QuickReader reader(text, allowComments, maxDepth);
  Json result;
  if (!reader.Document(result)) return false;
  out = std::move(result);
  return true;
}

}  // namespace engine::detail
