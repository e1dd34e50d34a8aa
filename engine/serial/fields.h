#pragma once
// One description of a type's fields serves JSON records, scene and template files and data
// assets. A type lists its fields once, in declaration order:
//
//   struct LevelState {
//     std::string sceneName;
//     int crystalId = -1;
//     static void DescribeFields(engine::FieldList<LevelState>& f) {
//       f.Field("sceneName", &LevelState::sceneName).Field("crystalId", &LevelState::crystalId);
//     }
//   };
//
// A value type is written and read by its Codec; modules add codecs for their own value types
// (vectors, colours, handles, assets) by specialising engine::Codec.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/serial/json_writer.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Carries the problems found while reading, with the path of the value ("levels[2].crystalId"),
// and lets scene files resolve references (they derive from it).
class SerialContext {
 public:
  virtual ~SerialContext() = default;
  // A value that was not read ("path: message"). `severe` marks what is an error wherever it
  // occurs (a missing asset) rather than a bad value that keeps its default.
  void Problem(std::string_view message, bool severe = false);
  void Push(std::string_view segment);
  void PushIndex(std::size_t index);
  void Pop();
  std::string Path() const;
  const std::vector<std::string>& Problems() const { return _problems; }
  bool IsSevere(std::size_t problem) const { return _severe.at(problem); }

 private:
  std::vector<std::string> _path;
  std::vector<std::string> _problems;
  std::vector<bool> _severe;
};

// Read returns false when the JSON value has the wrong type; the value is then left as it was.
// A codec may also have Stream(value, JsonWriter&), which writes the text that Write's tree
// dumps to, without the tree; a value whose codec has none is written through its tree.
template <class T, class Enable = void>
struct Codec;

template <class T>
concept Streamed = requires(const T& v, JsonWriter& w) { Codec<T>::Stream(v, w); };

template <class T>
void StreamValue(const T& value, JsonWriter& out) {
  if constexpr (Streamed<T>) {
    Codec<T>::Stream(value, out);
  } else {
    SerialContext ctx;
    Json tree;
    Codec<T>::Write(value, tree, ctx);
    out.Value(tree);
  }
}

struct FieldInfo {
  std::string name;
  std::function<void(const void* object, Json& out, SerialContext& ctx)> write;
  std::function<bool(void* object, const Json& in, SerialContext& ctx)> read;
  std::function<void(const void* object, JsonWriter& out)> stream;  // may be empty: use write
  std::string typeName;  // what a wrong value is reported against ("int", "string", "list" ...)
};

template <class T>
class FieldList {
 public:
  template <class M, class C>
    requires std::is_base_of_v<C, T>
  FieldList& Field(std::string_view name, M C::*member) {
    FieldInfo info;
    info.name = std::string(name);
    info.write = [member](const void* object, Json& out, SerialContext& ctx) {
      Codec<M>::Write(static_cast<const T*>(object)->*member, out, ctx);
    };
    info.read = [member](void* object, const Json& in, SerialContext& ctx) {
      return Codec<M>::Read(static_cast<T*>(object)->*member, in, ctx);
    };
    info.stream = [member](const void* object, JsonWriter& out) {
      StreamValue(static_cast<const T*>(object)->*member, out);
    };
    info.typeName = Codec<M>::TypeName();
    _fields.push_back(std::move(info));
    return *this;
  }
  // Includes the fields of a base class (listed first, as a base's fields come first).
  template <class B>
    requires std::is_base_of_v<B, T>
  FieldList& Base() {
    FieldList<B> base;
    B::DescribeFields(base);
    for (auto& f : base.Take()) {
      FieldInfo info = f;
      info.write = [w = f.write](const void* o, Json& out, SerialContext& ctx) {
        w(static_cast<const B*>(static_cast<const T*>(o)), out, ctx);
      };
      info.read = [r = f.read](void* o, const Json& in, SerialContext& ctx) {
        return r(static_cast<B*>(static_cast<T*>(o)), in, ctx);
      };
      if (f.stream)
        info.stream = [s = f.stream](const void* o, JsonWriter& out) {
          s(static_cast<const B*>(static_cast<const T*>(o)), out);
        };
      _fields.push_back(std::move(info));
    }
    return *this;
  }
  std::vector<FieldInfo> Take() { return std::move(_fields); }

 private:
  std::vector<FieldInfo> _fields;
};

template <class T>
concept Described = requires(FieldList<T>& f) { T::DescribeFields(f); };

template <class T>
const std::vector<FieldInfo>& FieldsOf() {
  static const std::vector<FieldInfo> fields = [] {
    FieldList<T> list;
    if constexpr (Described<T>) T::DescribeFields(list);
    return list.Take();
  }();
  return fields;
}

const FieldInfo* FindField(const std::vector<FieldInfo>& fields, std::string_view name);

// Reads the fields present in `in` into `object`; unknown keys are ignored (records) or
// reported (strict, for scene files). A wrong-typed value keeps its default and is reported.
void ReadFields(const std::vector<FieldInfo>& fields, void* object, const Json& in,
                SerialContext& ctx, bool strict);
void WriteFields(const std::vector<FieldInfo>& fields, const void* object, Json& out,
                 SerialContext& ctx);
// The same object as text, every field in turn.
void StreamFields(const std::vector<FieldInfo>& fields, const void* object, JsonWriter& out);

