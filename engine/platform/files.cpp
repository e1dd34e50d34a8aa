/*
 * Reads, writes, deletes and moves whole files, turning C library and filesystem errors into a
 * failed result with a readable reason. Those four operations first ask detail::Injected, so a
 * test can fail them before the disk is touched; Exists and VersionOf do not ask. The predicate it
 * consults sits in one process-wide slot, which FailureSeam objects fill and restore.
 */
#include "engine/platform/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/platform/files_internal.h"

namespace engine::files {
namespace {

// The living seam. The background writer asks it from its own thread: the predicate is
// taken under the lock and asked outside it, so a predicate that waits blocks nobody else.
struct SeamSlot {
  std::mutex mutex;
  std::shared_ptr<const FailureSeam::Predicate> predicate;
};

SeamSlot& Seam() {
  // Never destroyed: the writer thread may still ask it while the process's statics go.
  static SeamSlot* slot = new SeamSlot;
  return *slot;
}

// Installs `next` and hands back what was there. The old predicate is released by the caller after
// the lock is gone, so its destructor never runs under the mutex.
std::shared_ptr<const FailureSeam::Predicate> SwapSeam(
    std::shared_ptr<const FailureSeam::Predicate> next) {
  std::lock_guard lock(Seam().mutex);
  return std::exchange(Seam().predicate, std::move(next));
}

void SetError(std::string* error, const std::string& what, const fs::path& path, int err) {
  if (error) *error = what + " " + path.string() + ": " + std::strerror(err);
}

void SetError(std::string* error, const std::string& what, const fs::path& path,
              const std::error_code& ec) {
  if (error) *error = what + " " + path.string() + ": " + ec.message();
}

// unique_ptr skips the deleter for null, so a failed fopen is not closed. The result of fclose is
// dropped here, which suits reading; WriteAll closes by hand because it needs that result.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

FailureSeam::FailureSeam(Predicate fails)
    : _previous(SwapSeam(std::make_shared<const Predicate>(std::move(fails)))) {}

// Puts back the predicate found at construction, so nested seams must end in the reverse order of
// their creation.
FailureSeam::~FailureSeam() { SwapSeam(std::move(_previous)); }

bool detail::Injected(Operation operation, const fs::path& path, std::string* error) {
  std::shared_ptr<const FailureSeam::Predicate> seam;
  {
    std::lock_guard lock(Seam().mutex);
    // The copied shared_ptr keeps the predicate alive through the call below, even if its seam
    // ends on another thread meanwhile.
    seam = Seam().predicate;
  }
  // An empty std::function is checked for separately, since calling it would throw.
  if (!seam || !*seam || !(*seam)(operation, path)) return false;
  if (error) *error = "Cannot use " + path.string() + ": injected failure";
  return true;
}

std::optional<std::string> ReadAll(const fs::path& path, std::string* error) {
  if (detail::Injected(Operation::Read, path, error)) return std::nullopt;
  // Cleared so that a read error which sets no errno is reported as EIO below, not with a stale
  // code.
  errno = 0;
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    SetError(error, "Cannot open", path, errno);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.append(buffer, n);
    // A short count means end of file or an error, and ferror tells them apart afterwards. A file
    // of exactly 65536 bytes takes a second read that returns 0; an empty file yields an empty
    // string, not nullopt.
    if (n < sizeof buffer) break;
  }
  if (std::ferror(file.get())) {
    SetError(error, "Cannot read", path, errno ? errno : EIO);
    return std::nullopt;
  }
  return bytes;
}

bool WriteAll(const fs::path& path, std::string_view bytes, std::string* error) {
  if (detail::Injected(Operation::Write, path, error)) return false;
  errno = 0;
  // Opening with "wb" empties an existing file at once, so a later failure does not bring its old
  // content back; ReplaceAtomically is the call that keeps it.
  std::FILE* raw = std::fopen(path.c_str(), "wb");
  if (!raw) {
    SetError(error, "Cannot open", path, errno);
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), raw) == bytes.size();
  // Saved before fclose, which may change errno; the message below then names the step that failed
  // first.
  int writeErr = errno;
  // A failed close loses buffered bytes just like a failed write.
  bool closed = std::fclose(raw) == 0;
  if (!written || !closed) {
    SetError(error, "Cannot write", path, written ? errno : writeErr);
    return false;
  }
  return true;
}

std::optional<FileVersion> VersionOf(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // Absence is a version of its own, with `present` false, so it can be compared. ENOTDIR counts
    // as absent too: a parent in the path is not a folder.
    if (errno == ENOENT || errno == ENOTDIR) return FileVersion{};
    return std::nullopt;
  }
  FileVersion v;
  v.present = true;
  v.device = static_cast<unsigned long long>(st.st_dev);
  v.inode = static_cast<unsigned long long>(st.st_ino);
  v.size = static_cast<unsigned long long>(st.st_size);
  // Seconds and nanoseconds become one number: 5 s and 20 ns give 5000000020.
  v.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  v.changedNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
  return v;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined also gives false.
  return fs::exists(path, ec);
}

bool Delete(const fs::path& path, std::string* error) {
  if (detail::Injected(Operation::Delete, path, error)) return false;
  std::error_code ec;
  fs::remove(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) {
    SetError(error, "Cannot delete", path, ec);
    return false;
  }
  return true;
}

bool Move(const fs::path& from, const fs::path& to, std::string* error) {
  // The seam is asked about the source path, not the destination.
  if (detail::Injected(Operation::Move, from, error)) return false;
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return true;
  if (ec != std::errc::cross_device_link) {
    SetError(error, "Cannot move", from, ec);
    return false;
  }
  // Another file system: copy, then drop the original.
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    SetError(error, "Cannot copy", from, ec);
    return false;
  }
  // If this removal fails, the copy at `to` is already complete, so false here leaves both files
  // present.
  fs::remove(from, ec);
  if (ec) {
    SetError(error, "Cannot remove", from, ec);
    return false;
  }
  return true;
}

}  // namespace engine::files
