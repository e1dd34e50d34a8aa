#include "engine/platform/unicode.h"

#include <unicode/utf8.h>

#include <climits>

#include "engine/platform/icu_library.h"

namespace engine::unicode {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

int32_t Length(std::string_view utf8) {
  // ICU offsets are 32-bit; longer text is cut rather than read out of bounds.
  return utf8.size() > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX
                                                           : static_cast<int32_t>(utf8.size());
}

}  // namespace

bool IsWhiteSpace(char32_t c) {
  // ASCII white space is tab to carriage return and the space. Names, ids and keys are ASCII,
  // and checking them must not load ICU.
  if (c < 0x80) return (c >= 0x09 && c <= 0x0D) || c == 0x20;
  const icu::Library* icu = icu::Get();
  return icu && icu->isUWhiteSpace(static_cast<UChar32>(c));
}

bool IsLetter(char32_t c) {
  const icu::Library* icu = icu::Get();
  return icu && icu->isAlpha(static_cast<UChar32>(c));
}

std::u32string Decode(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const int32_t length = Length(utf8);
  int32_t i = 0;
  while (i < length) {
    UChar32 c;
    U8_NEXT(s, i, length, c);
    out.push_back(c < 0 ? kReplacement : static_cast<char32_t>(c));
  }
  return out;
}

std::string Encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    UChar32 cp = static_cast<UChar32>(c);
    if (c > 0x10FFFF || U_IS_SURROGATE(cp)) cp = kReplacement;
    uint8_t buffer[U8_MAX_LENGTH];
    int32_t n = 0;
    U8_APPEND_UNSAFE(buffer, n, cp);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
  }
  return out;
}

std::string Trim(std::string_view utf8) {
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const int32_t length = Length(utf8);
  int32_t begin = -1;
  int32_t end = 0;
  int32_t i = 0;
  while (i < length) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    // Invalid bytes are kept: they are not white space.
    if (c >= 0 && IsWhiteSpace(static_cast<char32_t>(c))) continue;
    if (begin < 0) begin = start;
    end = i;
  }
  if (begin < 0) return {};
  return std::string(utf8.substr(static_cast<std::size_t>(begin),
                                 static_cast<std::size_t>(end - begin)));
}

bool IsBlank(std::string_view utf8) { return Trim(utf8).empty(); }

std::string ToLower(std::string_view utf8) {
  const icu::Library* icu = icu::Get();
  std::u16string text;
  if (!icu || !icu::ToUtf16(*icu, utf8.substr(0, static_cast<std::size_t>(Length(utf8))), text))
    return std::string(utf8);
  // The root locale (""): the same result on every device, no Turkish dotless i surprises.
  std::u16string lower(text.size(), u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed = icu->toLower(lower.data(), static_cast<int32_t>(lower.size()), text.data(),
                                static_cast<int32_t>(text.size()), "", &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    lower.resize(static_cast<std::size_t>(needed));
    status = U_ZERO_ERROR;
    needed = icu->toLower(lower.data(), needed, text.data(), static_cast<int32_t>(text.size()),
                          "", &status);
  }
  if (U_FAILURE(status)) return std::string(utf8);
  lower.resize(static_cast<std::size_t>(needed));
  std::string out;
  icu::ToUtf8(*icu, lower, out);
  return out;
}

}  // namespace engine::unicode
