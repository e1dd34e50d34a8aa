/*
 * Turns math values, references and bound method calls into JSON and back, and makes the bound
 * calls. Value readers return false on a wrong shape and leave the target as it was, while
 * problems inside a reference or a call entry are reported through the context. References need
 * that context to be an ObjectContext, which finds the entity and then picks one of its
 * components. CallList checks a method and its argument through Bind when a call is added, keeps
 * the method's name, and looks it up again on each Invoke.
 */
#include "engine/scene/codecs.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/platform/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime_impl.h"

namespace engine {

namespace {

Json Number(float v) { return detail::ShortestFloat(v); }

// Reads `count` numbers of an array into `out`; all or nothing.
bool ReadFloats(const Json& in, std::size_t minCount, std::size_t maxCount, float* out,
                std::size_t& read) {
  if (!in.is_array() || in.size() < minCount || in.size() > maxCount) return false;
  // Numbers gather here first, so a bad one halfway leaves `out` untouched. The size of 4 is the
  // largest `maxCount` a caller may pass.
  float values[4];
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (!in[i].is_number() || !detail::NarrowToFloat(in[i].get<double>(), values[i]))
      return false;
  }
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = values[i];
  read = in.size();
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string RefText(const Json& ref) {
  // Accepts the whole reference object or a bare id. A string id is shown without quotes, other
  // values as their JSON text.
  const Json& id = ref.contains("ref") ? ref["ref"] : ref;
  return id.is_string() ? id.get<std::string>() : id.dump();
}

}  // namespace

// ---- values ----

void Codec<Vec2>::Write(const Vec2& v, Json& out, SerialContext&) {
  out = Json::array({Number(v.x), Number(v.y)});
}

bool Codec<Vec2>::Read(Vec2& v, const Json& in, SerialContext&) {
  float f[2];
  std::size_t n = 0;
  if (!ReadFloats(in, 2, 2, f, n)) return false;
  v = {f[0], f[1]};
  return true;
}

void Codec<Vec3>::Write(const Vec3& v, Json& out, SerialContext&) {
  out = Json::array({Number(v.x), Number(v.y), Number(v.z)});
}

bool Codec<Vec3>::Read(Vec3& v, const Json& in, SerialContext&) {
  // Starts from the current value, so reading [5, 6] over (1, 2, 3) gives (5, 6, 3).
  float f[3] = {v.x, v.y, v.z};
  std::size_t n = 0;
  if (!ReadFloats(in, 2, 3, f, n)) return false;
  v = {f[0], f[1], f[2]};
  return true;
}

void Codec<Quat>::Write(const Quat& v, Json& out, SerialContext&) {
  Vec3 e = v.ToEuler();
  // A turn about z alone is written as one number, so (0, 0, 90) becomes 90; Read takes both
  // forms.
  if (e.x == 0 && e.y == 0) {
    out = Number(e.z);
  } else {
    out = Json::array({Number(e.x), Number(e.y), Number(e.z)});
  }
}

bool Codec<Quat>::Read(Quat& v, const Json& in, SerialContext&) {
  if (in.is_number()) {
    float z = 0;
    if (!detail::NarrowToFloat(in.get<double>(), z)) return false;
    v = Quat::FromEuler({0, 0, z});
    return true;
  }
  float f[3] = {0, 0, 0};
  std::size_t n = 0;
  if (!ReadFloats(in, 3, 3, f, n)) return false;
  v = Quat::FromEuler({f[0], f[1], f[2]});
  return true;
}

void Codec<Color>::Write(const Color& v, Json& out, SerialContext&) {
  out = Json::array({Number(v.r), Number(v.g), Number(v.b), Number(v.a)});
}

bool Codec<Color>::Read(Color& v, const Json& in, SerialContext&) {
  if (in.is_string()) {
    const auto& s = in.get_ref<const std::string&>();
    // Length 7 is '#' and three pairs of digits, 9 has a fourth pair for alpha.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    // Each pair of hex digits is one channel: "#FF8000" gives 255 / 255 = 1, 128 / 255 = about
    // 0.502 and 0. With no fourth pair, alpha keeps its 1.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      int hi = HexDigit(s[1 + i * 2]);
      int lo = HexDigit(s[2 + i * 2]);
      if (hi < 0 || lo < 0) return false;
      channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    v = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  float f[4] = {0, 0, 0, 1};
  std::size_t n = 0;
  if (!ReadFloats(in, 3, 4, f, n)) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

// ---- references ----

namespace detail {

std::string ComponentTypeName(const std::type_info& type) {
  if (const ComponentType* t = ComponentRegistry::Find(type)) return t->name;
  int status = 0;
  // __cxa_demangle returns memory from malloc, so the pointer must be released with free and not
  // delete.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace detail

Component* ObjectContext::FindComponent(const Json& ref,
                                        const std::function<bool(const Component&)>& accepts,
                                        std::string_view wanted) {
  Entity* entity = FindEntity(ref);
  // FindEntity has already reported the reason, so nothing is added here.
  if (!entity) return nullptr;
  const ComponentType* type = nullptr;
  if (auto it = ref.find("component"); it != ref.end() && !it->is_null()) {
    if (!it->is_string()) {
      Problem("\"component\" must be a type name", true);
      return nullptr;
    }
    type = ComponentRegistry::Find(it->get<std::string>());
    if (!type) {
      Problem("unknown component type '" + it->get<std::string>() + "'", true);
      return nullptr;
    }
  }
  for (const auto& c : entity->AllComponents()) {
    if (!c->IsAlive()) continue;
    // The registered type must be the very one named: a base type's name does not find a component
    // registered under a derived type.
    if (type && ComponentRegistry::Of(*c) != type) continue;
    if (accepts(*c)) return c.get();
  }
  // With both names the report says what was asked and what was needed, as in "has no Door that is
  // a Clickable".
  std::string what = type ? type->name : std::string(wanted);
  if (type && !wanted.empty() && type->name != wanted) what += " that is a " + std::string(wanted);
  Problem("object '" + RefText(ref) + "' has no " + what, true);
  return nullptr;
}

Json ObjectContext::WriteReference(const Entity&, const Component*) { return nullptr; }

// ---- bound calls ----

namespace {

// The argument as the method takes it, or false.
bool FitArgument(MethodArgKind kind, MethodArg& arg) {
  if (std::holds_alternative<std::monostate>(arg)) return true;  // the method gets its default
  switch (kind) {
    case MethodArgKind::None:
      return false;
    case MethodArgKind::Int:
      if (auto* f = std::get_if<float>(&arg)) {
        // 2147483520 is the largest float below 2^31; the next one up would overflow an int. So
        // 2.0 becomes 2, while 2.5, infinity and NaN are refused, NaN because it differs from
        // itself.
        if (*f != std::trunc(*f) || std::fabs(*f) > 2147483520.0f) return false;
        arg = static_cast<int>(*f);
      }
      return std::holds_alternative<int>(arg);
    case MethodArgKind::Float:
      // A whole number in a file arrives as an int, so 3 must be accepted for a float parameter.
      // Ints beyond 2^24 may be rounded.
      if (auto* i = std::get_if<int>(&arg)) arg = static_cast<float>(*i);
      return std::holds_alternative<float>(arg);
    case MethodArgKind::Bool:
      return std::holds_alternative<bool>(arg);
    case MethodArgKind::String:
      return std::holds_alternative<std::string>(arg);
  }
  return false;
}

const char* KindName(MethodArgKind kind) {
  switch (kind) {
    case MethodArgKind::None: return "no argument";
    case MethodArgKind::Int: return "an int";
    case MethodArgKind::Float: return "a float";
    case MethodArgKind::Bool: return "a bool";
    case MethodArgKind::String: return "a string";
  }
  return "?";
}

}  // namespace

const MethodInfo* CallList::Bind(const Component& target, std::string_view method,
                                 MethodArg& arg, std::string* reason) {
  const ComponentType* type = ComponentRegistry::Of(target);
  const MethodInfo* info = type ? type->FindMethod(method) : nullptr;
  if (!info) {
    if (reason)
      *reason = "no bindable method '" + std::string(method) + "' on " + target.TypeName();
    return nullptr;
  }
  // Fitting changes `arg` in place. The caller must store this converted value, since Invoke
  // passes the stored one on without fitting it again.
  if (!FitArgument(info->argKind, arg)) {
    if (reason)
      *reason = target.TypeName() + "." + std::string(method) + " takes " +
                KindName(info->argKind);
    return nullptr;
  }
  return info;
}

bool CallList::Add(Component& target, std::string_view method, MethodArg arg) {
  std::string reason;
  if (!Bind(target, method, arg, &reason)) {
    Log::Error("[CallList] " + reason, target.DisplayName());
    return false;
  }
  // The target is kept as a handle, not a pointer, so that Invoke and the writer can notice that
  // it is gone and skip the call.
  _calls.push_back({Handle<Component>(&target), std::string(method), std::move(arg)});
  return true;
}

void CallList::Invoke() const {
  // A call may change this list (a handler that rebinds its button): walk a copy.
  std::vector<Call> calls = _calls;
  for (const Call& call : calls) {
    Component* target = call.target.Get();
    if (!target) continue;
    const ComponentType* type = ComponentRegistry::Of(*target);
    const MethodInfo* info = type ? type->FindMethod(call.method) : nullptr;
    if (!info) continue;  // checked when bound; the type cannot lose a method since
    Runtime::Get().impl().Guard(target, call.method,
                                [&] { type->Invoke(*info, *target, call.arg); });
  }
}

void Codec<CallList>::Write(const CallList& v, Json& out, SerialContext& ctx) {
  out = Json::array();
  auto* objects = dynamic_cast<ObjectContext*>(&ctx);
  for (const auto& call : v.Calls()) {
    Component* target = call.target.Get();
    if (!target) continue;
    Json entry = objects ? objects->WriteReference(target->GetEntity(), target) : Json();
    // Where the context gives no reference object, the entry still records the component and
    // method, with a null "ref".
    if (!entry.is_object()) entry = Json{{"ref", nullptr}};
    entry["component"] = target->TypeName();
    entry["method"] = call.method;
    // An empty argument writes no "arg" key, which reads back as empty and leaves the method its
    // default.
    std::visit(
        [&](const auto& a) {
          using A = std::decay_t<decltype(a)>;
          if constexpr (std::is_same_v<A, float>) {
            entry["arg"] = detail::ShortestFloat(a);
          } else if constexpr (!std::is_same_v<A, std::monostate>) {
            entry["arg"] = a;
          }
        },
        call.arg);
    out.push_back(std::move(entry));
  }
}

bool Codec<CallList>::Read(CallList& v, const Json& in, SerialContext& ctx) {
  if (in.is_null()) {
    v.Clear();
    return true;
  }
  if (!in.is_array()) return false;
  auto* objects = dynamic_cast<ObjectContext*>(&ctx);
  // Entries collect in a separate list that replaces `v` only at the end. A bad entry is reported
  // and dropped while the others are kept, and the read as a whole still succeeds.
  CallList result;
  for (std::size_t i = 0; i < in.size(); ++i) {
    // Each way out of an iteration has to Pop this index, or the context's path would be wrong for
    // the entries after it.
    ctx.PushIndex(i);
    const Json& entry = in[i];
    auto method = entry.is_object() ? entry.find("method") : entry.end();
    if (!entry.is_object() || !entry.contains("ref") || method == entry.end() ||
        !method->is_string()) {
      ctx.Problem("expected { \"ref\": id, \"component\": Type, \"method\": Name }", true);
      ctx.Pop();
      continue;
    }
    if (!objects) {
      ctx.Problem("references are read only in scene and template files", true);
      ctx.Pop();
      continue;
    }
    const std::string name = method->get<std::string>();
    MethodArg arg;
    bool argOk = true;
    // A null "arg" counts as absent, so the method gets its default.
    if (auto a = entry.find("arg"); a != entry.end() && !a->is_null()) {
      if (a->is_boolean()) {
        arg = a->get<bool>();
      } else if (a->is_string()) {
        arg = a->get<std::string>();
      } else if (a->is_number_integer() || a->is_number_unsigned()) {
        std::int64_t s = 0;
        std::uint64_t u = 0;
        bool isUnsigned = false;
        // The limits are those of int, so 3000000000 is refused here instead of being cut down by
        // the casts below.
        argOk = detail::ReadInteger(std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max(), *a, s, u, isUnsigned);
        arg = isUnsigned ? static_cast<int>(u) : static_cast<int>(s);
      } else if (a->is_number_float()) {
        float f = 0;
        argOk = detail::NarrowToFloat(a->get<double>(), f);
        arg = f;
      } else {
        argOk = false;
      }
    }
    if (!argOk) {
      ctx.Problem("\"arg\" must be an int, float, bool or string", true);
      ctx.Pop();
      continue;
    }
    // Without a type the call goes to the first component that has the method.
    const bool typed = entry.contains("component") && !entry["component"].is_null();
    Component* target = objects->FindComponent(
        entry,
        [&](const Component& c) {
          // With a type given, its first component is taken whether or not it has the method, so
          // that Bind can report the missing method by name. Without one, the method itself is the
          // test; the argument plays no part in the choice.
          if (typed) return true;
          const ComponentType* t = ComponentRegistry::Of(c);
          return t && t->FindMethod(name);
        },
        "component with a method '" + name + "'");
    if (target) {
      std::string reason;
      // Binding before Add sends the reason to the context, with its place in the file, instead of
      // to the log. Add binds a second time, which is harmless: an argument of 2.0 for an int
      // method is already the int 2 by then.
      if (CallList::Bind(*target, name, arg, &reason)) {
        result.Add(*target, name, std::move(arg));
      } else {
        ctx.Problem(reason, true);
      }
    }
    ctx.Pop();
  }
  v = std::move(result);
  return true;
}

}  // namespace engine
