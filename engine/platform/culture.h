#pragma once
// How numbers are shown to the player: the decimal separator and minus sign of the locale.
// Numbers in files (JSON) never use this.
#include <string>

namespace engine {

struct Culture {
  std::string name = "invariant";
  std::string decimalSeparator = ".";
  std::string minusSign = "-";

  static const Culture& Current();  // Invariant until set (the application follows the locale)
  static void SetCurrent(const Culture& culture);
  // Current() becomes FromLocale(), read when it is first asked for: a start that shows no
  // number does not open ICU. SetCurrent before that wins.
  static void FollowLocale();
  static Culture Invariant();
  static Culture Ukrainian();   // "uk-UA": ',' and '-' (ASCII, which every font draws)
  static Culture FromLocale();  // SDL's preferred locales through ICU; Invariant on failure
};

}  // namespace engine
