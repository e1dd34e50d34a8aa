#pragma once
// Resources by path under the assets folder: "Quizzes/nmt_demo", "Templates/UI/Button".
// Paths have no extension; absolute paths, ".." and empty segments, backslashes and NUL are
// refused as not found. Each file is loaded once per asset type and shared
// (std::shared_ptr<const T>), however its path is spelled; the cache keeps it until
// ClearCache. Main thread only.
//
// A type becomes loadable in one of two ways, chosen at compile time by Load:
//  - it provides its own loader (pictures, sounds, templates):
//      static std::vector<std::string> AssetExtensions();               // {".json"}, {".png"} ...
//      static std::shared_ptr<T> LoadAsset(const AssetFile& file, std::string* error);
//    (and, to keep the file's bytes without copying them, LoadAsset(AssetFile&& file, ...))
//  - or it describes its fields (engine::Described) and has no loader of its own: it is a data
//    asset, read from "<path>.json" (comments allowed) like a JSON record. A wrong-typed value
//    keeps its default and logs a warning naming the file and the field:
//      auto library = Assets::Load<SoundLibrary>("Audio/SoundLibrary");
//
// Assets that name one another (A's field names B and B's names A, or A names itself) hold
// each other through AssetRef (asset_field.h): a path resolved through this cache, so that
// loading ends and no asset owns another in a cycle. An owning field that leads back to an
// asset still being loaded gets nothing, and that is reported like a missing asset.
//
// A missing or malformed asset returns nullptr. Without `error` the failure is logged as one
// error line naming the path and the reason; with `error` the reason goes there instead and
// reporting it is the caller's job (so that one failure is never reported twice).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/platform/event.h"
#include "engine/serial/fields.h"

namespace engine {

struct AssetFile {
  std::string path;                // the resource path as asked ("Rules/comma")
  std::filesystem::path fullPath;  // the file found
  std::string file;                // the same under the assets folder ("Rules/comma.txt")
  std::string bytes;               // its whole content
};

// A text resource (quiz files are text assets).
struct TextAsset {
  std::string path;
  std::string text;
  static std::vector<std::string> AssetExtensions();
  static std::shared_ptr<TextAsset> LoadAsset(const AssetFile& file, std::string* error);
};

template <class T>
concept FileAsset = requires(const AssetFile& file, std::string* error) {
  { T::AssetExtensions() } -> std::convertible_to<std::vector<std::string>>;
  { T::LoadAsset(file, error) };
};

namespace detail {
// Parses a data asset file (comments allowed) and reads it through `read`; logs the warnings.
bool ReadDataAsset(const AssetFile& file, std::string* error,
                   const std::function<bool(const Json&, SerialContext&)>& read,
                   const std::string& typeName);
}  // namespace detail

class Assets {
 public:
  // The folder resources are found in: SetRoot's, else $NMT_ASSETS, else "assets" in the
  // working directory.
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();

  // The file for a resource path with one of the extensions (tried in order, then as given);
  // nullopt when the path is refused or nothing exists.
  static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                      const std::vector<std::string>& extensions);
  static bool IsSafePath(std::string_view path);

  template <class T>
  static std::shared_ptr<const T> Load(std::string_view path, std::string* error = nullptr);

  // Whether `path` names a file a T would be read from (without reading it): what Load calls
  // "not found" when false. A loaded asset exists, whatever became of its file since.
  template <class T>
  static bool Exists(std::string_view path);

  // Whether the file that `path` names is being loaded as a T right now (further up the stack).
  template <class T>
  static bool IsLoading(std::string_view path);

  // The resource path an asset was loaded from, so that a field holding it can be written back;
  // empty for anything that did not come from Load.
  static std::string PathOf(const void* asset);

  // Fired after an asset was loaded from disk (not on cache hits): path and type.
  static Event<const std::string&, std::type_index>& Loaded();

  static void ClearCache();  // tests and tools

 private:
  // The file is the loader's to keep: a loader that takes an AssetFile&& may move its bytes
  // out rather than copy them.
  using Loader = std::function<std::shared_ptr<const void>(AssetFile&, std::string*)>;
  static bool IsLoadingErased(std::string_view path, std::type_index type,
                              const std::vector<std::string>& extensions);
  static bool ExistsErased(std::string_view path, std::type_index type,
                           const std::vector<std::string>& extensions);
  static std::shared_ptr<const void> LoadErased(std::string_view path, std::type_index type,
                                                const std::vector<std::string>& extensions,
                                                const Loader& loader, std::string* error);
};

template <class T>
bool Assets::Exists(std::string_view path) {
  if constexpr (FileAsset<T>) {
    return ExistsErased(path, typeid(T), T::AssetExtensions());
  } else {
    return ExistsErased(path, typeid(T), {".json"});
  }
}

template <class T>
bool Assets::IsLoading(std::string_view path) {
  if constexpr (FileAsset<T>) {
    return IsLoadingErased(path, typeid(T), T::AssetExtensions());
  } else {
    return IsLoadingErased(path, typeid(T), {".json"});
  }
}

template <class T>
std::shared_ptr<const T> Assets::Load(std::string_view path, std::string* error) {
  std::shared_ptr<const void> p;
  if constexpr (FileAsset<T>) {
    p = LoadErased(
        path, typeid(T), T::AssetExtensions(),
        [](AssetFile& f, std::string* e) -> std::shared_ptr<const void> {
          return T::LoadAsset(std::move(f), e);
        },
        error);
  } else {
    static_assert(Described<T>,
                  "an asset type needs AssetExtensions/LoadAsset or DescribeFields");
    p = LoadErased(
        path, typeid(T), {".json"},
        [](AssetFile& f, std::string* e) -> std::shared_ptr<const void> {
          auto value = std::make_shared<T>();
          bool ok = detail::ReadDataAsset(
              f, e, [&](const Json& json, SerialContext& ctx) {
                return Codec<T>::Read(*value, json, ctx);
              },
              Codec<T>::TypeName());
          if (!ok) return nullptr;
          return value;
        },
        error);
  }
  return std::static_pointer_cast<const T>(p);
}

}  // namespace engine
