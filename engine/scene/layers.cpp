/*
 * Keeps the table that maps layer names to indices, where a name's position in the vector is its
 * index and its bit in a mask. Lookups go through Declared, which loads the settings on first use
 * and again when the assets root changes. Loading problems go to the log, and the caller still
 * gets a usable table.
 */
#include "engine/scene/layers.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/assets/assets.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/serial/json_record.h"

namespace engine {
namespace {

struct LayerSettings {
  std::vector<std::string> layers;
  static void DescribeFields(FieldList<LayerSettings>& f) {
    f.Field("layers", &LayerSettings::layers);
  }
};

struct DeclaredLayers {
  std::optional<std::filesystem::path> root;  // the assets folder they were read from
  std::vector<std::string> names;
};

std::vector<std::string> ReadDeclared() {
  // Seeded first, so these two hold indices 0 and 1 whatever the file lists, and the early returns
  // below still yield them.
  std::vector<std::string> names{"Default", "UI"};
  const std::string file = Layers::kSettingsFile;
  // No settings file: a game with no layers of its own.
  auto path = Assets::Resolve("Scenes/layers", {".json"});
  if (!path) return names;
  std::string error;
  auto text = files::ReadAll(*path, &error);
  LayerSettings settings;
  ReadResult result;
  if (text) result = FromJson(*text, settings);
  if (!text || !result) {
    Log::Error("[Layers] " + file + " cannot be read (" + (text ? result.error : error) +
               "); only Default and UI exist");
    return names;
  }
  for (const auto& w : result.warnings) Log::Warning("[Layers] " + file + ": " + w);
  for (const std::string& name : settings.layers) {
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) {
      // Listing the two built-in names is allowed, so their repeats are skipped without a warning.
      if (name != "Default" && name != "UI")
        Log::Warning("[Layers] " + file + ": layer '" + name + "' is declared twice or empty");
      continue;
    }
    // Default, UI and 30 further names fill indices 0 to 31; one more would need bit 32, which a
    // 32-bit mask lacks.
    if (static_cast<int>(names.size()) >= Layers::kMaxLayers) {
      Log::Error("[Layers] " + file + ": more than " + std::to_string(Layers::kMaxLayers) +
                 " layers; '" + name + "' and those after it are not declared");
      break;
    }
    names.push_back(name);
  }
  return names;
}

}  // namespace

const std::vector<std::string>& Layers::Declared() {
  static DeclaredLayers declared;
  const std::filesystem::path& root = Assets::Root();
  // Only the path is compared, so an edit to the settings under the same root is not picked up. A
  // reload replaces the contents behind references handed out earlier.
  if (!declared.root || *declared.root != root) {
    declared.root = root;
    declared.names = ReadDeclared();
  }
  return declared.names;
}

int Layers::Find(std::string_view name) {
  const auto& names = Declared();
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

int Layers::Index(std::string_view name) {
  const int index = Find(name);
  if (index < 0)
    Log::Error("[Layers] Layer '" + std::string(name) + "' is not declared in " + kSettingsFile);
  return index;
}

std::string Layers::Name(int index) {
  const auto& names = Declared();
  return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : std::string();
}

unsigned Layers::Mask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (auto n : names)
    if (const int index = Index(n); index >= 0) mask |= 1u << index;
  return mask;
}

}  // namespace engine
