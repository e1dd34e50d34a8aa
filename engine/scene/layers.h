#pragma once
// Layer names and the indices objects and masks store. The layers are declared once, in the
// build settings beside the scene list (assets/Scenes/layers.json):
//   { "layers": ["Default", "UI", "Interactable"] }
// "Default" (0) and "UI" (1) always exist; the other names take the next indices in the order
// listed, up to 32 layers. A name that is not declared is an error, never a new layer: a typo
// must not make a layer that no mask includes.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Layers {
 public:
  static constexpr int kMaxLayers = 32;
  // The settings file as a resource path, for messages that send an author to it.
  static constexpr const char* kSettingsFile = "Scenes/layers.json";

  // The index of a declared layer; for any other name -1, and an error naming the layer and
  // the settings file.
  static int Index(std::string_view name);
  // The same without the log line, for readers that report the file the name came from.
  static int Find(std::string_view name);
  static std::string Name(int index);  // empty for an index no layer has
  // The bits of the declared names; an undeclared one adds none (and is logged as by Index).
  static unsigned Mask(std::initializer_list<std::string_view> names);
  // Every declared layer, in index order. Read from the settings file of the current assets
  // folder (again when the folder changes).
  static const std::vector<std::string>& Declared();
};

}  // namespace engine
