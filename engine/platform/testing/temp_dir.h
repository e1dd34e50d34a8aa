#pragma once
// Test support: a fresh folder that is removed with everything in it when the object ends,
// and a persistent folder pointed at one (preferences forgotten on both ends).
#include <filesystem>

namespace engine::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

// Makes files::PersistentDir() a fresh temporary folder for the object's life.
class ScopedPersistentDir : public TempDir {
 public:
  ScopedPersistentDir();
  ~ScopedPersistentDir();
};

}  // namespace engine::testing
