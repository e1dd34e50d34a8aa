#pragma once
// Component types by name, for scene files, templates and calls by name.
//   NMT_REGISTER_COMPONENT(SaveService);           // in SaveService's .cpp
//   NMT_REGISTER_COMPONENT_AS(NmtTest::UI::Foo, "Foo");
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/serial/fields.h"
#include "engine/serial/methods.h"

namespace engine {

class Component;
class Entity;

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<Component*(Entity&)> add;
  const std::vector<FieldInfo>& (*fields)() = nullptr;
  const std::vector<MethodInfo>& (*methods)() = nullptr;
  // The pointer that fields and methods expect: the component as its own type (a Component
  // base need not sit at the start of the object). Always pass fields/methods this.
  void* (*object)(Component*) = nullptr;
  const MethodInfo* FindMethod(std::string_view method) const;
  // Calls a bindable method of `component` (which must be of this type).
  void Invoke(const MethodInfo& method, Component& component, const MethodArg& arg = {}) const;
};

class ComponentRegistry {
 public:
  static bool Register(ComponentType type);
  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(const std::type_info& type);
  static const ComponentType* Of(const Component& component);
  static std::vector<const ComponentType*> All();

  template <class T>
  static bool Add(std::string_view name);
};

}  // namespace engine

#include "engine/scene/entity.h"

namespace engine {
template <class T>
bool ComponentRegistry::Add(std::string_view name) {
  ComponentType t;
  t.name = std::string(name);
  t.type = typeid(T);
  t.add = [](Entity& e) -> Component* { return e.AddComponent<T>(); };
  t.fields = &FieldsOf<T>;
  t.methods = &MethodsOf<T>;
  t.object = [](Component* c) -> void* { return static_cast<T*>(c); };
  return Register(std::move(t));
}
}  // namespace engine

#define NMT_CONCAT_INNER(a, b) a##b
#define NMT_CONCAT(a, b) NMT_CONCAT_INNER(a, b)
#define NMT_REGISTER_COMPONENT_AS(Type, Name)                                             \
  [[maybe_unused]] static const bool NMT_CONCAT(nmtComponentRegistered_, __LINE__) = \
      ::engine::ComponentRegistry::Add<Type>(Name)
#define NMT_REGISTER_COMPONENT(Type) NMT_REGISTER_COMPONENT_AS(Type, #Type)
