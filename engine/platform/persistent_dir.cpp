#include <SDL.h>

#include <mutex>
#include <system_error>

#include "engine/platform/durable_writer.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine::files {
namespace {

std::mutex& DirMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<fs::path>& Dir() {
  static std::optional<fs::path> dir;
  return dir;
}

fs::path DefaultDir() {
  // Asking SDL only when nobody chose a folder keeps tests and --data-dir off the user's home.
  char* pref = SDL_GetPrefPath("nmt-studio", "nmt-game");
  if (pref) {
    fs::path dir(pref);
    SDL_free(pref);
    return dir;
  }
  fs::path fallback = fs::current_path() / "nmt-data";
  Log::Warning(std::string("[Files] No preference path (") + SDL_GetError() +
               "); using " + fallback.string());
  return fallback;
}

}  // namespace

fs::path PersistentDir() {
  std::lock_guard lock(DirMutex());
  if (!Dir()) Dir() = DefaultDir();
  std::error_code ec;
  fs::create_directories(*Dir(), ec);
  if (ec) Log::Warning("[Files] Cannot create " + Dir()->string() + ": " + ec.message());
  return *Dir();
}

void SetPersistentDir(const fs::path& dir) {
  // The writes asked for the old folder land there before anyone looks at the new one.
  DurableWriter::Shared().Drain();
  std::lock_guard lock(DirMutex());
  Dir() = dir;
}

}  // namespace engine::files