// ---- codecs of plain values ----

template <>
struct Codec<bool> {
  static std::string TypeName() { return "bool"; }
  static void Write(const bool& v, Json& out, SerialContext&) { out = v; }
  static void Stream(const bool& v, JsonWriter& out) { out.Bool(v); }
  static bool Read(bool& v, const Json& in, SerialContext&) {
    if (!in.is_boolean()) return false;
    v = in.get<bool>();
    return true;
  }
};

namespace detail {
bool ReadInteger(std::int64_t lo, std::uint64_t hi, const Json& in, std::int64_t& out,
                 std::uint64_t& outUnsigned, bool& isUnsigned);
double ShortestFloat(float v);  // the double whose shortest text equals the float's
// False for a value no float holds (beyond the float range); rounds to the nearest float.
bool NarrowToFloat(double d, float& out);
}  // namespace detail

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string TypeName() { return "integer"; }
  static void Write(const T& v, Json& out, SerialContext&) { out = v; }
  static void Stream(const T& v, JsonWriter& out) {
    if constexpr (std::is_signed_v<T>)
      out.Int(static_cast<std::int64_t>(v));
    else
      out.Uint(static_cast<std::uint64_t>(v));
  }
  static bool Read(T& v, const Json& in, SerialContext&) {
    std::int64_t s = 0;
    std::uint64_t u = 0;
    bool isUnsigned = false;
    if (!detail::ReadInteger(static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                             static_cast<std::uint64_t>(std::numeric_limits<T>::max()), in, s, u,
                             isUnsigned))
      return false;
    v = isUnsigned ? static_cast<T>(u) : static_cast<T>(s);
    return true;
  }
};

template <>
struct Codec<float> {
  static std::string TypeName() { return "number"; }
  static void Write(const float& v, Json& out, SerialContext&) { out = detail::ShortestFloat(v); }
  static void Stream(const float& v, JsonWriter& out) { out.Number(detail::ShortestFloat(v)); }
  static bool Read(float& v, const Json& in, SerialContext&) {
    if (!in.is_number()) return false;
    return detail::NarrowToFloat(in.get<double>(), v);
  }
};

template <>
struct Codec<double> {
  static std::string TypeName() { return "number"; }
  static void Write(const double& v, Json& out, SerialContext&) { out = v; }
  static void Stream(const double& v, JsonWriter& out) { out.Number(v); }
  static bool Read(double& v, const Json& in, SerialContext&) {
    if (!in.is_number()) return false;
    v = in.get<double>();
    return true;
  }
};

template <>
struct Codec<std::string> {
  static std::string TypeName() { return "string"; }
  static void Write(const std::string& v, Json& out, SerialContext&) { out = v; }
  static void Stream(const std::string& v, JsonWriter& out) { out.String(v); }
  static bool Read(std::string& v, const Json& in, SerialContext&) {
    if (!in.is_string()) return false;
    v = in.get<std::string>();
    return true;
  }
};

// Enumerations are stored as their integer value.
template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
  using U = std::underlying_type_t<T>;
  static std::string TypeName() { return "integer"; }
  static void Write(const T& v, Json& out, SerialContext& ctx) {
    Codec<U>::Write(static_cast<U>(v), out, ctx);
  }
  static void Stream(const T& v, JsonWriter& out) { Codec<U>::Stream(static_cast<U>(v), out); }
  static bool Read(T& v, const Json& in, SerialContext& ctx) {
    U raw{};
    if (!Codec<U>::Read(raw, in, ctx)) return false;
    v = static_cast<T>(raw);
    return true;
  }
};

// Lists: a wrong-typed element keeps a default element and is reported; the rest is read.
template <class E>
struct Codec<std::vector<E>> {
  static std::string TypeName() { return "list"; }
  static void Write(const std::vector<E>& v, Json& out, SerialContext& ctx) {
    out = Json::array();
    for (const E& e : v) {
      Json item;
      Codec<E>::Write(e, item, ctx);
      out.push_back(std::move(item));
    }
  }
  static void Stream(const std::vector<E>& v, JsonWriter& out) {
    out.BeginArray();
    for (const E& e : v) StreamValue(e, out);
    out.EndArray();
  }
  static bool Read(std::vector<E>& v, const Json& in, SerialContext& ctx) {
    if (!in.is_array()) return false;
    std::vector<E> result;
    result.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      ctx.PushIndex(i);
      E e{};
      if (!Codec<E>::Read(e, in[i], ctx)) ctx.Problem("expected " + Codec<E>::TypeName());
      result.push_back(std::move(e));
      ctx.Pop();
    }
    v = std::move(result);
    return true;
  }
};

// Records: any type that describes its fields.
template <class T>
struct Codec<T, std::enable_if_t<Described<T>>> {
  static std::string TypeName() { return "object"; }
  static void Write(const T& v, Json& out, SerialContext& ctx) {
    WriteFields(FieldsOf<T>(), &v, out, ctx);
  }
  static void Stream(const T& v, JsonWriter& out) { StreamFields(FieldsOf<T>(), &v, out); }
  static bool Read(T& v, const Json& in, SerialContext& ctx) {
    if (!in.is_object()) return false;
    ReadFields(FieldsOf<T>(), &v, in, ctx, false);
    return true;
  }
};

}  // namespace engine
