#pragma once
// A finite number as decimal digits, for the number text formats (private to platform).
#include <string>

namespace engine::detail {

// value = (negative ? -1 : 1) * d1.d2d3... * 10^exponent; `digits` has no leading or trailing
// zeros and is empty for zero.
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// The shortest decimal that reads back as the value; a value that is exactly a float is read
// as that float, so 1.005f gives "1005" and not the digits of its binary expansion.
DecimalDigits ShortestDigits(double value);
// The exact value rounded to `significant` digits (ties to even, as the C library rounds).
DecimalDigits SignificantDigits(double value, int significant);
// Rounds at the 10^-decimals place, halves away from zero.
DecimalDigits RoundAtDecimals(DecimalDigits number, int decimals);

}  // namespace engine::detail
