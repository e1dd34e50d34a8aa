#include "engine/platform/culture.h"

#include <SDL.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>


namespace engine {
namespace {

Culture& CurrentCulture() {
  static Culture culture;
  return culture;
}

std::string Utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

}  // namespace

const Culture& Culture::Current() { return CurrentCulture(); }

void Culture::SetCurrent(const Culture& culture) { CurrentCulture() = culture; }

Culture Culture::Invariant() { return Culture{}; }

Culture Culture::Ukrainian() {
  // ASCII hyphen-minus rather than U+2212: every text font of the game has a glyph for it.
  return Culture{"uk-UA", ",", "-"};
}

Culture Culture::FromLocale() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return Invariant();
  std::string language = locales[0].language ? locales[0].language : "";
  std::string country = locales[0].country ? locales[0].country : "";
  SDL_free(locales);
  if (language.empty()) return Invariant();

  icu::Locale locale(language.c_str(), country.empty() ? nullptr : country.c_str());
  if (locale.isBogus()) return Invariant();
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) return Invariant();

  Culture culture;
  culture.name = language;
  if (!country.empty()) culture.name.append("-").append(country);
  culture.decimalSeparator = Utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
  culture.minusSign = Utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
  // Keeping the defaults this way, not by assigning literals, also dodges a false -Wrestrict
  // of GCC 12 at -O3.
  Culture fallback;
  if (culture.decimalSeparator.empty()) culture.decimalSeparator = fallback.decimalSeparator;
  if (culture.minusSign.empty()) culture.minusSign = fallback.minusSign;
  return culture;
}

}  // namespace engine
