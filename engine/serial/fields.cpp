/*
 * Moves described fields between objects and JSON, and narrows numbers to their target types
 * without silent overflow. Reading and writing push each field's name on the context's path, so a
 * problem found deep inside a value is reported with its place. StreamFields sends fields straight
 * to a writer where they support it.
 */
#include "engine/serial/fields.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

void SerialContext::Problem(std::string_view message, bool severe) {
  // Pushed once for every problem, so the severity list and the message list keep matching
  // positions.
  _severe.push_back(severe);
  std::string path = Path();
  if (path.empty()) {
    _problems.emplace_back(message);
  } else {
    _problems.push_back(path + ": " + std::string(message));
  }
}

void SerialContext::Push(std::string_view segment) { _path.emplace_back(segment); }

void SerialContext::PushIndex(std::size_t index) {
  _path.push_back("[" + std::to_string(index) + "]");
}

void SerialContext::Pop() {
  if (!_path.empty()) _path.pop_back();
}

// Names are joined with dots, and indexes attach directly: "items", "[2]", "name" gives
// "items[2].name".
std::string SerialContext::Path() const {
  std::string out;
  for (const auto& s : _path) {
    if (!out.empty() && s.front() != '[') out += '.';
    out += s;
  }
  return out;
}

const FieldInfo* FindField(const std::vector<FieldInfo>& fields, std::string_view name) {
  for (const auto& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

// Goes by the keys in the input, so a field with no key keeps its present value. Unknown keys are
// skipped, and reported only when strict; input that is not an object changes nothing.
void ReadFields(const std::vector<FieldInfo>& fields, void* object, const Json& in,
                SerialContext& ctx, bool strict) {
  if (!in.is_object()) return;
  for (auto it = in.begin(); it != in.end(); ++it) {
    const FieldInfo* field = FindField(fields, it.key());
    if (!field) {
      if (strict) ctx.Problem("unknown field '" + it.key() + "'");
      continue;
    }
    ctx.Push(field->name);
    // A reader that returns false adds the expected type to the problems, and the loop carries on
    // with the next key.
    if (!field->read(object, it.value(), ctx)) ctx.Problem("expected " + field->typeName);
    ctx.Pop();
  }
}

void WriteFields(const std::vector<FieldInfo>& fields, const void* object, Json& out,
                 SerialContext& ctx) {
  out = Json::object();
  for (const auto& f : fields) {
    ctx.Push(f.name);
    Json value;
    f.write(object, value, ctx);
    out[f.name] = std::move(value);
    ctx.Pop();
  }
}

void StreamFields(const std::vector<FieldInfo>& fields, const void* object, JsonWriter& out) {
  out.BeginObject();
  for (const auto& f : fields) {
    out.Key(f.name);
    // A field without a stream function is first written to a Json value and then passed to the
    // writer.
    if (f.stream) {
      f.stream(object, out);
    } else {
      SerialContext ctx;
      Json value;
      f.write(object, value, ctx);
      out.Value(value);
    }
  }
  out.EndObject();
}

namespace detail {

// On success isUnsigned tells which output holds the result; on failure neither is written. With
// limits 0 to 255, 5.0 gives unsigned 5, while 300, -1 and 3.5 are refused.
bool ReadInteger(std::int64_t lo, std::uint64_t hi, const Json& in, std::int64_t& out,
                 std::uint64_t& outUnsigned, bool& isUnsigned) {
  isUnsigned = false;
  // Tested first because the JSON library also counts unsigned numbers as integers.
  if (in.is_number_unsigned()) {
    auto u = in.get<std::uint64_t>();
    if (u > hi) return false;
    outUnsigned = u;
    isUnsigned = true;
    return true;
  }
  if (in.is_number_integer()) {
    auto s = in.get<std::int64_t>();
    if (s < lo) return false;
    if (s >= 0 && static_cast<std::uint64_t>(s) > hi) return false;
    out = s;
    return true;
  }
  if (in.is_number_float()) {
    // "5.0" is an integer written by a tool; 3.5 and 1e20 are not ints.
    double d = in.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) return false;
    // 2^63 and 2^64 are exact doubles; compare against them, not against the limits, which
    // round up when converted.
    constexpr double kTwo63 = 9223372036854775808.0;
    constexpr double kTwo64 = 18446744073709551616.0;
    if (d < 0) {
      // The range is tested before the cast, since casting a double outside the target range is
      // undefined. -2^63 itself fits and passes.
      if (d < -kTwo63) return false;
      auto s = static_cast<std::int64_t>(d);
      if (s < lo) return false;
      out = s;
      return true;
    }
    if (d >= kTwo64) return false;
    auto u = static_cast<std::uint64_t>(d);
    if (u > hi) return false;
    outUnsigned = u;
    isUnsigned = true;
    return true;
  }
  return false;
}

// Plain widening turns 0.1f into about 0.10000000149; going through the shortest text gives 0.1,
// which is what should appear in the JSON.
double ShortestFloat(float v) {
  if (!std::isfinite(v)) return static_cast<double>(v);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  if (res.ec == std::errc()) {
    double d = 0;
    auto back = std::from_chars(buf, res.ptr, d);
    // Parsing the short text as a double and narrowing rounds twice; keep the short form only
    // when that still lands on the same float.
    if (back.ec == std::errc() && static_cast<float>(d) == v) return d;
  }
  return static_cast<double>(v);
}

bool NarrowToFloat(double d, float& out) {
  constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
  if (!std::isfinite(d)) return false;
  double magnitude = std::fabs(d);
  if (magnitude > kMax) {
    // Up to half a step past the largest float still rounds to it; beyond, it is not a float.
    if (magnitude >= kMax + std::ldexp(1.0, 103)) return false;
    // The limit is stored by hand with the sign kept, because d itself lies outside float's range.
    out = static_cast<float>(std::copysign(kMax, d));
    return true;
  }
  out = static_cast<float>(d);
  return true;
}

}  // namespace detail

}  // namespace engine
