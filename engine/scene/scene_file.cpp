/*
 * Turns the JSON of scene and template files into entities with components. The shape of the tree
 * is checked first, and the build relies on that when it takes strings and lists unchecked. An
 * ObjectBuilder then works in two passes: one creates entities and components, records ids per
 * file and queues field values; the other, ReadFields, reads the queue once the ids are known, so
 * references may point forward. For a scene both passes run inside a runtime batch, so creation
 * callbacks find the fields filled. Faults met while building are logged and cost only the part
 * concerned.
 */
#include "engine/scene/scene_file.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/layers.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_file_builder.h"
#include "engine/serial/json_record.h"

namespace engine {

namespace detail {

// The values of an object's format keys, found in one pass over its keys (a look-up by name
// walks them all, every time).
struct FormatKeys {
  // These point into the node they were found in, which must outlive them; null means that the key
  // is absent.
  const Json* id = nullptr;
  const Json* name = nullptr;
  const Json* tag = nullptr;
  const Json* layer = nullptr;
  const Json* active = nullptr;
  const Json* position = nullptr;
  const Json* rotation = nullptr;
  const Json* scale = nullptr;
  const Json* components = nullptr;
  const Json* children = nullptr;
  const Json* templatePath = nullptr;
  const Json* set = nullptr;
  bool others = false;  // keys beyond these (a module's, or unknown)

  static FormatKeys Of(const Json& node) {
    FormatKeys k;
    // For anything but an object the pointers stay null. CheckShape counts on this when it labels
    // a child that is no object at all.
    if (!node.is_object()) return k;
    for (const auto& [key, value] : node.get_ref<const Json::object_t&>()) {
      const Json** slot = k.Slot(key);
      if (slot) {
        *slot = &value;
      } else {
        // Lets ApplyObject skip its search for registered keys on objects that have only format
        // keys.
        k.others = true;
      }
    }
    return k;
  }

