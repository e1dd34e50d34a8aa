#pragma once
// Codecs of the value types that UI fields use: the scene's (vectors, colours, handles, call
// lists), and the UI's enumerations, which files may write by name ("MiddleCenter") or number.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/codecs.h"
#include "engine/serial/fields.h"

namespace engine {

template <class E>
struct EnumNames;  // static const std::vector<std::pair<E, const char*>>& All();

template <class E>
struct NamedEnumCodec {
  static std::string TypeName() { return "name or integer"; }
  static void Write(const E& v, Json& out, SerialContext&) {
    for (auto& [value, name] : EnumNames<E>::All())
      if (value == v) {
        out = name;
        return;
      }
    out = static_cast<int>(v);
  }
  static bool Read(E& v, const Json& in, SerialContext& ctx) {
    if (in.is_number_integer()) {
      int n = in.get<int>();
      for (auto& [value, name] : EnumNames<E>::All())
        if (static_cast<int>(value) == n) {
          v = value;
          return true;
        }
      ctx.Problem("no such value: " + std::to_string(n));
      return true;
    }
    if (!in.is_string()) return false;
    const auto& s = in.get_ref<const std::string&>();
    for (auto& [value, name] : EnumNames<E>::All())
      if (s == name) {
        v = value;
        return true;
      }
    ctx.Problem("no such value: '" + s + "'");
    return true;
  }
};

}  // namespace engine

// In a header next to the enumeration:  NMT_NAMED_ENUM(Alignment, {{Alignment::UpperLeft, "UpperLeft"}, ...});
#define NMT_NAMED_ENUM(E, ...)                                                   \
  template <>                                                                    \
  struct EnumNames<E> {                                                          \
    static const std::vector<std::pair<E, const char*>>& All() {                 \
      static const std::vector<std::pair<E, const char*>> names = __VA_ARGS__;   \
      return names;                                                              \
    }                                                                            \
  };                                                                             \
  template <>                                                                    \
  struct Codec<E> : NamedEnumCodec<E> {}
