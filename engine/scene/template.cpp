/*
 * Parses JSON text into templates, builds templates into the scene, and copies live trees. Both
 * ways of making objects run in two passes inside a runtime batch: first the objects, then their
 * field values. For a live copy, CopyTree makes the entities and components and records which
 * original became which copy; Clone then sends each field through JSON, with CopyContext carrying
 * references and assets as indexes into its own tables. A build or copy that throws a standard
 * exception is undone before its batch ends, and the caller gets nullptr.
 */
#include "engine/scene/template.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/platform/log.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_file_builder.h"
#include "engine/serial/json_record.h"

namespace engine {

// ---- the stored tree ----

std::shared_ptr<Template> Template::Parse(std::string_view text, std::string_view path,
                                          std::string* error) {
  // The reason is collected locally because the caller may pass a null error pointer.
  std::string reason;
  auto json = ParseJson(text, &reason, {.allowComments = true});
  if (!json) {
    if (error) *error = reason;
    return nullptr;
  }
  // The shape is checked here so that a malformed tree is refused before a Template exists.
  if (!detail::CheckObjectShape(*json, "", &reason)) {
    if (error) *error = reason;
    return nullptr;
  }
  auto t = std::make_shared<Template>();
  t->_path = std::string(path);
  t->_file = t->_path + ".json";
  t->_root = std::move(*json);
  return t;
}

std::shared_ptr<Template> Template::LoadAsset(const AssetFile& file, std::string* error) {
  auto t = Parse(file.bytes, file.path, error);
  // Parse derives the file name from the path; a real file name from the asset system replaces it,
  // so that error lines name the actual file.
  if (t && !file.file.empty()) t->_file = file.file;
  return t;
}

Entity* Instantiate(const Template& source, Entity* parent) {
  // A null parent is allowed and differs from a destroyed one, which is refused before the batch
  // opens.
  if (parent && !parent->IsAlive()) {
    Log::Error("[SceneFile] " + source.File() + ": not made under a destroyed object");
    return nullptr;
  }
  Runtime& runtime = Runtime::Get();
  detail::ObjectBuilder builder;
  runtime.BeginBatch();
  Entity* copy = nullptr;
  try {
    copy = builder.BuildTemplate(source, parent);
    builder.ReadFields();
  } catch (const std::exception& ex) {
    // The half-made objects are given up while the batch is still open, and EndBatch must follow
    // on this path too, to match BeginBatch.
    builder.Abandon();
    runtime.EndBatch();
    Log::Error("[SceneFile] " + source.File() + ": cannot be built: " + ex.what());
    return nullptr;
  }
  runtime.EndBatch();
  return copy;
}

Entity* Instantiate(const std::shared_ptr<const Template>& source, Entity* parent) {
  if (!source) {
    Log::Error("[SceneFile] Instantiate without a template");
    return nullptr;
  }
  return Instantiate(*source, parent);
}

// ---- copies of live trees ----

namespace {

// Passes the targets of references (and assets) by position in its own tables; reading maps
// a target inside the copied subtree to its copy.
class CopyContext : public ObjectContext, public AssetCarrier {
 public:
  // The two maps lead from an original to its copy and are filled by CopyTree. The set holds the
  // entities made by this copy, so the walk can recognise its own output.
  std::unordered_map<const Entity*, Entity*> entities;
  std::unordered_map<const Component*, Component*> components;
  std::unordered_set<const Entity*> copies;

  // The JSON holds only a position: the first reference written becomes {"ref": 0}, the next
  // {"ref": 1}. Such a value means something only to the context that wrote it.
  Json WriteReference(const Entity& entity, const Component* component) override {
    _targets.push_back({&entity, component});
    return Json{{"ref", _targets.size() - 1}};
  }
  Entity* FindEntity(const Json& ref) override {
    const Target* t = TargetOf(ref);
    if (!t) return nullptr;
    auto it = entities.find(t->entity);
    // A target inside the copied subtree yields its copy; one outside has no entry and is returned
    // as it is.
    return it != entities.end() ? it->second : const_cast<Entity*>(t->entity);
  }
  Component* FindComponent(const Json& ref,
                           const std::function<bool(const Component&)>& accepts,
                           std::string_view wanted) override {
    const Target* t = TargetOf(ref);
    if (!t || !t->component) return nullptr;
    Component* result = const_cast<Component*>(t->component);
    // Three cases: a copied component yields its copy, a component left out of a copied entity is
    // reported and yields none, and one outside the subtree stays the target.
    if (auto it = components.find(t->component); it != components.end()) {
      result = it->second;
    } else if (entities.count(t->entity)) {
      Problem(t->component->DisplayName() + " was not copied, so the copy refers to none", true);
      return nullptr;
    }
    // Checked on the component finally chosen, so a field never receives one that its accepts test
    // rejects.
    if (!accepts(*result)) {
      Problem(result->DisplayName() + " is not a " + std::string(wanted), true);
      return nullptr;
    }
    return result;
  }
  // The table shares ownership, so the asset stays alive between writing and reading, and the copy
  // ends up with the same asset and not a duplicate.
  Json CarryAsset(std::shared_ptr<const void> asset) override {
    _assets.push_back(std::move(asset));
    return Json{{"carried", _assets.size() - 1}};
  }
  std::shared_ptr<const void> CarriedAsset(const Json& token) override {
    auto it = token.find("carried");
    // A missing or non-index token gives null, as does an index past the table.
    if (it == token.end() || !it->is_number_unsigned()) return nullptr;
    auto index = it->get<std::size_t>();
    return index < _assets.size() ? _assets[index] : nullptr;
  }

