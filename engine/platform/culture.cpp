#include "engine/platform/culture.h"

#include <SDL.h>

#include "engine/platform/icu_library.h"

namespace engine {
namespace {

struct CurrentState {
  Culture culture;
  bool followsLocale = false;  // FromLocale not read yet
};

CurrentState& State() {
  static CurrentState state;
  return state;
}

// A symbol of the locale's decimal numbers ("," or "." ...); empty when ICU has none.
std::string Symbol(const icu::Library& icu, const UNumberFormat* format,
                   UNumberFormatSymbol which) {
  UChar buffer[32];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = icu.numberSymbol(format, which, buffer, 32, &status);
  if (U_FAILURE(status) || length > 32) return {};
  std::string out;
  icu::ToUtf8(icu, std::u16string_view(buffer, static_cast<std::size_t>(length)), out);
  return out;
}

}  // namespace

const Culture& Culture::Current() {
  CurrentState& state = State();
  if (state.followsLocale) {
    state.followsLocale = false;
    state.culture = FromLocale();
  }
  return state.culture;
}

void Culture::SetCurrent(const Culture& culture) {
  State().followsLocale = false;
  State().culture = culture;
}

void Culture::FollowLocale() { State().followsLocale = true; }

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

  const icu::Library* icu = icu::Get();
  if (!icu) return Invariant();
  // ICU's id of the locale: "uk_UA", or the language alone.
  std::string id = language;
  if (!country.empty()) id.append("_").append(country);
  char name[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  icu->localeName(id.c_str(), name, sizeof name, &status);
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return Invariant();
  status = U_ZERO_ERROR;
  UNumberFormat* format =
      icu->numberFormatOpen(UNUM_DECIMAL, nullptr, 0, id.c_str(), nullptr, &status);
  if (U_FAILURE(status) || !format) {
    if (format) icu->numberFormatClose(format);
    return Invariant();
  }

  Culture culture;
  culture.name = language;
  if (!country.empty()) culture.name.append("-").append(country);
  culture.decimalSeparator = Symbol(*icu, format, UNUM_DECIMAL_SEPARATOR_SYMBOL);
  culture.minusSign = Symbol(*icu, format, UNUM_MINUS_SIGN_SYMBOL);
  icu->numberFormatClose(format);
  // Keeping the defaults this way, not by assigning literals, also dodges a false -Wrestrict
  // of GCC 12 at -O3.
  Culture fallback;
  if (culture.decimalSeparator.empty()) culture.decimalSeparator = fallback.decimalSeparator;
  if (culture.minusSign.empty()) culture.minusSign = fallback.minusSign;
  return culture;
}

}  // namespace engine
