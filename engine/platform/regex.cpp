#include <climits>

#include "engine/platform/icu_library.h"
#include "engine/platform/unicode.h"

namespace engine::unicode {

struct Regex::Impl {
  const icu::Library* icu = nullptr;
  // The pattern with its matcher: ICU's C interface keeps both in one object. Every search
  // sets its own text first, so the state of an earlier search never shows.
  URegularExpression* regex = nullptr;

  ~Impl() {
    if (regex) icu->regexClose(regex);
  }

  // Calls `onMatch(start, end)` (UTF-16 offsets into `input`) for each match until it returns
  // false. `input` must outlive the search.
  template <class F>
  void ForEachMatch(const std::u16string& input, F onMatch) const {
    UErrorCode status = U_ZERO_ERROR;
    icu->regexSetText(regex, input.data(), static_cast<int32_t>(input.size()), &status);
    if (U_FAILURE(status)) return;
    while (icu->regexFindNext(regex, &status) && U_SUCCESS(status)) {
      const int32_t start = icu->regexStart(regex, 0, &status);
      const int32_t end = icu->regexEnd(regex, 0, &status);
      if (U_FAILURE(status)) return;
      if (!onMatch(start, end)) return;
    }
  }

  bool Text(std::string_view utf8, std::u16string& out) const {
    return icu::ToUtf16(*icu, utf8, out);
  }
};

std::optional<Regex> Regex::Compile(std::string_view pattern, std::string* error) {
  std::string reason;
  const icu::Library* icu = icu::Get(&reason);
  if (!icu) {
    if (error) *error = "ICU cannot be loaded: " + reason;
    return std::nullopt;
  }
  std::u16string text;
  icu::ToUtf16(*icu, pattern, text);
  UParseError parseError{};
  UErrorCode status = U_ZERO_ERROR;
  // An empty pattern is a valid one that matches everywhere; ICU takes it only as a
  // terminated string.
  URegularExpression* compiled =
      icu->regexOpen(text.c_str(), text.empty() ? -1 : static_cast<int32_t>(text.size()), 0,
                     &parseError, &status);
  if (U_FAILURE(status) || !compiled) {
    if (compiled) icu->regexClose(compiled);
    if (error)
      *error = std::string(icu->errorName(status)) + " at offset " +
               std::to_string(parseError.offset) + " of \"" + std::string(pattern) + "\"";
    return std::nullopt;
  }
  auto impl = std::make_unique<Impl>();
  impl->icu = icu;
  impl->regex = compiled;
  return Regex(std::move(impl));
}

int Regex::CountMatches(std::string_view utf8) const {
  if (!_impl) return 0;  // moved from
  std::u16string input;
  if (!_impl->Text(utf8, input)) return 0;
  int count = 0;
  _impl->ForEachMatch(input, [&](int32_t, int32_t) {
    ++count;
    return true;
  });
  return count;
}

bool Regex::Search(std::string_view utf8) const {
  if (!_impl) return false;
  std::u16string input;
  if (!_impl->Text(utf8, input)) return false;
  bool found = false;
  _impl->ForEachMatch(input, [&](int32_t, int32_t) {
    found = true;
    return false;
  });
  return found;
}

std::vector<std::string> Regex::FindAll(std::string_view utf8) const {
  std::vector<std::string> matches;
  if (!_impl) return matches;
  std::u16string input;
  if (!_impl->Text(utf8, input)) return matches;
  _impl->ForEachMatch(input, [&](int32_t start, int32_t end) {
    std::string text;
    if (start < 0 || end < start ||
        !icu::ToUtf8(*_impl->icu,
                     std::u16string_view(input).substr(static_cast<std::size_t>(start),
                                                       static_cast<std::size_t>(end - start)),
                     text))
      return false;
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
