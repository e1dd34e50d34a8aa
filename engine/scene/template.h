#pragma once
// Templates: stored object trees that are copied into the scene, and copies of live trees.
//   auto slot = Assets::Load<Template>("Templates/Quiz/Slot");
//   Entity* copy = Instantiate(*slot, slotsContainer);
// A template file holds one object in the scene-file form (scene_file.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/scene/entity.h"
#include "engine/serial/fields.h"

namespace engine {

class Template {
 public:
  static std::vector<std::string> AssetExtensions() { return {".json"}; }
  static std::shared_ptr<Template> LoadAsset(const AssetFile& file, std::string* error);
  // From text; `path` is its resource path. nullptr and a reason for a refused file.
  static std::shared_ptr<Template> Parse(std::string_view text, std::string_view path,
                                         std::string* error);

  const std::string& Path() const { return _path; }  // "Templates/UI/Button"
  const std::string& File() const { return _file; }  // "Templates/UI/Button.json"
  const Json& Root() const { return _root; }

 private:
  std::string _path;
  std::string _file;
  Json _root;
};

// Builds a copy of the template under `parent` (a root of the active scene when null) at the
// template's local placement. References inside the template point into the copy; assets are
// shared. Every field is set before the copy's creation and enable callbacks run. Returns the
// copy's root, or nullptr (and an error line) when the template cannot be built.
Entity* Instantiate(const Template& source, Entity* parent = nullptr);
Entity* Instantiate(const std::shared_ptr<const Template>& source, Entity* parent = nullptr);

// Copies a live subtree through its components' field descriptions: references to objects
// and components inside the subtree point into the copy, references outside stay as they are,
// assets are shared. Components of unregistered types cannot be copied and are left out with
// an error line. Returns nullptr for a destroyed original.
Entity* Clone(const Entity& original, Entity* parent = nullptr);

}  // namespace engine
