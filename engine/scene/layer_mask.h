#pragma once
// A set of layers, as a field: files write it as a list of layer names,
//   "interactableLayer": ["Interactable"]
// and an empty or absent list matches no layer. Bits follow engine::Layers (bit 1 << index);
// a name not declared there is reported and sets no bit.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/serial/fields.h"

namespace engine {

struct LayerMask {
  unsigned bits = 0;

  static LayerMask Of(std::initializer_list<std::string_view> names);
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  bool Empty() const { return bits == 0; }
  bool operator==(const LayerMask&) const = default;
};

template <>
struct Codec<LayerMask> {
  static std::string TypeName() { return "list of layer names"; }
  static void Write(const LayerMask& v, Json& out, SerialContext& ctx);
  static bool Read(LayerMask& v, const Json& in, SerialContext& ctx);
};

}  // namespace engine
