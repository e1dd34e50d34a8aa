/*
 * Opens ICU's two shared libraries at run time, looks up the functions the engine needs and
 * converts text between UTF-8 and UTF-16 through them. Get does the loading once for the process
 * and keeps either the complete table or the reason there is none, so a partly filled table never
 * reaches a caller. The conversions take the table as an argument, so a caller has to get it from
 * Get and check it for nullptr first.
 */
#include "engine/platform/icu_library.h"

#include <climits>
#include <optional>

#include "engine/platform/log.h"
#include "engine/platform/shared_library.h"

namespace engine::icu {
namespace {

// The versioned names: u_isalpha is u_isalpha_72 for ICU 72 (unicode/urename.h).
#define NMT_ICU_QUOTE(name) #name
// The extra step matters: # quotes its argument unexpanded. Passing through here first turns
// u_isalpha into u_isalpha_72 and then into "u_isalpha_72"; NMT_ICU_QUOTE alone would give
// "u_isalpha".
#define NMT_ICU_NAME(name) NMT_ICU_QUOTE(name)
#define NMT_ICU_VERSION NMT_ICU_NAME(U_ICU_VERSION_MAJOR_NUM)

// The file names of a part of ICU ("uc", "i18n"; Windows calls the latter "in").
#if defined(_WIN32)
#define NMT_ICU_NAMES(name, windowsName) \
  {"icu" windowsName NMT_ICU_VERSION ".dll", "icu" windowsName ".dll"}
#elif defined(__APPLE__)
#define NMT_ICU_NAMES(name, windowsName) \
  {"libicu" name "." NMT_ICU_VERSION ".dylib", "libicu" name ".dylib"}
#else
// For "uc" and ICU 72 this lists libicuuc.so.72, then libicuuc.so. Adjacent literals are joined by
// the compiler, so the arguments must be string literals.
#define NMT_ICU_NAMES(name, windowsName) \
  {"libicu" name ".so." NMT_ICU_VERSION, "libicu" name ".so"}
#endif

// Uses `l` and `why` from the place of use, so it works only where both exist, as in Load.
#define NMT_ICU_FIND(object, function, field) \
  shared_library::Find(object, NMT_ICU_NAME(function), l.field, why)

// Kept apart from the table in Get so that IsLoaded can answer without starting a load.
bool loaded = false;

std::optional<Library> Load(std::string& why) {
  void* common = shared_library::Open(NMT_ICU_NAMES("uc", "uc"), why);
  if (!common) return std::nullopt;
  void* i18n = shared_library::Open(NMT_ICU_NAMES("i18n", "in"), why);
  if (!i18n) return std::nullopt;
  Library l{};
  // && stops at the first function not found, and one missing function refuses the whole table.
  // The handles are not closed after success, because the pointers are good only while the
  // libraries stay loaded.
  const bool found = NMT_ICU_FIND(common, u_isUWhiteSpace, isUWhiteSpace) &&
                     NMT_ICU_FIND(common, u_isalpha, isAlpha) &&
                     NMT_ICU_FIND(common, u_strFromUTF8WithSub, fromUtf8) &&
                     NMT_ICU_FIND(common, u_strToUTF8WithSub, toUtf8) &&
                     NMT_ICU_FIND(common, u_strToLower, toLower) &&
                     NMT_ICU_FIND(common, u_errorName, errorName) &&
                     NMT_ICU_FIND(common, uloc_forLanguageTag, forLanguageTag) &&
                     NMT_ICU_FIND(common, uloc_getName, localeName) &&
                     NMT_ICU_FIND(i18n, ucol_open, collatorOpen) &&
                     NMT_ICU_FIND(i18n, ucol_close, collatorClose) &&
                     NMT_ICU_FIND(i18n, ucol_strcollUTF8, collateUtf8) &&
                     NMT_ICU_FIND(i18n, uregex_open, regexOpen) &&
                     NMT_ICU_FIND(i18n, uregex_close, regexClose) &&
                     NMT_ICU_FIND(i18n, uregex_setText, regexSetText) &&
                     NMT_ICU_FIND(i18n, uregex_findNext, regexFindNext) &&
                     NMT_ICU_FIND(i18n, uregex_start, regexStart) &&
                     NMT_ICU_FIND(i18n, uregex_end, regexEnd) &&
                     NMT_ICU_FIND(i18n, unum_open, numberFormatOpen) &&
                     NMT_ICU_FIND(i18n, unum_close, numberFormatClose) &&
                     NMT_ICU_FIND(i18n, unum_getSymbol, numberSymbol);
  if (!found) return std::nullopt;
  return l;
}

int32_t Length(std::size_t size) {
  // ICU lengths are 32-bit; longer text is cut rather than read out of bounds.
  return size > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(size);
}

}  // namespace

// The static's initializer runs once, even if several threads call at the same time. `reason`
// outlives it so that later calls can also hand out the error, though it is logged only once. The
// result points into the static: callers must not delete it.
const Library* Get(std::string* error) {
  static std::string reason;
  static const std::optional<Library> library = [] {
    std::string why;
    auto l = Load(why);
    loaded = l.has_value();
    if (!l) {
      reason = why;
      Log::Error("[Unicode] ICU cannot be loaded: " + why);
    }
    return l;
  }();
  if (!library && error) *error = reason;
  return library ? &*library : nullptr;
}

bool IsLoaded() { return loaded; }

bool ToUtf16(const Library& icu, std::string_view utf8, std::u16string& out) {
  const int32_t length = Length(utf8.size());
  // UTF-16 never needs more units than UTF-8 has bytes.
  out.resize(static_cast<std::size_t>(length));
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  // Plain ASCII fills the buffer exactly and leaves no room for a terminator. ICU answers that
  // with a warning, which U_FAILURE does not count.
  icu.fromUtf8(out.data(), length, &written, utf8.data(), length, 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) {
    out.clear();
    return false;
  }
  // Cut to the units really written: two bytes of Cyrillic, for instance, become one unit.
  out.resize(static_cast<std::size_t>(written));
  return true;
}

bool ToUtf8(const Library& icu, std::u16string_view utf16, std::string& out) {
  const int32_t length = Length(utf16.size());
  int32_t needed = 0;
  UErrorCode status = U_ZERO_ERROR;
  // The first pass has no buffer and only measures, as one UTF-16 unit can take up to three bytes.
  icu.toUtf8(nullptr, 0, &needed, utf16.data(), length, 0xFFFD, nullptr, &status);
  // An overflow is the normal answer to measuring; only other errors end the conversion.
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
    out.clear();
    return false;
  }
  out.resize(static_cast<std::size_t>(needed));
  // ICU functions return at once when handed a failed status, so the overflow must be cleared
  // before the second pass.
  status = U_ZERO_ERROR;
  icu.toUtf8(out.data(), needed, &needed, utf16.data(), length, 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace engine::icu
