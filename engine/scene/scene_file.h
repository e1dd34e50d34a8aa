#pragma once
// Scene files (assets/Scenes/<Name>.json) and the objects they build.
//
//   A scene file     { "objects": [ object, ... ] }   the scene's roots, in order
//   A template file  object                           the root of a stored tree (template.h)
// Comments (// and /* */) are allowed in both.
//
// An object (every key optional):
//   "id"          unique in its file; what references name                        string
//   "name"        default: the id; a template's root: the last part of its path   string
//   "tag"         default "Untagged"                                               string
//   "layer"       a declared layer name (engine::Layers), default "Default"        string
//   "active"      default true                                                     bool
//   "position"    local, [x, y] or [x, y, z]
//   "rotation"    local, Euler degrees [x, y, z] or one number (about z)
//   "scale"       local, [x, y] or [x, y, z]
//   "components"  [{ "type": "RegisteredName", "<field>": value, ... }, ...]
//   "children"    [object, ...]
//   "<key>"       a key a module registered (ObjectKeys below), e.g. "rect": { ... }
// A template instance is an object with
//   "template"    the template's path: "Templates/UI/Button"
//   "set"         { "Child/Path/Type.field": value, ... }: fields inside the copy
//                 ("Type.field" for its root)
// and any of the keys above, which apply to the copy's root (its name, placement, extra
// components, children). Ids inside a template are its own; this file names the copy by the
// instance's id. Values written in a file (overrides included) are read in that file, so their
// references name that file's ids.
//
// Field values are read by their codecs (engine/scene/codecs.h). References may point
// forward: every object of a file exists before any field is read, and creation and enable
// callbacks run only after every field of the file is set.
//
// Errors. A file that is missing, is not JSON or has the wrong shape (a key holding the wrong
// kind of value) is refused whole: the scene is not entered, the instance is not made, and
// nothing of it is built. In a well-formed file an unknown component type, key or field, a
// value of the wrong type, a missing id, asset or template is one error line naming the file,
// the object and the thing; that part is left out and the rest is built:
//   [SceneFile] Scenes/Demo.json: QuizCanvas (QuizController): answerButton: no object with id 'answr'
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/scene/entity.h"
#include "engine/serial/fields.h"

namespace engine {

// Keys that modules add to objects. The value of a registered key is read into the object's
// component of that type (added when the object has none): all of its fields from a JSON
// object, or, when the key names a field, that one field.
//   NMT_OBJECT_KEY("rect", "UiRect");                  "rect": { "anchorMin": [0, 0] }
//   NMT_OBJECT_KEY_FIELD("onClick", "Button", "onClick");   "onClick": [ calls ]
class ObjectKeys {
 public:
  struct Binding {
    std::string componentType;
    std::string field;  // empty: the value holds the component's fields
  };
  // False (and an error line) for a key the file format already uses or one taken before.
  static bool Register(std::string_view key, std::string_view componentType,
                       std::string_view field = {});
  static const Binding* Find(std::string_view key);
};

// A scene file, read and checked; shared through Assets like any other asset.
class SceneFile {
 public:
  static std::vector<std::string> AssetExtensions() { return {".json"}; }
  static std::shared_ptr<SceneFile> LoadAsset(const AssetFile& file, std::string* error);
  // From text; `file` names it in messages. nullptr and a reason for a refused file.
  static std::shared_ptr<SceneFile> Parse(std::string_view text, std::string_view file,
                                          std::string* error);

  const std::string& File() const { return _file; }
  const Json& Objects() const { return _objects; }

  // Builds the objects as roots of the active scene, inside a batch, and returns them.
  std::vector<Entity*> Build() const;

 private:
  std::string _file;
  Json _objects;
};

}  // namespace engine

#define NMT_OBJECT_KEY(key, componentType)                                          \
  [[maybe_unused]] static const bool NMT_CONCAT(nmtObjectKey_, __LINE__) =        \
      ::engine::ObjectKeys::Register(key, componentType)
#define NMT_OBJECT_KEY_FIELD(key, componentType, field)                             \
  [[maybe_unused]] static const bool NMT_CONCAT(nmtObjectKey_, __LINE__) =        \
      ::engine::ObjectKeys::Register(key, componentType, field)
#ifndef NMT_CONCAT
#define NMT_CONCAT_INNER(a, b) a##b
#define NMT_CONCAT(a, b) NMT_CONCAT_INNER(a, b)
#endif
