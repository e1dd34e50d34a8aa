#pragma once
// Inside ParseJson: a quick reader for the common, well-formed document.
#include <string_view>

#include "engine/serial/fields.h"

namespace engine::detail {

// The tree of `text` (BOM already skipped), exactly as nlohmann's reader builds it, into
// `out`; false (and `out` untouched) when it declines the text, which the library then reads.
// Containers deeper than `maxDepth` are declined.
bool QuickParseJson(std::string_view text, bool allowComments, int maxDepth, Json& out);

}  // namespace engine::detail