 private:
  // Picks by length first, so a key meets at most four comparisons. The keys must match
  // kObjectKeys: one listed there but absent here would be marked as `others` and then passed over
  // by ApplyObject without a message.
  const Json** Slot(std::string_view key) {
    switch (key.size()) {
      case 2: return key == "id" ? &id : nullptr;
      case 3: return key == "tag" ? &tag : key == "set" ? &set : nullptr;
      case 4: return key == "name" ? &name : nullptr;
      case 5: return key == "layer" ? &layer : key == "scale" ? &scale : nullptr;
      case 6: return key == "active" ? &active : nullptr;
      case 8:
        return key == "position" ? &position
               : key == "rotation" ? &rotation
               : key == "children" ? &children
               : key == "template" ? &templatePath
                                   : nullptr;
      case 10: return key == "components" ? &components : nullptr;
      default: return nullptr;
    }
  }
};

}  // namespace detail

namespace {

using detail::FormatKeys;

constexpr std::array<std::string_view, 12> kObjectKeys = {
    "id",         "name",     "tag",      "layer",    "active",   "position",
    "rotation",   "scale",    "components", "children", "template", "set"};

bool IsFormatKey(std::string_view key) {
  return std::find(kObjectKeys.begin(), kObjectKeys.end(), key) != kObjectKeys.end();
}

std::map<std::string, ObjectKeys::Binding, std::less<>>& KeyTable() {
  // A local static is built on first use, so keys can be registered during static initialisation,
  // whatever the order of the source files. std::less<> allows a look-up by string_view without
  // building a string.
  static std::map<std::string, ObjectKeys::Binding, std::less<>> table;
  return table;
}

// Templates may hold instances of other templates; a chain this long is a mistake.
constexpr std::size_t kMaxTemplateNesting = 16;

// Takes the first of name, id and template that is a string; it tests for that because it also
// labels objects that failed the check. {"name": 5, "id": "door"} gives "door"; an object with
// none of the three at index 2 gives "[2]".
std::string Label(const FormatKeys& k, std::size_t index) {
  for (const Json* v : {k.name, k.id, k.templatePath})
    if (v && v->is_string()) return v->get<std::string>();
  return "[" + std::to_string(index) + "]";
}

std::string Label(const Json& node, std::size_t index) {
  return Label(FormatKeys::Of(node), index);
}

// Whether `c` is a live component of `type`. Comparing the C++ type first turns the others
// away without a look-up in the registry.
bool IsLiveOf(const Component& c, const ComponentType& type) {
  return c.IsAlive() && std::type_index(typeid(c)) == type.type &&
         ComponentRegistry::Of(c) == &type;
}

std::string Join(const std::string& at, const std::string& name) {
  return at.empty() ? name : at + "/" + name;
}

}  // namespace

// ---- object keys ----

bool ObjectKeys::Register(std::string_view key, std::string_view componentType,
                          std::string_view field) {
  if (IsFormatKey(key)) {
    Log::Error("[SceneFile] Object key '" + std::string(key) + "' is part of the file format");
    return false;
  }
  // emplace leaves an existing entry alone, so the first registration of a key stays in force. The
  // component type and field are looked up only when a file uses the key, so a key may be
  // registered before its component.
  auto [it, inserted] = KeyTable().emplace(
      std::string(key), Binding{std::string(componentType), std::string(field)});
  if (!inserted) {
    Log::Error("[SceneFile] Object key '" + std::string(key) + "' registered twice");
    return false;
  }
  return true;
}

// The pointer stays valid when more keys are registered, since a std::map does not move its
// entries.
const ObjectKeys::Binding* ObjectKeys::Find(std::string_view key) {
  auto& table = KeyTable();
  auto it = table.find(key);
  return it == table.end() ? nullptr : &it->second;
}

namespace detail {

// ---- shape ----

namespace {

// The check of one object and those below it. On a failure `reason` says what is wrong and
// `labels` holds the labels from the object at fault up to the one checked here (the innermost
// first): the path in the message is made only then.
bool CheckShape(const Json& node, std::string& reason, std::vector<std::string>& labels) {
  auto fail = [&](std::string why) {
    reason = std::move(why);
    return false;
  };
  if (!node.is_object()) return fail("an object must be a JSON object");
  const FormatKeys k = FormatKeys::Of(node);
  // The build takes these through get_ref and get, which throw on another JSON type, so a new
  // string key read that way needs an entry here.
  const std::pair<const char*, const Json*> strings[] = {
      {"id", k.id}, {"name", k.name}, {"tag", k.tag}, {"layer", k.layer},
      {"template", k.templatePath}};
  for (const auto& [key, value] : strings)
    if (value && !value->is_string())
      return fail("\"" + std::string(key) + "\" must be a string");
  if (k.active && !k.active->is_boolean()) return fail("\"active\" must be true or false");
  if (k.set && !k.set->is_object())
    return fail("\"set\" must be an object of \"Child/Type.field\": value");
  if (k.components) {
    if (!k.components->is_array()) return fail("\"components\" must be a list");
    for (std::size_t i = 0; i < k.components->size(); ++i) {
      const Json& c = (*k.components)[i];
      const Json* type = nullptr;
      if (c.is_object())
        if (auto it = c.find("type"); it != c.end()) type = &*it;
      if (!type || !type->is_string())
        return fail("components[" + std::to_string(i) + "] must be an object with a \"type\"");
    }
  }
  if (k.children) {
    if (!k.children->is_array()) return fail("\"children\" must be a list");
    for (std::size_t i = 0; i < k.children->size(); ++i) {
      const Json& child = (*k.children)[i];
      if (!CheckShape(child, reason, labels)) {
        labels.push_back(Label(child, i));
        return false;
      }
    }
  }
  return true;
}

// "where/Outer/Inner: reason" for a failure of CheckShape.
std::string ShapeError(const std::string& where, const std::vector<std::string>& labels,
                       const std::string& reason) {
  std::string at = where;
  // Goes from the outermost label in: with the labels Lamp, Room and an empty `where`, the message
  // starts "Room/Lamp: ".
  for (auto it = labels.rbegin(); it != labels.rend(); ++it) at = Join(at, *it);
  return (at.empty() ? "" : at + ": ") + reason;
}

}  // namespace

// The label of `node` itself is not added, so `where` has to name it. `error` may be null.
bool CheckObjectShape(const Json& node, const std::string& where, std::string* error) {
  std::string reason;
  std::vector<std::string> labels;
  if (CheckShape(node, reason, labels)) return true;
  if (error) *error = ShapeError(where, labels, reason);
  return false;
}

// ---- references by id ----

Entity* FileContext::FindEntity(const Json& ref) {
  auto it = ref.find("ref");
  if (it == ref.end() || !it->is_string()) {
    Problem("\"ref\" must be an object id", true);
    return nullptr;
  }
  const auto& id = it->get_ref<const std::string&>();
  // Searches only the ids of the file the value was written in, so an id inside a template cannot
  // be reached from the scene that uses it, nor the other way round. ReadFields makes the context
  // after the objects are built, so an object further down the file is found too.
  auto found = _scope.ids.find(id);
  if (found == _scope.ids.end()) {
    Problem("no object with id '" + id + "'", true);
    return nullptr;
  }
  return found->second;
}

// ---- building ----

IdScope& ObjectBuilder::NewScope(const std::string& file) {
  _scopes.push_back(IdScope{file, {}});
  return _scopes.back();
}

void ObjectBuilder::Error(const IdScope& scope, const std::string& where,
                          const std::string& message) {
  Log::Error("[SceneFile] " + scope.file + ": " + (where.empty() ? "" : where + ": ") + message);
}

std::vector<Entity*> ObjectBuilder::BuildScene(const Json& objects, const std::string& file) {
  IdScope& scope = NewScope(file);
  std::vector<Entity*> roots;
  // A root that cannot be built, such as an instance of a template that will not load, is left out
  // of the list, and the build goes on with the next.
  for (const Json& node : objects)
    if (Entity* e = BuildObject(node, nullptr, scope, "", "Object")) roots.push_back(e);
  return roots;
}

// Only creates the objects and queues their values; the fields stay unread until ReadFields is
// called on this builder.
Entity* ObjectBuilder::BuildTemplate(const Template& source, Entity* parent) {
  IdScope* inner = nullptr;
  return BuildTemplateRoot(source, parent, "", inner);
}

Entity* ObjectBuilder::BuildTemplateRoot(const Template& source, Entity* parent,
                                         const std::string& at, IdScope*& inner) {
  std::string name = source.Path();
  // The last part of the path names a root that has neither name nor id: "Templates/Props/Lamp"
  // gives "Lamp".
  if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  // On the stack only while its body is built: a template met inside itself is caught, while two
  // instances side by side are allowed. A new scope per instance keeps the ids of two copies from
  // clashing.
  _templateStack.push_back(source.Path());
  inner = &NewScope(source.File());
  Entity* e = BuildObject(source.Root(), parent, *inner, at, name);
  _templateStack.pop_back();
  return e;
}

Entity* ObjectBuilder::BuildObject(const Json& node, Entity* parent, IdScope& scope,
                                   const std::string& at, const std::string& defaultName) {
  const FormatKeys k = FormatKeys::Of(node);
  if (k.templatePath) return BuildInstance(node, k, parent, scope, at);
  // An object with an id but no name is called by its id; the default comes last.
  const std::string& name = k.name ? k.name->get_ref<const std::string&>()
                            : k.id ? k.id->get_ref<const std::string&>()
                                   : defaultName;
  Entity* e = Runtime::Get().CreateEntity(name, parent);
  // Remembered at once, so that a failure further down can take it away again.
  _built.push_back(e);
  ApplyObject(node, k, *e, scope, Join(at, name), false);
  return e;
}

Entity* ObjectBuilder::BuildInstance(const Json& node, const FormatKeys& k, Entity* parent,
                                     IdScope& scope, const std::string& at) {
  const std::string& path = k.templatePath->get_ref<const std::string&>();
  // Where the instance is, for the messages (made only for one).
  const auto where = [&] { return Join(at, Label(k, 0)); };
  // A template met again further down is a loop, whichever of its spellings names it
  // ("Templates/A", "Templates/A.json"): the file loads as one shared asset, and the stack
  // holds the paths of those assets.
  auto loop = [&](const std::string& p) -> std::optional<std::string> {
    for (auto it = _templateStack.begin(); it != _templateStack.end(); ++it) {
      if (*it != p) continue;
      // The rest of the loop, "through 'B' and 'C'", when it goes through others.
      std::string through;
      // With A, B and C on the stack and A met again, `through` grows to " through 'B', 'C" and
      // the closing quote is added below. A template directly inside itself leaves it empty.
      for (auto next = it + 1; next != _templateStack.end(); ++next)
        through += (through.empty() ? " through '" : "', '") + *next;
      return "template '" + path + "' contains itself" + (through.empty() ? "" : through + "'");
    }
    return std::nullopt;
  };
  // Checked before loading, so a loop spelled the same way costs no load, and before the depth, so
  // it is reported as a loop.
  if (auto found = loop(path)) {
    Error(scope, where(), *found);
    return nullptr;
  }
  // The stack does not hold this template yet: with 15 on it the sixteenth is still built, with 16
  // the next is refused.
  if (_templateStack.size() >= kMaxTemplateNesting) {
    Error(scope, where(), "template '" + path + "' is nested too deep");
    return nullptr;
  }
  std::string reason;
  auto source = Assets::Load<Template>(path, &reason);
  if (!source) {
    Error(scope, where(), "template '" + path + "': " + reason);
    return nullptr;
  }
  if (auto found = loop(source->Path())) {
    Error(scope, where(), *found);
    return nullptr;
  }
  // The queued reads point into this asset's JSON, so the builder holds on to it after this
  // function returns.
  _templates.push_back(source);
  IdScope* inner = nullptr;
  Entity* e = BuildTemplateRoot(*source, parent, "", inner);
  if (!e) return nullptr;
  // The root is already set up from the template's own file; the instance's keys go on top, and a
  // tag, layer or placement it leaves out keeps the template's value. Only "name" renames it: an
  // id on the instance just enters the scope of the file that holds the instance.
  if (k.name) e->SetName(k.name->get<std::string>());
  ApplyObject(node, k, *e, scope, Join(at, e->Name()), true);
  return e;
}

// Reuses a live component, so that two registered keys bound to fields of one type fill the same
// component. Entries under "components" do not come through here; they call `add` each time.
Component* ObjectBuilder::ComponentFor(Entity& e, const ComponentType& type) {
  for (const auto& c : e.AllComponents())
    if (IsLiveOf(*c, type)) return c.get();
  return type.add(e);
}

void ObjectBuilder::ApplyObject(const Json& node, const FormatKeys& k, Entity& e,
                                IdScope& scope, std::string at, bool instance) {
  // Kept while the fields are read, for their messages.
  const std::string& where = _wheres.emplace_back(std::move(at));
  if (k.id) {
    const auto& id = k.id->get_ref<const std::string&>();
    // The first object with an id keeps it. The second is still built, but references to that id
    // lead to the first.
    if (!scope.ids.emplace(id, &e).second) Error(scope, where, "duplicate id '" + id + "'");
  }
  if (k.tag) e.SetTag(k.tag->get<std::string>());
  if (k.layer) {
    const auto& name = k.layer->get_ref<const std::string&>();
    if (const int layer = Layers::Find(name); layer >= 0)
      e.SetLayer(layer);
    else
      Error(scope, where,
            "layer '" + name + "' is not declared in " + std::string(Layers::kSettingsFile));
  }
  if (k.active) e.SetActive(k.active->get<bool>());

  SerialContext values;
  Transform& t = e.GetTransform();
  // `value` comes in as the transform's present value: its type picks the codec, and any part that
  // Read leaves untouched stays as it was. An absent key or a failed read does not change the
  // transform.
  auto placement = [&](const char* key, const Json* in, auto value, auto apply,
                       const char* expected) {
    if (!in) return;
    if (Codec<decltype(value)>::Read(value, *in, values))
      apply(value);
    else
      Error(scope, where, std::string(key) + ": expected " + expected);
  };
  placement("position", k.position, t.LocalPosition(), [&](Vec3 p) { t.SetLocalPosition(p); },
            "[x, y] or [x, y, z]");
  placement("rotation", k.rotation, t.LocalRotation(), [&](Quat r) { t.SetLocalRotation(r); },
            "an angle or [x, y, z] degrees");
  placement("scale", k.scale, t.LocalScale(), [&](Vec3 v) { t.SetLocalScale(v); },
            "[x, y] or [x, y, z]");

  // Keys that modules registered, before the listed components.
  for (auto it = node.begin(); k.others && it != node.end(); ++it) {
    if (IsFormatKey(it.key())) continue;
    const ObjectKeys::Binding* binding = ObjectKeys::Find(it.key());
    if (!binding) {
      Error(scope, where, "unknown key '" + it.key() + "'");
      continue;
    }
    const ComponentType* type = ComponentRegistry::Find(binding->componentType);
    if (!type) {
      Error(scope, where,
            "key '" + it.key() + "': unknown component type '" + binding->componentType + "'");
      continue;
    }
    // A binding without a field takes an object of several fields; one with a field takes the
    // value of that field itself, whatever its JSON type.
    if (binding->field.empty() && !it.value().is_object()) {
      Error(scope, where, "\"" + it.key() + "\" must be an object of " + type->name + " fields");
      continue;
    }
    // Checked before ComponentFor, so a binding to a field that does not exist adds no component.
    if (!binding->field.empty() && !FindField(type->fields(), binding->field)) {
      Error(scope, where, "key '" + it.key() + "': " + type->name + " has no field '" +
                              binding->field + "'");
      continue;
    }
    Component* c = ComponentFor(e, *type);
    // Nothing is read yet, since the value may refer to an object that is built later. The entry
    // points to the component, the JSON value, the scope and the path, so these must stay in place
    // until ReadFields has run.
    _pending.push_back(
        {c, type, &it.value(), binding->field, &scope, &where, nullptr});
  }

  if (k.components) {
    for (const Json& entry : *k.components) {
      // CheckShape has made sure of a string under "type"; the const [] needs the key to exist.
      const auto& typeName = entry["type"].get_ref<const std::string&>();
      const ComponentType* type = ComponentRegistry::Find(typeName);
      if (!type) {
        Error(scope, where, "unknown component type '" + typeName + "'");
        continue;
      }
      Component* c = type->add(e);
      // The empty field name stands for the whole entry: ReadFields then goes through its keys.
      _pending.push_back({c, type, &entry, {}, &scope, &where, nullptr});
    }
  }

  if (k.children) {
    for (const Json& child : *k.children) BuildObject(child, &e, scope, where, "Object");
  }

  // Comes last for two reasons. An override may name a child, from the template or added by the
  // instance just above, and reads run in queue order, so the override replaces what the
  // template's file gave.
  if (instance && k.set) ApplyOverrides(*k.set, e, scope, where);
}

void ObjectBuilder::ApplyOverrides(const Json& set, Entity& root, IdScope& scope,
                                   const std::string& where) {
  for (auto it = set.begin(); it != set.end(); ++it) {
    const std::string& key = it.key();
    auto fail = [&](const std::string& reason) {
      Error(scope, where, "set \"" + key + "\": " + reason);
    };
    // Views into the key, which the file's tree keeps for the whole build.
    const std::string_view path = key;
    // Splits at the last slash, then at the first dot after it: "Arm/Lamp.size" gives child "Arm",
    // type "Lamp" and field "size". "Lamp.size" means the instance's root, and "Lamp." or ".size"
    // is refused. A dot in a child's name does no harm, as it stands before the slash.
    const auto slash = path.rfind('/');
    const std::string_view childPath =
        slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = last.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == last.size()) {
      fail("expected \"Child/Path/Type.field\"");
      continue;
    }
    const std::string_view typeName = last.substr(0, dot);
    const std::string_view field = last.substr(dot + 1);
    Entity* target = childPath.empty() ? &root : root.FindChild(childPath);
    if (!target) {
      fail("no child '" + std::string(childPath) + "'");
      continue;
    }
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) {
      fail("unknown component type '" + std::string(typeName) + "'");
      continue;
    }
    Component* c = nullptr;
    // Unlike a registered key, an override does not add a missing component; with several of one
    // type it reaches the first live one.
    for (const auto& candidate : target->AllComponents())
      if (IsLiveOf(*candidate, *type)) {
        c = candidate.get();
        break;
      }
    if (!c) {
      fail("'" + target->Name() + "' has no " + std::string(typeName));
      continue;
    }
    if (!FindField(type->fields(), field)) {
      fail(std::string(typeName) + " has no field '" + std::string(field) + "'");
      continue;
    }
    // The scope is that of the file holding the instance, so a reference in the value is looked up
    // there and not among the template's ids.
    _pending.push_back({c, type, &it.value(), field, &scope, &where, &key});
  }
}

