#pragma once
// Numbers as text in the current culture, and float-to-int conversions that never overflow.
#include <string>

namespace engine {

// At most 7 significant digits, no trailing zeros; exponent form ("1E+07") when the exponent
// is below -5 or at least 7; "NaN", "Infinity", "-Infinity".
std::string FormatGeneral(double value);
// Exactly one decimal ("0.0"), halves away from zero.
std::string FormatFixed1(double value);
// At most two decimals, trailing zeros dropped ("0.##"), halves away from zero.
std::string FormatUpTo2(double value);
// Nearest integer, halves to even, saturating at the int range; NaN gives 0.
int RoundHalfEven(double value);
// Truncation toward zero, saturating at the int range; NaN gives 0.
int ToIntSaturating(double value);

}  // namespace engine
