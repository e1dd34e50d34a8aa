/*
 * Replaces a file so that its name leads to either the old content or the complete new one. The
 * bytes go to a temporary file, which is flushed if asked, closed, and then renamed over the
 * target; flushing the folder last makes the rename itself durable. A failure on the way leaves
 * the target as it was. The Quietly functions hand a folder warning back to the caller, and their
 * counterparts log it.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/files.h"
#include "engine/platform/files_internal.h"
#include "engine/platform/log.h"

namespace engine::files {
namespace detail {
namespace {

// write() may take only part of the bytes, so the loop goes on from where it stopped. On failure
// errno is left for the caller to read.
bool WriteFully(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// The result is always false, so that callers can return it directly.
bool Fail(std::string* error, const std::string& what, const fs::path& path, int err) {
  if (error) *error = what + " " + path.string() + ": " + std::strerror(err);
  return false;
}

bool WriteDurablyAndClose(int fd, const fs::path& path, std::string_view bytes,
                          std::string* error, bool flush) {
  int err = 0;
  std::string what;
  if (!WriteFully(fd, bytes)) {
    err = errno;
    what = "Cannot write";
  } else if (flush && ::fsync(fd) != 0) {
    err = errno;
    what = "Cannot flush";
  }
  // The descriptor is closed on every path, but an earlier error is the one reported.
  if (::close(fd) != 0 && err == 0) {
    err = errno;
    what = "Cannot close";
  }
  if (err == 0) return true;
  ::unlink(path.c_str());
  return Fail(error, what, path, err);
}

std::optional<std::string> SyncFolderQuietly(const fs::path& folder) {
  // The parent of a bare file name is an empty path, which means the current folder.
  fs::path dir = folder.empty() ? fs::path(".") : folder;
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "[Files] Cannot open folder " + dir.string() + ": " + std::strerror(errno);
  int rc = ::fsync(fd);
  // Saved at once, because close() may change errno.
  int err = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; the data itself is already on disk then.
  if (rc != 0 && err != EINVAL && err != ENOTSUP)
    return "[Files] Cannot flush folder " + dir.string() + ": " + std::strerror(err);
  return std::nullopt;
}

void SyncFolder(const fs::path& folder) {
  if (auto warning = SyncFolderQuietly(folder)) Log::Warning(*warning);
}

bool ReplaceAtomicallyQuietly(const fs::path& target, std::string_view bytes,
                              std::string* error, const fs::path& temp, Durability durability,
                              std::optional<std::string>& warning) {
  const bool flush = durability == Durability::Flushed;
  if (Injected(Operation::Replace, target, error)) return false;
  // The default lies beside the target because rename() cannot cross file systems; a `temp` passed
  // in must be on the target's file system too.
  fs::path tempPath = temp.empty() ? fs::path(target.string() + ".tmp") : temp;
  int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "Cannot create", tempPath, errno);
  if (!WriteDurablyAndClose(fd, tempPath, bytes, error, flush)) return false;
  if (::rename(tempPath.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(tempPath.c_str());
    return Fail(error, "Cannot replace", target, err);
  }
  // The new file is in place and complete: a folder that cannot be flushed only makes the
  // rename less durable, which is worth a warning but is no failed write.
  if (flush) warning = SyncFolderQuietly(target.parent_path());
  return true;
}

}  // namespace detail

bool ReplaceAtomically(const fs::path& target, std::string_view bytes, std::string* error,
                       const fs::path& temp, Durability durability) {
  std::optional<std::string> warning;
  const bool replaced =
      detail::ReplaceAtomicallyQuietly(target, bytes, error, temp, durability, warning);
  if (warning) Log::Warning(*warning);
  return replaced;
}

}  // namespace engine::files