void ObjectBuilder::ReadFields() {
  // The order of the queue decides when a field is given twice: the later value is read last. A
  // template's own entries come before the overrides of its instance, and those of an inner
  // instance before those of the one around it.
  for (const PendingRead& p : _pending) {
    FileContext ctx(*p.scope);
    void* object = p.type->object(p.component);
    const auto& fields = p.type->fields();
    auto readOne = [&](std::string_view name, const Json& value) {
      const FieldInfo* f = FindField(fields, name);
      // Needed for whole entries, whose field names were not checked when they were queued.
      if (!f) {
        ctx.Problem("unknown field '" + std::string(name) + "'", true);
        return;
      }
      ctx.Push(name);
      // A failed read is noted and the loop goes on to the next field, so one load reports the
      // problems together.
      if (!f->read(object, value, ctx)) ctx.Problem("expected " + f->typeName);
      ctx.Pop();
    };
    if (p.field.empty()) {
      // "type" names the component here, so a field of that name cannot be set from a whole entry.
      for (auto it = p.value->begin(); it != p.value->end(); ++it)
        if (it.key() != "type") readOne(it.key(), it.value());
    } else {
      readOne(p.field, *p.value);
    }
    if (ctx.Problems().empty()) continue;
    // Gives `Room/Lamp (Light)` for a listed component or a registered key, and `Room/Lamp: set
    // "Arm/Light.size"` for an override.
    const std::string where =
        *p.where + (p.setKey ? ": set \"" + *p.setKey + "\"" : " (" + p.type->name + ")");
    for (const auto& problem : ctx.Problems()) Error(*p.scope, where, problem);
  }
  // Cleared together, because the queue points into `_wheres`.
  _pending.clear();
  _wheres.clear();
}

