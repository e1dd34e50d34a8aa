#pragma once
// Inside ParseJson: a quick reader for the common, well-formed document, and the library's
// reader it falls back to.
#include <optional>
#include <string>
#include <string_view>

#include "engine/serial/fields.h"

namespace engine::detail {

// The tree of `text` (BOM already skipped), exactly as nlohmann's reader builds it, into
// `out`; false (and `out` untouched) when it declines the text, which the library then reads.
// Containers deeper than `maxDepth` are declined.
bool QuickParseJson(std::string_view text, bool allowComments, int maxDepth, Json& out);

// The library's own reader, stopping at a nesting deeper than `maxDepth`: what ParseJson
// falls back to when the quick reader declines. `error` gets the reason of a refusal.
std::optional<Json> LibraryParseJson(std::string_view text, bool allowComments, int maxDepth,
                                     std::string* error = nullptr);

}  // namespace engine::detail
