#include "engine/scene/registry.h"

#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/platform/log.h"

namespace engine {
namespace {

// Names looked up as views, without making a string of each.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    return std::hash<std::string_view>{}(name);
  }
};

struct Tables {
  // Every type registers before main(): room for the game's lot at once rather than the
  // tables growing, and rehashing, a step at a time.
  Tables() {
    lookUp.reserve(256);
    byType.reserve(256);
  }
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;  // All's order
  // The same by hash: a scene file looks up every component's type by name. The keys view
  // the names the types own, which live as long as the tables.
  std::unordered_map<std::string_view, const ComponentType*, NameHash> lookUp;
  std::unordered_map<std::type_index, const ComponentType*> byType;
};

// Never destroyed: the types are registered for the whole run, and freeing them at its end is
// work for nothing.
Tables& Data() {
  static Tables& tables = *new Tables;
  return tables;
}

}  // namespace

const MethodInfo* ComponentType::FindMethod(std::string_view method) const {
  if (!methods) return nullptr;
  for (const MethodInfo& m : methods())
    if (m.name == method) return &m;
  return nullptr;
}

void ComponentType::Invoke(const MethodInfo& method, Component& component,
                           const MethodArg& arg) const {
  method.invoke(object(&component), arg);
}

bool ComponentRegistry::Register(ComponentType type) {
  auto& d = Data();
  auto at = d.byName.lower_bound(type.name);
  if (at != d.byName.end() && at->first == type.name) {
    Log::Error("[ComponentRegistry] Component type registered twice: " + type.name);
    return false;
  }
  std::string name = type.name;
  auto owned = std::make_unique<ComponentType>(std::move(type));
  const ComponentType* t = owned.get();
  d.byType[t->type] = t;
  d.lookUp.emplace(std::string_view(t->name), t);
  d.byName.emplace_hint(at, std::move(name), std::move(owned));
  return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto& d = Data();
  auto it = d.lookUp.find(name);
  return it == d.lookUp.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) {
  auto& d = Data();
  auto it = d.byType.find(std::type_index(type));
  return it == d.byType.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Of(const Component& component) {
  return Find(typeid(component));
}

std::vector<const ComponentType*> ComponentRegistry::All() {
  std::vector<const ComponentType*> out;
  for (auto& [name, t] : Data().byName) out.push_back(t.get());
  return out;
}

}  // namespace engine
