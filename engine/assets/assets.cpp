#include "engine/assets/assets.h"

#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/platform/log.h"
#include "engine/serial/json_record.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

struct Store {
  std::optional<fs::path> root;
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>> cache;
  // The same file asked for by another spelling ("Notes/a" and "Notes/a.txt") is one asset.
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>> byFile;
  std::map<const void*, std::string> paths;
  // Files being read right now (by their normal full path), so that a chain of references
  // that comes back to one of them ends there.
  std::set<std::pair<std::string, std::type_index>> loading;
  Event<const std::string&, std::type_index> loaded;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Read at the size the file has (a string stream would copy it a block at a time), then on to
// the end in case it grew meanwhile.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));  // cut short while it was read
  }
  char chunk[4096];
  while (in) {
    in.read(chunk, sizeof chunk);
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

void Assets::SetRoot(const fs::path& root) { TheStore().root = root; }

const fs::path& Assets::Root() {
  auto& store = TheStore();
  if (!store.root) {
    const char* env = std::getenv("NMT_ASSETS");
    if (env && *env) {
      store.root = fs::path(env);
    } else {
      std::error_code ec;
      fs::path cwd = fs::current_path(ec);
      store.root = ec ? fs::path("assets") : cwd / "assets";
    }
  }
  return *store.root;
}

bool Assets::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  while (true) {
    std::size_t end = path.find('/', start);
    std::string_view segment =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment.empty() || segment == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

std::optional<fs::path> Assets::Resolve(std::string_view path,
                                        const std::vector<std::string>& extensions) {
  if (!IsSafePath(path)) return std::nullopt;
  std::error_code ec;
  auto candidate = [&](const std::string& name) -> std::optional<fs::path> {
    fs::path full = Root() / fs::path(name);
    if (fs::is_regular_file(full, ec)) return full;
    return std::nullopt;
  };
  for (const auto& ext : extensions)
    if (auto found = candidate(std::string(path) + ext)) return found;
  return candidate(std::string(path));
}

std::shared_ptr<const void> Assets::LoadErased(std::string_view path, std::type_index type,
                                               const std::vector<std::string>& extensions,
                                               const Loader& loader, std::string* error) {
  auto& store = TheStore();
  std::string key(path);
  if (auto it = store.cache.find({key, type}); it != store.cache.end()) return it->second;

  auto fail = [&](const std::string& reason) -> std::shared_ptr<const void> {
    if (error) {
      *error = reason;
    } else {
      Log::Error("[Assets] Cannot load '" + key + "': " + reason);
    }
    return nullptr;
  };

  auto full = Resolve(path, extensions);
  if (!full) return fail("not found");
  const std::string fileKey = full->lexically_normal().string();
  if (auto it = store.byFile.find({fileKey, type}); it != store.byFile.end()) {
    store.cache.emplace(std::make_pair(key, type), it->second);
    return it->second;
  }
  const auto loadingKey = std::make_pair(fileKey, type);
  if (store.loading.contains(loadingKey)) return fail("refers back to itself while it loads");
  store.loading.insert(loadingKey);
  struct Done {
    Store& store;
    std::pair<std::string, std::type_index> key;
    ~Done() { store.loading.erase(key); }
  } done{store, loadingKey};

  AssetFile file;
  file.path = key;
  file.fullPath = *full;
  auto bytes = ReadFile(*full);
  if (!bytes) return fail("cannot read " + full->string());
  file.bytes = std::move(*bytes);

  std::string reason;
  std::shared_ptr<const void> asset;
  try {
    asset = loader(file, &reason);
  } catch (const std::exception& ex) {
    reason = ex.what();
  }
  if (!asset) return fail(reason.empty() ? "cannot be read" : reason);

  // A loader may load other assets (a template its parts); the entry it made for this key, if
  // any, is kept so that the instance stays the one shared.
  auto [it, inserted] = store.cache.emplace(std::make_pair(key, type), asset);
  if (!inserted) return it->second;
  store.byFile.emplace(std::make_pair(fileKey, type), asset);
  store.paths[asset.get()] = key;
  store.loaded.Raise(key, type);
  return asset;
}

bool Assets::IsLoadingErased(std::string_view path, std::type_index type,
                             const std::vector<std::string>& extensions) {
  auto& store = TheStore();
  if (store.loading.empty()) return false;
  auto full = Resolve(path, extensions);
  return full && store.loading.contains({full->lexically_normal().string(), type});
}

std::string Assets::PathOf(const void* asset) {
  if (!asset) return {};
  auto& paths = TheStore().paths;
  auto it = paths.find(asset);
  return it == paths.end() ? std::string() : it->second;
}

Event<const std::string&, std::type_index>& Assets::Loaded() { return TheStore().loaded; }

void Assets::ClearCache() {
  auto& store = TheStore();
  store.cache.clear();
  store.byFile.clear();
  store.paths.clear();
}

std::vector<std::string> TextAsset::AssetExtensions() { return {".json", ".txt"}; }

std::shared_ptr<TextAsset> TextAsset::LoadAsset(const AssetFile& file, std::string*) {
  auto asset = std::make_shared<TextAsset>();
  asset->path = file.path;
  asset->text = file.bytes;
  return asset;
}

namespace detail {

bool ReadDataAsset(const AssetFile& file, std::string* error,
                   const std::function<bool(const Json&, SerialContext&)>& read,
                   const std::string& typeName) {
  std::string parseError;
  auto json = ParseJson(file.bytes, &parseError, {.allowComments = true});
  if (!json) {
    if (error) *error = parseError;
    return false;
  }
  SerialContext ctx;
  if (!read(*json, ctx)) {
    if (error) *error = "expected " + typeName + " at the top level";
    return false;
  }
  const auto& problems = ctx.Problems();
  for (std::size_t i = 0; i < problems.size(); ++i)
    Log::Write(ctx.IsSevere(i) ? LogLevel::Error : LogLevel::Warning,
               "[Assets] " + file.path + ": " + problems[i]);
  return true;
}

}  // namespace detail

}  // namespace engine
