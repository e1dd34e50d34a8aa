/*
 * Orders two UTF-8 strings with an ICU collator for the current culture, and by bytes when no
 * collator can be had or the comparison fails. The culture is read on each call, while a one-entry
 * cache holds the collator until the culture's name changes, so switching back and forth rebuilds
 * it every time.
 */
#include "engine/platform/text_order.h"

#include <climits>
#include <string>

#include "engine/platform/culture.h"
#include "engine/platform/icu_library.h"

namespace engine {
namespace {

// One collator per culture name: building one loads ICU's tables, comparing is cheap.
struct CachedCollator {
  std::string cultureName;
  UCollator* collator = nullptr;
  // Kept beside the collator so that the destructor can close it without asking for the ICU
  // library again.
  decltype(&::ucol_close) close = nullptr;
  bool built = false;
  ~CachedCollator() {
    if (collator) close(collator);
  }
};

// The ICU locale of a BCP 47 tag; false for a tag that is not one whole.
bool LocaleOf(const icu::Library& icu, const std::string& tag, std::string& id) {
  char buffer[ULOC_FULLNAME_CAPACITY];
  int32_t parsed = 0;
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      icu.forLanguageTag(tag.c_str(), buffer, sizeof buffer, &parsed, &status);
  // ICU may stop at the first bad part and still report success, so the parse must cover the whole
  // tag: "not a tag" needs all 9 bytes consumed.
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || parsed < 0 ||
      static_cast<std::size_t>(parsed) != tag.size())
    return false;
  id.assign(buffer, static_cast<std::size_t>(length));
  // A locale ICU cannot name is not one either.
  char name[ULOC_FULLNAME_CAPACITY];
  status = U_ZERO_ERROR;
  icu.localeName(id.c_str(), name, sizeof name, &status);
  return U_SUCCESS(status) && status != U_STRING_NOT_TERMINATED_WARNING;
}

UCollator* CollatorFor(const Culture& culture) {
  static CachedCollator cache;
  if (cache.built && cache.cultureName == culture.name) return cache.collator;
  const icu::Library* icu = icu::Get();
  if (!icu) return nullptr;
  cache.cultureName = culture.name;
  // Set before anything can fail, so a culture without a collator is remembered as null and not
  // tried again on each comparison.
  cache.built = true;
  if (cache.collator) icu->collatorClose(cache.collator);
  cache.collator = nullptr;
  std::string locale;  // "": the root order
  if (culture.name != Culture::Invariant().name && !LocaleOf(*icu, culture.name, locale))
    return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = icu->collatorOpen(locale.c_str(), &status);
  if (U_FAILURE(status) || !collator) {
    if (collator) icu->collatorClose(collator);
    return nullptr;
  }
  cache.collator = collator;
  cache.close = icu->collatorClose;
  return collator;
}

// UTF-8 bytes compare in code point order.
int CompareBytes(std::string_view a, std::string_view b) {
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ICU takes 32-bit lengths, so longer text is compared by its first INT32_MAX bytes.
int32_t Length(std::string_view text) {
  return text.size() > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX
                                                           : static_cast<int32_t>(text.size());
}

}  // namespace

int CompareText(std::string_view a, std::string_view b) {
  UCollator* collator = CollatorFor(Culture::Current());
  if (!collator) return CompareBytes(a, b);
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult r =
      icu::Get()->collateUtf8(collator, a.data(), Length(a), b.data(), Length(b), &status);
  if (U_FAILURE(status)) return CompareBytes(a, b);
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

}  // namespace engine
