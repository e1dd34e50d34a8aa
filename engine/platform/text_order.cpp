#include "engine/platform/text_order.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <memory>
#include <string>

#include "engine/platform/culture.h"

namespace engine {
namespace {

// One collator per culture name: building one loads ICU's tables, comparing is cheap.
struct CachedCollator {
  std::string cultureName;
  std::unique_ptr<icu::Collator> collator;
  bool built = false;
};

icu::Collator* CollatorFor(const Culture& culture) {
  static CachedCollator cache;
  if (cache.built && cache.cultureName == culture.name) return cache.collator.get();
  cache.cultureName = culture.name;
  cache.built = true;
  cache.collator.reset();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = culture.name == Culture::Invariant().name
                           ? icu::Locale::getRoot()
                           : icu::Locale::forLanguageTag(culture.name, status);
  if (U_FAILURE(status) || locale.isBogus()) return nullptr;
  status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status) || !collator) return nullptr;
  cache.collator = std::move(collator);
  return cache.collator.get();
}

// UTF-8 bytes compare in code point order.
int CompareBytes(std::string_view a, std::string_view b) {
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

int CompareText(std::string_view a, std::string_view b) {
  icu::Collator* collator = CollatorFor(Culture::Current());
  if (!collator) return CompareBytes(a, b);
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult r =
      collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                            icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) return CompareBytes(a, b);
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

}  // namespace engine
