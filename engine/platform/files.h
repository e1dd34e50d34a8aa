#pragma once
// Whole-file access and the application's persistent data folder.
#include <filesystem>
#include <functional>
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

// Keeping a file that could not be read whole. Every kept file gets a name of its own beside
// `file`: the first of `file` + ".corrupt", ".corrupt.1", ".corrupt.2", ... that names nothing,
// so no kept file is ever written over. Both return the name used, on disk when they return.
// KeepAside moves `file` itself there; KeepCopyAside writes `bytes` there (what was read of a
// file of that name) and leaves `file` alone.
std::optional<fs::path> KeepAside(const fs::path& file, std::string* error = nullptr);
std::optional<fs::path> KeepCopyAside(const fs::path& file, std::string_view bytes,
                                      std::string* error = nullptr);

// A seam for tests: while a FailureSeam lives, every operation above first asks it, and one it
// answers true for fails as a broken disk would, with "injected failure" as the reason. Folder
// rights cannot stand in for it: they do not stop a suite that runs as root.
enum class Operation { Read, Write, Delete, Move, Replace, KeepAside };

class FailureSeam {
 public:
  using Predicate = std::function<bool(Operation operation, const fs::path& path)>;
  explicit FailureSeam(Predicate fails);
  ~FailureSeam();
  FailureSeam(const FailureSeam&) = delete;
  FailureSeam& operator=(const FailureSeam&) = delete;

 private:
  Predicate _previous;
};

}  // namespace engine::files
