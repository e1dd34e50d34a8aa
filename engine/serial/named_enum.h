#pragma once
// Enumerations that files may write by name ("MiddleCenter") or by number. Written by name;
// an unknown name or number keeps the field's value and is reported.
//
// Next to the enumeration, inside namespace engine (so a type of another namespace is named in
// full there):
//   namespace engine {
//   NMT_NAMED_ENUM(game::Mood, {{game::Mood::Calm, "Calm"}, {game::Mood::Angry, "Angry"}});
//   }
#include <string>
#include <utility>
#include <vector>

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
    if (in.is_number()) {
      // Read as an int field is ("3.0" included), so a number out of range is not wrapped
      // onto another value.
      int n = 0;
      if (!Codec<int>::Read(n, in, ctx)) return false;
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
