#include "engine/assets/assets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <set>

#include "engine/platform/log.h"
#include "engine/serial/json_record.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Keys of the tables below: a name and the asset type. Looked up by a view of the name, so
// that a look-up makes no string.
using Key = std::pair<std::string, std::type_index>;
struct KeyLess {
  using is_transparent = void;
  using View = std::pair<std::string_view, std::type_index>;
  static View Of(const Key& k) { return {k.first, k.second}; }
  static const View& Of(const View& k) { return k; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return Of(a) < Of(b);
  }
};
using View = KeyLess::View;

struct Store {
  std::optional<fs::path> root;
  // The root as text, each with a separator at the end: as given (for the files' names) and
  // lexically normal (for the keys of files). Made again after SetRoot.
  std::string rootText;
  std::string rootKey;
  std::map<Key, std::shared_ptr<const void>, KeyLess> cache;
  // The same file asked for by another spelling ("Notes/a" and "Notes/a.txt") is one asset.
  std::map<Key, std::shared_ptr<const void>, KeyLess> byFile;
  std::map<const void*, std::string> paths;
  // Files being read right now (by their normal full path), so that a chain of references
  // that comes back to one of them ends there.
  std::set<Key, KeyLess> loading;
  Event<const std::string&, std::type_index> loaded;
};

// Never destroyed: freeing every cached asset when the process ends is work for nothing, and
// some assets (a texture, a stream) would go after the libraries they belong to.
Store& TheStore() {
  static Store& store = *new Store;
  return store;
}

// Read at the size the file had when it was found, then on to the end in case it grew
// meanwhile: one open and no other call but the reads (a start reads some fifty files).
std::optional<std::string> ReadFile(const fs::path& path, std::size_t size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  std::string bytes(size, '\0');
  std::size_t filled = 0;
  char chunk[4096];
  while (true) {
    // Into the string while it has room, then a chunk at a time (which also sees the end).
    const bool room = filled < bytes.size();
    char* into = room ? bytes.data() + filled : chunk;
    const ssize_t n = ::read(fd, into, room ? bytes.size() - filled : sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    if (!room) bytes.append(chunk, static_cast<std::size_t>(n));
    filled += static_cast<std::size_t>(n);
  }
  bytes.resize(filled);
  return bytes;
}

// A safe path's segments without "." ones ("./a/./b" is "a/b"): what lexical normalising does
// to a path that has no empty or ".." segments.
std::string NormalName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  std::size_t start = 0;
  while (true) {
    const std::size_t end = name.find('/', start);
    const std::string_view segment =
        name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment != ".") {
      if (!out.empty()) out += '/';
      out += segment;
    }
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

const Store& RootTexts() {
  Store& store = TheStore();
  if (store.rootText.empty() && store.rootKey.empty()) {
    const fs::path& root = Assets::Root();
    // An empty root is the working folder: names stay relative.
    auto withSeparator = [](std::string text) {
      if (!text.empty() && text.back() != '/') text += '/';
      return text;
    };
    store.rootText = withSeparator(root.string());
    store.rootKey = withSeparator(root.lexically_normal().string());
  }
  return store;
}

struct FoundFile {
  std::string name;  // under the root: "Templates/UI/Button.json"
  std::size_t size = 0;
};

// The file that a resource path names with one of the extensions (tried in order, then as
// given).
std::optional<FoundFile> FindFile(std::string_view path,
                                  const std::vector<std::string>& extensions) {
  if (!Assets::IsSafePath(path)) return std::nullopt;
  const std::string& root = RootTexts().rootText;
  std::string full;
  FoundFile found;
  auto exists = [&](std::string_view name) {
    full.assign(root).append(name);
    struct stat status {};
    if (::stat(full.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    found.name = name;
    found.size = status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
    return true;
  };
  std::string name;
  for (const auto& ext : extensions) {
    name.assign(path).append(ext);
    if (exists(name)) return found;
  }
  if (exists(path)) return found;
  return std::nullopt;
}

}  // namespace

void Assets::SetRoot(const fs::path& root) {
  Store& store = TheStore();
  store.root = root;
  store.rootText.clear();
  store.rootKey.clear();
}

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
  auto found = FindFile(path, extensions);
  if (!found) return std::nullopt;
  return Root() / fs::path(found->name);
}

std::shared_ptr<const void> Assets::LoadErased(std::string_view path, std::type_index type,
                                               const std::vector<std::string>& extensions,
                                               const Loader& loader, std::string* error) {
  auto& store = TheStore();
  if (auto it = store.cache.find(View{path, type}); it != store.cache.end()) return it->second;
  std::string key(path);

  auto fail = [&](const std::string& reason) -> std::shared_ptr<const void> {
    if (error) {
      *error = reason;
    } else {
      Log::Error("[Assets] Cannot load '" + key + "': " + reason);
    }
    return nullptr;
  };

  auto found = FindFile(path, extensions);
  if (!found) return fail("not found");
  const std::string normalName = NormalName(found->name);
  const std::string fileKey = RootTexts().rootKey + normalName;
  if (auto it = store.byFile.find(View{fileKey, type}); it != store.byFile.end()) {
    store.cache.emplace(std::make_pair(key, type), it->second);
    return it->second;
  }
  auto [loadingAt, notLoading] = store.loading.emplace(fileKey, type);
  if (!notLoading) return fail("refers back to itself while it loads");
  struct Done {
    Store& store;
    std::set<Key, KeyLess>::iterator at;
    ~Done() { store.loading.erase(at); }
  } done{store, loadingAt};

  AssetFile file;
  file.path = key;
  file.fullPath = Root() / fs::path(found->name);
  file.file = normalName;
  auto bytes = ReadFile(file.fullPath, found->size);
  if (!bytes) return fail("cannot read " + file.fullPath.string());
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

bool Assets::ExistsErased(std::string_view path, std::type_index type,
                          const std::vector<std::string>& extensions) {
  auto& store = TheStore();
  if (store.cache.contains(View{path, type})) return true;
  return FindFile(path, extensions).has_value();
}

bool Assets::IsLoadingErased(std::string_view path, std::type_index type,
                             const std::vector<std::string>& extensions) {
  auto& store = TheStore();
  if (store.loading.empty()) return false;
  auto found = FindFile(path, extensions);
  return found && store.loading.contains({RootTexts().rootKey + NormalName(found->name), type});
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
