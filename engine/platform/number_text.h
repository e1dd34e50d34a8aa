#pragma once
// Numbers as text in the current culture, and float-to-int conversions that never overflow.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Every format uses Culture::Current()'s decimal separator and minus sign, never group
// separators, and never shows a negative zero.

// At most 7 significant digits, no trailing zeros; exponent form ("1E+07", "1.5E-05") when the
// exponent is below -4 or at least 7; "NaN", "Infinity", "-Infinity".
std::string FormatGeneral(double value);
// A custom pattern: "0" (a whole number), then optionally "." with required places ("0") and
// then optional ones ("#"), as in "0.0", "0.00" or "0.0##"; halves away from zero. nullopt for
// any other pattern (the caller decides what to show then).
std::optional<std::string> FormatPattern(double value, std::string_view pattern);
// The fixed patterns below are its most used cases.
// Exactly one decimal ("0.0"), halves away from zero.
std::string FormatFixed1(double value);
// At most two decimals, trailing zeros dropped ("0.##"), halves away from zero.
std::string FormatUpTo2(double value);
// At most three decimals, trailing zeros dropped ("0.###"), halves away from zero.
std::string FormatUpTo3(double value);
// The three above round the value's shortest decimal, not its binary expansion: 2.345 shows as
// "2.35" though the double is 2.34499...; a value that is exactly a float is read as that
// float's shortest decimal, so 2.35f gives "2.4" with one decimal.
// Nearest integer, halves to even, saturating at the int range; NaN gives 0.
int RoundHalfEven(double value);
// Truncation toward zero, saturating at the int range; NaN gives 0.
int ToIntSaturating(double value);

// A whole number typed or written as text: ASCII white space around it, then an optional
// '+', '-' or the culture's minus sign, then one or more ASCII digits, and nothing else.
// nullopt when the text is anything else or the number lies outside the int32 range.
std::optional<std::int32_t> TryParseInt32(std::string_view text);

}  // namespace engine
