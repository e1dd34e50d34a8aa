#pragma once
// How the scene's value types are written in scene, template and asset files:
//   Vec2   [x, y]
//   Vec3   [x, y, z]; [x, y] leaves z as it was (0 for a position, 1 for a scale)
//   Quat   Euler degrees [x, y, z], or one number: the angle about z
//   Color  [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA"
//   Handle<Entity>          { "ref": id }                       null or absent: empty
//   Handle<T> (component)   { "ref": id, "component": "Type" }  without "component": the first
//                                                               component of the object that is a T
//   std::shared_ptr<const T>  the asset's path (engine/assets/asset_field.h)
//   CallList               [{ "ref": id, "component": "Type", "method": "Name", "arg": value }]
// References name objects by id inside the same file; they are resolved by the scene-file
// reader (and remapped by copies), so they are read only there.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/asset_field.h"
#include "engine/math/math.h"
#include "engine/scene/entity.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"

namespace engine {

class Component;
struct ComponentType;

template <>
struct Codec<Vec2> {
  static std::string TypeName() { return "[x, y]"; }
  static void Write(const Vec2& v, Json& out, SerialContext&);
  static bool Read(Vec2& v, const Json& in, SerialContext&);
};

template <>
struct Codec<Vec3> {
  static std::string TypeName() { return "[x, y, z]"; }
  static void Write(const Vec3& v, Json& out, SerialContext&);
  static bool Read(Vec3& v, const Json& in, SerialContext&);
};

template <>
struct Codec<Quat> {
  static std::string TypeName() { return "angle or [x, y, z] degrees"; }
  static void Write(const Quat& v, Json& out, SerialContext&);
  static bool Read(Quat& v, const Json& in, SerialContext&);
};

template <>
struct Codec<Color> {
  static std::string TypeName() { return "colour"; }
  static void Write(const Color& v, Json& out, SerialContext&);
  static bool Read(Color& v, const Json& in, SerialContext&);
};

// The reading (and writing) of references between objects. Scene and template files name
// objects by id; copies of live objects pass their targets and remap those inside the copy.
class ObjectContext : public SerialContext {
 public:
  // The entity a reference names; nullptr after reporting why.
  virtual Entity* FindEntity(const Json& ref) = 0;
  // The component a reference names: of its "component" type when given, else the first on
  // the entity that `accepts` takes. nullptr after reporting why; `wanted` names what was
  // looked for in that report.
  virtual Component* FindComponent(const Json& ref,
                                   const std::function<bool(const Component&)>& accepts,
                                   std::string_view wanted);
  // The written form of a reference; files have no ids to give live objects, so null.
  virtual Json WriteReference(const Entity& entity, const Component* component);
};

namespace detail {
// The registered name of a component type, else its C++ name (for messages).
std::string ComponentTypeName(const std::type_info& type);
}  // namespace detail

template <class T>
struct Codec<Handle<T>> {
  static std::string TypeName() { return "reference"; }
  static void Write(const Handle<T>& h, Json& out, SerialContext& ctx) {
    out = nullptr;
    auto* objects = dynamic_cast<ObjectContext*>(&ctx);
    if (!objects || !h) return;
    if constexpr (std::is_same_v<T, Entity>) {
      out = objects->WriteReference(*h.Get(), nullptr);
    } else {
      const Component* c = nullptr;
      if constexpr (std::is_base_of_v<Component, T>)
        c = h.Get();
      else  // an interface: the object behind it is a component
        c = dynamic_cast<const Component*>(h.Get());
      if (c) out = objects->WriteReference(c->GetEntity(), c);
    }
  }
  static bool Read(Handle<T>& h, const Json& in, SerialContext& ctx) {
    if (in.is_null()) {
      h = {};
      return true;
    }
    if (!in.is_object() || !in.contains("ref")) return false;
    auto* objects = dynamic_cast<ObjectContext*>(&ctx);
    if (!objects) {
      ctx.Problem("references are read only in scene and template files", true);
      return true;
    }
    if constexpr (std::is_same_v<T, Entity>) {
      if (Entity* e = objects->FindEntity(in)) h = e;
    } else {
      static_assert(std::is_polymorphic_v<T>, "a handle field names an entity or a component");
      Component* c = objects->FindComponent(
          in,
          [](const Component& c) {
            if constexpr (std::is_same_v<T, Component>) return true;
            else return dynamic_cast<const T*>(&c) != nullptr;
          },
          detail::ComponentTypeName(typeid(T)));
      if constexpr (std::is_same_v<T, Component>) {
        if (c) h = c;
      } else {
        if (c) h = dynamic_cast<T*>(c);
      }
    }
    return true;
  }
};

// Method calls bound in a file, made later in the order given: a button's clicks, say.
//   "onClick": [{ "ref": "quiz", "component": "QuizController", "method": "OnAnswerClicked" }]
// Each call is checked against its component type's bindable methods (DescribeMethods) when it
// is read or added. A call whose target has been destroyed is skipped.
class CallList {
 public:
  struct Call {
    Handle<Component> target;
    std::string method;
    MethodArg arg;
  };

  // False (and an error line) when the target's type has no such bindable method or it takes
  // another kind of argument.
  bool Add(Component& target, std::string_view method, MethodArg arg = {});
  // Calls each in order; an exception from one is logged with its component and the rest run.
  void Invoke() const;
  const std::vector<Call>& Calls() const { return _calls; }
  bool Empty() const { return _calls.empty(); }
  void Clear() { _calls.clear(); }

  // Finds the method and fits the argument to it; on failure returns a reason instead.
  static const MethodInfo* Bind(const Component& target, std::string_view method,
                                MethodArg& arg, std::string* reason);

 private:
  std::vector<Call> _calls;
};

template <>
struct Codec<CallList> {
  static std::string TypeName() { return "list of calls"; }
  static void Write(const CallList& v, Json& out, SerialContext& ctx);
  static bool Read(CallList& v, const Json& in, SerialContext& ctx);
};

}  // namespace engine
