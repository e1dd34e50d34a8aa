#pragma once
// Text compared as the current culture orders it (ICU collation of Culture::Current(); the root
// order for the invariant culture), for lists shown or logged in a reader's order.
#include <string_view>

namespace engine {

// Negative, zero or positive as a sorts before, with or after b. Invalid UTF-8 compares as
// U+FFFD; should the culture's collation be unavailable, code point order is used.
int CompareText(std::string_view a, std::string_view b);

// A "less" for std::sort and ordered containers.
struct TextLess {
  bool operator()(std::string_view a, std::string_view b) const { return CompareText(a, b) < 0; }
};

}  // namespace engine
