#include "engine/platform/preferences.h"

#include <climits>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/platform/durable_writer.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFileName = "prefs.json";

struct Store {
  std::mutex mutex;
  bool loaded = false;
  // The file could not be read and could not be kept aside: no Flush may write over it until
  // keeping it aside succeeds.
  bool unkept = false;
  Json values = Json::object();
  // What the file holds, as the text Flush would write for it (a missing file holds the
  // empty store), and its version then; no version: the next Flush writes.
  std::string onDisk;
  std::optional<files::FileVersion> onDiskVersion;
  // The text of the latest write handed to the writer and not yet reported, and its number
  // (a report of an older or forgotten write changes nothing).
  std::optional<std::string> asked;
  unsigned long long ticket = 0;
};

std::string TextOf(const Json& values) {
  // Invalid UTF-8 in a stored string is written as U+FFFD rather than failing the whole file.
  return values.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Store& TheStore() {
  static Store store;
  return store;
}

files::fs::path FilePath() { return files::PersistentDir() / kFileName; }

// An unreadable file is kept aside under a name of its own (not overwritten by the next
// Flush), so nothing a player set is silently destroyed, and the game starts with defaults.
void KeepAside(const files::fs::path& path, const std::string& reason) {
  TheStore().onDiskVersion.reset();
  std::string error;
  if (auto kept = files::KeepAside(path, &error)) {
    Log::Warning("[Preferences] Unreadable " + path.string() + " (" + reason + "); kept as " +
                 kept->string());
    return;
  }
  TheStore().unkept = true;
  Log::Warning("[Preferences] Unreadable " + path.string() + " (" + reason +
               "); could not keep it aside, so it is not written over: " + error);
}

// The file's values; an unreadable file is kept aside (and forgotten as being on disk).
Json ReadValues(const files::fs::path& path) {
  std::string error;
  std::optional<std::string> text = files::ReadAll(path, &error);
  if (!text) {
    KeepAside(path, error);
    return Json::object();
  }
  Json parsed = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    KeepAside(path, "not valid JSON");
    return Json::object();
  }
  if (!parsed.is_object()) {
    KeepAside(path, "not a JSON object");
    return Json::object();
  }
  return parsed;
}

// Notes the file's version first, so that a change made after it is never taken for ours.
Json ReadFile() {
  files::fs::path path = FilePath();
  Store& store = TheStore();
  store.onDiskVersion = files::VersionOf(path);
  if (store.onDiskVersion && !store.onDiskVersion->present) {
    store.onDisk = TextOf(Json::object());
    return Json::object();
  }
  Json values = ReadValues(path);
  if (store.onDiskVersion) store.onDisk = TextOf(values);
  return values;
}

// Callers hold the store's lock.
Json& Values() {
  Store& store = TheStore();
  if (!store.loaded) {
    store.values = ReadFile();
    store.loaded = true;
  }
  return store.values;
}

const Json* Find(std::string_view key) {
  Json& values = Values();
  auto it = values.find(key);
  return it == values.end() ? nullptr : &*it;
}

}  // namespace

int Preferences::GetInt(std::string_view key, int fallback) {
  std::lock_guard lock(TheStore().mutex);
  const Json* v = Find(key);
  if (!v) return fallback;
  if (v->is_number_unsigned()) {
    auto u = v->get<std::uint64_t>();
    return u <= static_cast<std::uint64_t>(INT_MAX) ? static_cast<int>(u) : fallback;
  }
  if (v->is_number_integer()) {
    auto i = v->get<std::int64_t>();
    return i >= INT_MIN && i <= INT_MAX ? static_cast<int>(i) : fallback;
  }
  return fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
  std::lock_guard lock(TheStore().mutex);
  const Json* v = Find(key);
  return v && v->is_number_float() ? static_cast<float>(v->get<double>()) : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  std::lock_guard lock(TheStore().mutex);
  const Json* v = Find(key);
  return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int value) {
  std::lock_guard lock(TheStore().mutex);
  Values()[std::string(key)] = value;
}

void Preferences::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(TheStore().mutex);
  Values()[std::string(key)] = static_cast<double>(value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(TheStore().mutex);
  Values()[std::string(key)] = std::string(value);
}

bool Preferences::HasKey(std::string_view key) {
  std::lock_guard lock(TheStore().mutex);
  return Find(key) != nullptr;
}

void Preferences::DeleteKey(std::string_view key) {
  std::lock_guard lock(TheStore().mutex);
  Json& values = Values();
  auto it = values.find(key);
  if (it != values.end()) values.erase(it);
}

void Preferences::DeleteAll() {
  std::lock_guard lock(TheStore().mutex);
  Store& store = TheStore();
  store.values = Json::object();
  store.loaded = true;  // the file's old contents no longer matter
}

bool Preferences::Flush() {
  Store& store = TheStore();
  files::DurableWriter& writer = files::DurableWriter::Shared();
  // Earlier writes report first (their reports take the lock). A file to keep aside is moved
  // only once nothing asked can land on it.
  bool unkept = false;
  {
    std::lock_guard lock(store.mutex);
    unkept = store.unkept;
  }
  if (unkept)
    writer.Drain();
  else
    writer.Deliver();

  std::unique_lock lock(store.mutex);
  // Reading first: flushing before any access must not wipe the file with an empty store.
  const Json& values = Values();
  std::string text = TextOf(values);
  files::fs::path path = FilePath();
  std::string error;
  // Nothing changed since the file was read or written, and nobody touched it since.
  if (store.onDiskVersion && store.onDisk == text && files::VersionOf(path) == store.onDiskVersion)
    return true;
  if (store.asked && *store.asked == text) return true;  // these very values are on their way
  if (store.unkept) {
    if (files::Exists(path)) {
      auto kept = files::KeepAside(path, &error);
      if (!kept) {
        Log::Warning("[Preferences] Could not write " + path.string() +
                     ": it holds settings that could not be read nor kept aside: " + error);
        return false;
      }
      Log::Warning("[Preferences] Kept the unreadable " + path.string() + " as " +
                   kept->string());
    }
    store.unkept = false;
  }
  store.onDiskVersion.reset();
  store.asked = text;
  const unsigned long long ticket = ++store.ticket;
  lock.unlock();  // without a writer thread the report comes before Replace returns
  auto failed = std::make_shared<bool>(false);
  writer.Replace(path, std::move(text), {}, files::Durability::Flushed,
                 [ticket, path, failed](files::DurableWriter::Report& report) {
                   if (!report.written) {
                     *failed = true;
                     Log::Warning("[Preferences] Could not write " + path.string() + ": " +
                                  report.error);
                   }
                   Store& store = TheStore();
                   std::lock_guard lock(store.mutex);
                   if (ticket != store.ticket) return;
                   store.asked.reset();
                   if (report.written && report.version && report.version->present) {
                     store.onDiskVersion = report.version;
                     store.onDisk = std::move(report.bytes);
                   }
                 });
  return !*failed;
}

void Preferences::Reload() {
  // What was asked reaches the file before anyone reads it again (or it changes folder).
  files::DurableWriter::Shared().Drain();
  std::lock_guard lock(TheStore().mutex);
  Store& store = TheStore();
  ++store.ticket;
  store.asked.reset();
  store.loaded = false;
  store.unkept = false;
  store.values = Json::object();
  store.onDiskVersion.reset();
}

}  // namespace engine
