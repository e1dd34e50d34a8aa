#pragma once
// What the files layer's sources share; not for use outside engine/platform.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/files.h"

namespace engine::files::detail {

// False, with `what path: reason` in `error` when it is given.
bool Fail(std::string* error, const std::string& what, const fs::path& path, int err);

// True (and the reason in `error`) when a living FailureSeam fails this operation.
bool Injected(Operation operation, const fs::path& path, std::string* error);

// Writes all of `bytes` to the open file `fd` (of `path`), flushes it to disk (unless `flush`
// is false) and closes it. On failure the file is removed again and the reason is in `error`.
bool WriteDurablyAndClose(int fd, const fs::path& path, std::string_view bytes,
                          std::string* error, bool flush = true);

// Makes a rename in `folder` durable; without it a crash may bring back the old entry. A
// failure is logged as a warning: the data itself is on disk by then.
void SyncFolder(const fs::path& folder);
// The same, handing the warning back instead of logging it (for a thread that must not log).
std::optional<std::string> SyncFolderQuietly(const fs::path& folder);

// ReplaceAtomically, with the warning it would log handed back in `warning` instead.
bool ReplaceAtomicallyQuietly(const fs::path& target, std::string_view bytes,
                              std::string* error, const fs::path& temp, Durability durability,
                              std::optional<std::string>& warning);

}  // namespace engine::files::detail
