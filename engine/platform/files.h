#pragma once
// Whole-file access and the application's persistent data folder.
#include <filesystem>
#include <functional>
#include <memory>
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
// Unflushed skips both flushes and leaves them to the system: the rename is still one step,
// but a crash may lose the new file (an empty or missing target after it). Only for bytes
// whose loss leaves nothing that matters, where nothing was on disk before.
enum class Durability { Flushed, Unflushed };
bool ReplaceAtomically(const fs::path& target, std::string_view bytes,
                       std::string* error = nullptr, const fs::path& temp = {},
                       Durability durability = Durability::Flushed);

// One version of a file on disk: a rename over it, a write to it or its deletion gives
// another. Lets a writer that knows what it left in a file skip writing the same bytes again
// while nobody has touched it. (A write of the same size within one tick of the file
// system's clock would go unseen; a writer keeps the folder to itself.)
struct FileVersion {
  bool present = false;
  unsigned long long device = 0, inode = 0, size = 0;
  long long modifiedNs = 0, changedNs = 0;
  friend bool operator==(const FileVersion&, const FileVersion&) = default;
};
// Nothing when the file cannot be looked at for another reason than being absent.
std::optional<FileVersion> VersionOf(const fs::path& path);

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
// rights cannot stand in for it: they do not stop a suite that runs as root. The background
// writer (durable_writer.h) asks it from its own thread: what a predicate touches must bear
// that while the writer runs, and a test lets the writes drain before its seam goes.
enum class Operation { Read, Write, Delete, Move, Replace, KeepAside };

class FailureSeam {
 public:
  using Predicate = std::function<bool(Operation operation, const fs::path& path)>;
  explicit FailureSeam(Predicate fails);
  ~FailureSeam();
  FailureSeam(const FailureSeam&) = delete;
  FailureSeam& operator=(const FailureSeam&) = delete;

 private:
  std::shared_ptr<const Predicate> _previous;
};

}  // namespace engine::files
