/*
 * Creates a uniquely named temporary folder and ties its removal, and a persistent-directory
 * override, to object lifetime.
 */
#include "engine/platform/testing/temp_dir.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/platform/files.h"
#include "engine/platform/preferences.h"

namespace engine::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "nmt-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  _path = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

ScopedPersistentDir::ScopedPersistentDir() {
  files::SetPersistentDir(Path());
  Preferences::Reload();
}

ScopedPersistentDir::~ScopedPersistentDir() { Preferences::Reload(); }

}  // namespace engine::testing