void ObjectBuilder::Abandon() {
  // Destroy only marks an entity and its removal comes later, so the pointers hold through the
  // loop. The check passes over those that already count as destroyed.
  for (Entity* e : _built)
    if (e->IsAlive()) Runtime::Get().Destroy(e);
  _built.clear();
  _pending.clear();
}

}  // namespace detail

// ---- scene files ----

std::shared_ptr<SceneFile> SceneFile::Parse(std::string_view text, std::string_view file,
                                            std::string* error) {
  auto fail = [&](const std::string& reason) -> std::shared_ptr<SceneFile> {
    if (error) *error = reason;
    return nullptr;
  };
  std::string parseError;
  auto json = ParseJson(text, &parseError, {.allowComments = true});
  if (!json) return fail(parseError);
  if (!json->is_object()) return fail("a scene file is an object with \"objects\"");
  auto objects = json->find("objects");
  if (objects == json->end() || !objects->is_array())
    return fail("\"objects\" must be a list of objects");
  // Strict at the top level: another key rejects the file, while an unknown key on an object is
  // only logged during the build.
  for (auto it = json->begin(); it != json->end(); ++it)
    if (it.key() != "objects") return fail("unknown key '" + it.key() + "'");
  for (std::size_t i = 0; i < objects->size(); ++i) {
    std::string reason;
    std::vector<std::string> labels;
    if (!detail::CheckShape((*objects)[i], reason, labels)) {
      // CheckShape labels the children but not the object it was given, so the root's label is
      // added here.
      labels.push_back(Label((*objects)[i], i));
      return fail(detail::ShapeError("", labels, reason));
    }
  }
  auto scene = std::make_shared<SceneFile>();
  scene->_file = std::string(file);
  // Moved, not copied, so `objects` must not be used after this. During a build the queue points
  // into `_objects`.
  scene->_objects = std::move(*objects);
  return scene;
}

