/*
 * Turns doubles into a sign, decimal digits and an exponent, where the first digit has the weight
 * 10^exponent. Both producers print scientific text and share one parser, which strips zeros at
 * either end. Rounding then works on the decimal digits alone, so binary error cannot creep in
 * again. Zero has no digits and exponent 0, but keeps its sign.
 */
#include "engine/platform/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::detail {
namespace {

// Reads "d.ddde+XX" (to_chars and printf scientific output) of a non-negative value.
DecimalDigits ParseScientific(const char* text, bool negative) {
  DecimalDigits number;
  number.negative = negative;
  const char* p = text;
  // Skips whatever isn't a digit, so a decimal comma printed by snprintf under another locale does
  // no harm.
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') number.digits += *p;
  number.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
  std::size_t lead = 0;
  while (lead < number.digits.size() && number.digits[lead] == '0') ++lead;
  number.digits.erase(0, lead);
  number.exponent -= static_cast<int>(lead);
  if (number.digits.empty()) number.exponent = 0;
  return number;
}

}  // namespace

DecimalDigits ShortestDigits(double value) {
  char buffer[64];
  const double magnitude = std::fabs(value);
  std::to_chars_result r;
  const auto asFloat = static_cast<float>(magnitude);
  // A value that fits a float exactly gets the float's shorter digits: 0.1f widened to double
  // yields "1", not 100000001490116.
  if (static_cast<double>(asFloat) == magnitude)
    r = std::to_chars(buffer, buffer + sizeof buffer - 1, asFloat, std::chars_format::scientific);
  else
    r = std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude, std::chars_format::scientific);
  *r.ptr = '\0';
  return ParseScientific(buffer, std::signbit(value));
}

DecimalDigits SignificantDigits(double value, int significant) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, std::fabs(value));
  return ParseScientific(buffer, std::signbit(value));
}

DecimalDigits RoundAtDecimals(DecimalDigits number, int decimals) {
  const int count = static_cast<int>(number.digits.size());
  // For 12.345 at 2 decimals the exponent is 1, so keep is 4; the fifth digit, 5, rounds 1234 up
  // to 1235.
  const int keep = number.exponent + 1 + decimals;  // digits at or above 10^-decimals
  if (keep >= count) return number;
  if (keep < 0) {
    number.digits.clear();
    number.exponent = 0;
    return number;
  }
  const bool up = number.digits[static_cast<std::size_t>(keep)] >= '5';
  number.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9') {
      number.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++number.digits[static_cast<std::size_t>(i)];
    } else {
      // The carry ran past the first digit: 9.96 at 1 decimal becomes 00, then 100 with exponent
      // 1, which is 10. With keep 0, 0.6 becomes 1 the same way.
      number.digits.insert(number.digits.begin(), '1');
      ++number.exponent;
    }
  }
  while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
  if (number.digits.empty()) number.exponent = 0;
  return number;
}

}  // namespace engine::detail
