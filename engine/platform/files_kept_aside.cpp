// Files that could not be read whole are kept under names of their own, never over another.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "engine/platform/files.h"
#include "engine/platform/files_internal.h"

namespace engine::files {
namespace {

// Far more than a player will ever collect; a bound so that a folder that refuses every name
// ends in an error rather than a long search.
constexpr int kMaxKeptNames = 1000;

fs::path KeptName(const fs::path& file, int n) {
  std::string name = file.string() + ".corrupt";
  if (n > 0) name += "." + std::to_string(n);
  return name;
}

// Gives `file`'s data the name `kept` unless that names something already: 0, EEXIST or the
// reason it failed.
int LinkWithoutReplacing(const fs::path& file, const fs::path& kept) {
  if (::link(file.c_str(), kept.c_str()) == 0) return 0;
  const int err = errno;
  if (err == EEXIST) return err;
  if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP) return err;
  // A file system without hard links (a memory card's, say): this process is the only one
  // that names its own files, so a look before the rename is enough there.
  if (Exists(kept)) return EEXIST;
  return ::rename(file.c_str(), kept.c_str()) == 0 ? 0 : errno;
}

std::optional<fs::path> NoFreeName(const fs::path& file, std::string* error) {
  if (error) *error = "No free name to keep " + file.string() + " aside";
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> KeepAside(const fs::path& file, std::string* error) {
  if (detail::Injected(Operation::KeepAside, file, error)) return std::nullopt;
  for (int n = 0; n < kMaxKeptNames; ++n) {
    const fs::path kept = KeptName(file, n);
    const int err = LinkWithoutReplacing(file, kept);
    if (err == EEXIST) continue;
    if (err != 0) {
      detail::Fail(error, "Cannot keep aside", file, err);
      return std::nullopt;
    }
    // The data has both names now (or only the new one, after a rename); an old name left
    // behind is only a second name for data that is kept.
    ::unlink(file.c_str());
    detail::SyncFolder(file.parent_path());
    return kept;
  }
  return NoFreeName(file, error);
}

std::optional<fs::path> KeepCopyAside(const fs::path& file, std::string_view bytes,
                                      std::string* error) {
  if (detail::Injected(Operation::KeepAside, file, error)) return std::nullopt;
  for (int n = 0; n < kMaxKeptNames; ++n) {
    const fs::path kept = KeptName(file, n);
    const int fd = ::open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      detail::Fail(error, "Cannot create", kept, errno);
      return std::nullopt;
    }
    if (!detail::WriteDurablyAndClose(fd, kept, bytes, error)) return std::nullopt;
    detail::SyncFolder(kept.parent_path());
    return kept;
  }
  return NoFreeName(file, error);
}

}  // namespace engine::files
