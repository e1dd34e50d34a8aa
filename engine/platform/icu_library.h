#pragma once
// ICU, opened on its first use (through shared_library.h) rather than linked: loading ICU's
// libraries costs about as much as the rest of a start, and a start needs none of it. Only
// ICU's C functions are used here; their names carry ICU's version, which the headers give.
#include <unicode/ucol.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/uregex.h>
#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <string>

namespace engine::icu {

struct Library {
  // common
  decltype(&::u_isUWhiteSpace) isUWhiteSpace;
  decltype(&::u_isalpha) isAlpha;
  decltype(&::u_strFromUTF8WithSub) fromUtf8;
  decltype(&::u_strToUTF8WithSub) toUtf8;
  decltype(&::u_strToLower) toLower;
  decltype(&::u_errorName) errorName;
  decltype(&::uloc_forLanguageTag) forLanguageTag;
  decltype(&::uloc_getName) localeName;
  // i18n
  decltype(&::ucol_open) collatorOpen;
  decltype(&::ucol_close) collatorClose;
  decltype(&::ucol_strcollUTF8) collateUtf8;
  decltype(&::uregex_open) regexOpen;
  decltype(&::uregex_close) regexClose;
  decltype(&::uregex_setText) regexSetText;
  decltype(&::uregex_findNext) regexFindNext;
  decltype(&::uregex_start) regexStart;
  decltype(&::uregex_end) regexEnd;
  decltype(&::unum_open) numberFormatOpen;
  decltype(&::unum_close) numberFormatClose;
  decltype(&::unum_getSymbol) numberSymbol;
};

// ICU's functions, loaded on the first call; nullptr when ICU cannot be loaded, which the first
// call logs (once) and `error` gives.
const Library* Get(std::string* error = nullptr);

// Whether ICU has been loaded in this process (by Get).
bool IsLoaded();

// UTF-8 to UTF-16 and back, invalid sequences replaced by U+FFFD (as ICU's UnicodeString
// reads and writes UTF-8). False when ICU reports an error.
bool ToUtf16(const Library& icu, std::string_view utf8, std::u16string& out);
bool ToUtf8(const Library& icu, std::u16string_view utf16, std::string& out);

}  // namespace engine::icu
