#pragma once
// How the home screen and the level's HUD write a score: a whole number rounded half to even,
// or the number in a pattern of places ("0.0", "0.00", "0.0#") in the current culture.
#include <string>
#include <string_view>

// A pattern the number formatter does not know gives "0.0" and sets *badPattern.
std::string ScoreText(float value, bool roundToInt, std::string_view floatFormat = "0.0",
                      bool* badPattern = nullptr);
