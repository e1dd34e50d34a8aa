/*
 * Turns doubles into text for the current culture, narrows them to int and parses int32 text.
 * Formatting first sets NaN and the infinities aside, then rounds to decimal digits with the
 * decimal_digits helpers, and last lays those digits out with the culture's signs and separators.
 * The fixed formats all pass through FormatPattern and so share one rounding path, while
 * FormatGeneral chooses between positional and exponent layout itself.
 */
#include "engine/platform/number_text.h"

#include <climits>
#include <cstdint>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/platform/culture.h"
#include "engine/platform/decimal_digits.h"

namespace engine {
namespace {

using detail::DecimalDigits;

std::optional<std::string> NonFinite(double value, const Culture& culture) {
  if (std::isnan(value)) return std::string("NaN");
  if (std::isinf(value)) return (value < 0 ? culture.minusSign : std::string()) + "Infinity";
  return std::nullopt;
}

// Places outside the stored digits read as zero, which lets Positional pad on both sides: digits
// "13" with exponent 2 print as 130.
char DigitAt(const DecimalDigits& n, int index) {
  return index >= 0 && index < static_cast<int>(n.digits.size())
             ? n.digits[static_cast<std::size_t>(index)]
             : '0';
}

// Plain positional text with between minDecimals and maxDecimals decimals; the digits must
// already be rounded to maxDecimals. Zero never carries a sign.
std::string Positional(const DecimalDigits& n, int minDecimals, int maxDecimals,
                       const Culture& culture) {
  std::string text;
  if (n.negative && !n.digits.empty()) text += culture.minusSign;
  if (n.exponent < 0) {
    text += '0';
  } else {
    for (int i = 0; i <= n.exponent; ++i) text += DigitAt(n, i);
  }
  std::string fraction;
  // With digits "5", exponent -2 and two decimals, place 1 reads index -1 and gives 0, place 2
  // reads index 0 and gives 5, so the text is 0.05.
  for (int place = 1; place <= maxDecimals; ++place) fraction += DigitAt(n, n.exponent + place);
  while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0')
    fraction.pop_back();
  if (!fraction.empty()) text += culture.decimalSeparator + fraction;
  return text;
}

std::string FormatDecimals(double value, int minDecimals, int maxDecimals) {
  const Culture& culture = Culture::Current();
  if (auto special = NonFinite(value, culture)) return *special;
  DecimalDigits n = detail::RoundAtDecimals(detail::ShortestDigits(value), maxDecimals);
  return Positional(n, minDecimals, maxDecimals, culture);
}

// The limits are compared before the cast, since casting a double outside the int range is
// undefined behaviour.
int Saturate(double whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(whole);
}

}  // namespace

std::string FormatGeneral(double value) {
  constexpr int kPrecision = 7;
  const Culture& culture = Culture::Current();
  if (auto special = NonFinite(value, culture)) return *special;
  DecimalDigits n = detail::SignificantDigits(value, kPrecision);
  if (n.digits.empty()) return "0";
  // The exponent is tested after rounding to seven digits, so 9999999.5, which rounds up to
  // 10000000, takes the exponent form.
  if (n.exponent >= kPrecision || n.exponent < -4) {
    std::string text = n.negative ? culture.minusSign : std::string();
    text += n.digits[0];
    if (n.digits.size() > 1) text += culture.decimalSeparator + n.digits.substr(1);
    text += 'E';
    text += n.exponent < 0 ? culture.minusSign : "+";
    int magnitude = std::abs(n.exponent);
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
    return text;
  }
  // Counts the digits left after the point: "1425" with exponent 2 gives 4 - 1 - 2 = 1, as in
  // 142.5. A negative result means a whole number whose last places are filled with zeros.
  const int decimals = std::max(0, static_cast<int>(n.digits.size()) - 1 - n.exponent);
  return Positional(n, 0, decimals, culture);
}

std::optional<std::string> FormatPattern(double value, std::string_view pattern) {
  if (!pattern.starts_with('0')) return std::nullopt;
  pattern.remove_prefix(1);
  int required = 0;
  int optional = 0;
  if (!pattern.empty()) {
    if (pattern.front() != '.') return std::nullopt;
    pattern.remove_prefix(1);
    while (!pattern.empty() && pattern.front() == '0') {
      ++required;
      pattern.remove_prefix(1);
    }
    while (!pattern.empty() && pattern.front() == '#') {
      ++optional;
      pattern.remove_prefix(1);
    }
    // "0." alone, or anything after the places, is not a pattern this knows.
    if (!pattern.empty() || required + optional == 0) return std::nullopt;
  }
  // More places than a double holds would only print noise.
  if (required + optional > 15) return std::nullopt;
  return FormatDecimals(value, required, required + optional);
}

// The pattern literals here and below fit the accepted form, so the optional holds a value.
std::string FormatFixed1(double value) { return *FormatPattern(value, "0.0"); }

std::string FormatUpTo2(double value) { return *FormatPattern(value, "0.##"); }

std::string FormatUpTo3(double value) { return *FormatPattern(value, "0.###"); }

int RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  double whole = std::floor(value);
  // -2.5 has floor -3 and rest 0.5; -3 is odd, so it goes up to -2. For an infinity the rest is
  // NaN, both tests fail and Saturate picks the limit.
  const double rest = value - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return Saturate(whole);
}

int ToIntSaturating(double value) { return Saturate(std::trunc(value)); }

std::optional<std::int32_t> TryParseInt32(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  bool negative = false;
  // An empty minus sign has to be ruled out below, as any text starts with the empty string and
  // would turn negative.
  const std::string& cultureMinus = Culture::Current().minusSign;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  } else if (!cultureMinus.empty() && text.starts_with(cultureMinus)) {
    negative = true;
    text.remove_prefix(cultureMinus.size());
  }
  if (text.empty()) return std::nullopt;
  // The magnitude may reach INT32_MAX + 1, which only a minus sign brings into range.
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Stopping at the first value above the limit keeps the 64-bit sum from overflowing, however
    // many digits follow.
    value = value * 10 + (c - '0');
    if (value > static_cast<std::int64_t>(INT32_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace engine
