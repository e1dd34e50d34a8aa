#pragma once
// Whole-file access and the application's persistent data folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

namespace fs = std::filesystem;

// The per-user data folder: set by --data-dir, else SDL's preference path. Created on demand.
fs::path PersistentDir();
void SetPersistentDir(const fs::path& dir);

// Every call returns false / nullopt on failure and, when `error` is given, a reason in it.
std::optional<std::string> ReadAll(const fs::path& path, std::string* error = nullptr);
bool WriteAll(const fs::path& path, std::string_view bytes, std::string* error = nullptr);
bool Exists(const fs::path& path);
bool Delete(const fs::path& path, std::string* error = nullptr);  // a missing file is success
bool Move(const fs::path& from, const fs::path& to, std::string* error = nullptr);  // replaces `to`

// Writes `bytes` to `temp` (default: target + ".tmp"), flushes it to disk, renames it over
// `target` and flushes the folder: at every instant the old or the new target is complete.
bool ReplaceAtomically(const fs::path& target, std::string_view bytes,
                       std::string* error = nullptr, const fs::path& temp = {});

}  // namespace engine::files