 private:
  struct Target {
    const Entity* entity;
    const Component* component;
  };
  const Target* TargetOf(const Json& ref) {
    auto it = ref.find("ref");
    if (it == ref.end() || !it->is_number_unsigned()) return nullptr;
    auto index = it->get<std::size_t>();
    return index < _targets.size() ? &_targets[index] : nullptr;
  }
  std::vector<Target> _targets;
  std::vector<std::shared_ptr<const void>> _assets;
};

// One entry for each component made by CopyTree. Clone uses the type's field list to move values
// from original to copy.
struct CopiedComponent {
  Component* original;
  Component* copy;
  const ComponentType* type;
};

// Copies the entity's own settings and adds bare components, then descends into the children.
// Field values wait for Clone, since a reference may point to an object that has not been made
// yet.
Entity* CopyTree(const Entity& original, Entity* parent, CopyContext& ctx,
                 std::vector<CopiedComponent>& copied) {
  Entity* e = Runtime::Get().CreateEntity(original.Name(), parent);
  ctx.entities[&original] = e;
  // Recorded before the children are visited, because the copy itself may be among them when the
  // parent lies inside the original's subtree.
  ctx.copies.insert(e);
  e->SetTag(original.Tag());
  e->SetLayer(original.Layer());
  e->SetActive(original.ActiveSelf());
  const Transform& from = original.GetTransform();
  Transform& to = e->GetTransform();
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalRotation(from.LocalRotation());
  to.SetLocalScale(from.LocalScale());
  for (const auto& c : original.AllComponents()) {
    if (!c->IsAlive()) continue;
    const ComponentType* type = ComponentRegistry::Of(*c);
    if (!type) {
      Log::Error("[SceneFile] Copy of " + original.Name() + ": " + c->DisplayName() +
                 " is of an unregistered type and is left out");
      continue;
    }
    Component* nc = type->add(*e);
    // Only the component's own enabled flag is carried over here; its described fields follow in
    // Clone.
    if (!c->Enabled()) nc->SetEnabled(false);
    ctx.components[c.get()] = nc;
    copied.push_back({c.get(), nc, type});
  }
  // A copy made under the original's own subtree is not copied again.
  for (Entity* child : original.Children())
    if (!ctx.copies.count(child)) CopyTree(*child, e, ctx, copied);
  return e;
}

}  // namespace

Entity* Clone(const Entity& original, Entity* parent) {
  if (!original.IsAlive()) return nullptr;
  if (parent && !parent->IsAlive()) {
    Log::Error("[SceneFile] Copy of " + original.Name() + ": not made under a destroyed object");
    return nullptr;
  }
  Runtime& runtime = Runtime::Get();
  runtime.BeginBatch();
  CopyContext ctx;
  std::vector<CopiedComponent> copied;
  Entity* copy = nullptr;
  try {
    copy = CopyTree(original, parent, ctx, copied);
    // Starts after the whole tree exists, so the maps are complete. If a component on the root
    // refers to its last child, the write stores {"ref": 0} and the read finds that child's copy.
    for (const auto& c : copied) {
      const void* from = c.type->object(c.original);
      void* to = c.type->object(c.copy);
      for (const FieldInfo& field : c.type->fields()) {
        Json value;
        // The path gives any problem found during the write or read its component and field name.
        ctx.Push(c.copy->DisplayName() + "." + field.name);
        field.write(from, value, ctx);
        if (!field.read(to, value, ctx)) ctx.Problem("expected " + field.typeName);
        ctx.Pop();
      }
    }
  } catch (const std::exception& ex) {
    // The root copy is looked up in the map because copy is still null when CopyTree throws. No
    // entry means that the root was never recorded and there is nothing to destroy.
    if (auto it = ctx.entities.find(&original); it != ctx.entities.end())
      runtime.Destroy(it->second);
    runtime.EndBatch();
    Log::Error("[SceneFile] Copy of " + original.Name() + " failed: " + ex.what());
    return nullptr;
  }
  // Problems with single fields are logged but do not fail the copy; only an exception does.
  for (const auto& problem : ctx.Problems())
    Log::Error("[SceneFile] Copy of " + original.Name() + ": " + problem);
  runtime.EndBatch();
  return copy;
}

}  // namespace engine
