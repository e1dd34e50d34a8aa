/*
 * Turns a score into text, as a rounded whole number or through a pattern, with one fixed decimal
 * as the fallback.
 */
#include "game/home/score_text.h"

#include "engine/platform/number_text.h"

std::string ScoreText(float value, bool roundToInt, std::string_view floatFormat,
                      bool* badPattern) {
  // Cleared up front, so a caller's old flag never survives a successful call.
  if (badPattern) *badPattern = false;
  if (roundToInt) return std::to_string(engine::RoundHalfEven(value));
  if (auto text = engine::FormatPattern(value, floatFormat)) return *text;
  if (badPattern) *badPattern = true;
  return engine::FormatFixed1(value);
}