std::shared_ptr<SceneFile> SceneFile::LoadAsset(const AssetFile& file, std::string* error) {
  // The second argument is the name used in messages: the asset's file name, or its path with
  // ".json" when that is empty.
  return Parse(file.bytes, file.file.empty() ? file.path + ".json" : file.file, error);
}

std::vector<Entity*> SceneFile::Build() const {
  Runtime& runtime = Runtime::Get();
  detail::ObjectBuilder builder;
  // Holds back creation and enable of the new components until the matching EndBatch, so that they
  // run after ReadFields. Inside an outer batch they wait until that one closes.
  runtime.BeginBatch();
  std::vector<Entity*> roots;
  try {
    roots = builder.BuildScene(_objects, _file);
    builder.ReadFields();
  } catch (...) {
    // Abandon comes before EndBatch, so the half-built objects already count as destroyed when the
    // batch closes. EndBatch must still run, or the batch would stay open and components made
    // later would go on waiting.
    builder.Abandon();
    runtime.EndBatch();
    throw;
  }
  runtime.EndBatch();
  return roots;
}

namespace {

// Scenes load from assets/Scenes/<Name>.json. The file is read and checked before the old
// scene goes, so that a scene that cannot load leaves the current one standing.
const bool kSceneReaderSet = [] {
  Runtime::SetSceneBuilder(
      [](std::string_view name, std::string* error) -> std::function<void()> {
        // For a scene called "Menu" the asset is "Scenes/Menu", and a failure reads
        // "Scenes/Menu.json: " plus the reason.
        const std::string path = "Scenes/" + std::string(name);
        std::string reason;
        auto scene = Assets::Load<SceneFile>(path, &reason);
        if (!scene) {
          if (error) *error = path + ".json: " + reason;
          return nullptr;
        }
        // The captured pointer keeps the scene's JSON alive until the step has run. The roots that
        // Build returns can be dropped, because the runtime owns the entities.
        return [scene] { scene->Build(); };
      });
  return true;
}();

}  // namespace

}  // namespace engine
