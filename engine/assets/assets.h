#pragma once
// Resources by path under the assets folder: "Quizzes/nmt_demo", "Templates/UI/Button".
// Paths have no extension; absolute paths and ".." segments are refused as not found.
// Each asset is loaded once and shared (std::shared_ptr<const T>).
//
// A type becomes loadable by providing
//   static std::vector<std::string> AssetExtensions();               // {".json"}, {".png"} ...
//   static std::shared_ptr<T> LoadAsset(const AssetFile& file, std::string* error);
// Types that describe their fields (data assets) get a JSON loader for free.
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

namespace engine {

struct AssetFile {
  std::string path;               // the resource path as asked ("Rules/comma")
  std::filesystem::path fullPath;  // the file found
  std::string bytes;               // its whole content
};

// A text resource (quiz files are text assets).
struct TextAsset {
  std::string path;
  std::string text;
  static std::vector<std::string> AssetExtensions();
  static std::shared_ptr<TextAsset> LoadAsset(const AssetFile& file, std::string* error);
};

class Assets {
 public:
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();

  // The file for a resource path with one of the extensions (tried in order, then as given);
  // nullopt when the path is refused or nothing exists.
  static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                      const std::vector<std::string>& extensions);
  static bool IsSafePath(std::string_view path);

  template <class T>
  static std::shared_ptr<const T> Load(std::string_view path, std::string* error = nullptr);

  // Fired after an asset was loaded from disk (not on cache hits): path and type.
  static Event<const std::string&, std::type_index>& Loaded();

  static void ClearCache();  // tests and tools

 private:
  using Loader = std::function<std::shared_ptr<const void>(const AssetFile&, std::string*)>;
  static std::shared_ptr<const void> LoadErased(std::string_view path, std::type_index type,
                                                const std::vector<std::string>& extensions,
                                                const Loader& loader, std::string* error);
};

template <class T>
std::shared_ptr<const T> Assets::Load(std::string_view path, std::string* error) {
  auto p = LoadErased(
      path, typeid(T), T::AssetExtensions(),
      [](const AssetFile& f, std::string* e) -> std::shared_ptr<const void> {
        return T::LoadAsset(f, e);
      },
      error);
  return std::static_pointer_cast<const T>(p);
}

}  // namespace engine
