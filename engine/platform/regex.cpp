#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <climits>

#include "engine/platform/unicode.h"

namespace engine::unicode {
namespace {

icu::UnicodeString FromUtf8(std::string_view utf8) {
  const auto length = utf8.size() > static_cast<std::size_t>(INT32_MAX)
                          ? INT32_MAX
                          : static_cast<int32_t>(utf8.size());
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), length));
}

}  // namespace

struct Regex::Impl {
  std::unique_ptr<icu::RegexPattern> pattern;

  // Calls `onMatch(matcher)` for each match until it returns false. The matcher refers to
  // `input`, which must outlive it.
  template <class F>
  void ForEachMatch(const icu::UnicodeString& input, F onMatch) const {
    if (!pattern) return;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
    if (U_FAILURE(status) || !matcher) return;
    while (matcher->find(status) && U_SUCCESS(status))
      if (!onMatch(*matcher)) return;
  }
};

std::optional<Regex> Regex::Compile(std::string_view pattern, std::string* error) {
  UParseError parseError{};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(FromUtf8(pattern), 0, parseError, status));
  if (U_FAILURE(status) || !compiled) {
    if (error)
      *error = std::string(u_errorName(status)) + " at offset " +
               std::to_string(parseError.offset) + " of \"" + std::string(pattern) + "\"";
    return std::nullopt;
  }
  auto impl = std::make_unique<Impl>();
  impl->pattern = std::move(compiled);
  return Regex(std::move(impl));
}

int Regex::CountMatches(std::string_view utf8) const {
  icu::UnicodeString input = FromUtf8(utf8);
  int count = 0;
  if (!_impl) return 0;  // moved from
  _impl->ForEachMatch(input, [&](icu::RegexMatcher&) {
    ++count;
    return true;
  });
  return count;
}

bool Regex::Search(std::string_view utf8) const {
  icu::UnicodeString input = FromUtf8(utf8);
  bool found = false;
  if (!_impl) return false;
  _impl->ForEachMatch(input, [&](icu::RegexMatcher&) {
    found = true;
    return false;
  });
  return found;
}

std::vector<std::string> Regex::FindAll(std::string_view utf8) const {
  icu::UnicodeString input = FromUtf8(utf8);
  std::vector<std::string> matches;
  if (!_impl) return matches;
  _impl->ForEachMatch(input, [&](icu::RegexMatcher& matcher) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString group = matcher.group(status);
    if (U_FAILURE(status)) return false;
    std::string text;
    group.toUTF8String(text);
    matches.push_back(std::move(text));
    return true;
  });
  return matches;
}

Regex::Regex(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

}  // namespace engine::unicode
