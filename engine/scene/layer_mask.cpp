/*
 * Turns a set of layers into a JSON list of names and back. Both directions go through the Layers
 * table, so files hold names while memory holds bit positions.
 */
#include "engine/scene/layer_mask.h"

#include "engine/scene/layers.h"

namespace engine {

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
  return LayerMask{Layers::Mask(names)};
}

void Codec<LayerMask>::Write(const LayerMask& v, Json& out, SerialContext&) {
  out = Json::array();
  for (int i = 0; i < 32; ++i)
    if (v.Contains(i)) out.push_back(Layers::Name(i));
}

bool Codec<LayerMask>::Read(LayerMask& v, const Json& in, SerialContext& ctx) {
  if (in.is_null()) {
    v = {};
    return true;
  }
  // v is still untouched here, so a value of the wrong shape leaves the caller's mask as it was.
  if (!in.is_array()) return false;
  LayerMask mask;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (!in[i].is_string()) {
      ctx.PushIndex(i);
      ctx.Problem("expected a layer name");
      ctx.Pop();
      continue;
    }
    const auto& name = in[i].get_ref<const std::string&>();
    if (const int layer = Layers::Find(name); layer >= 0) {
      mask.bits |= 1u << layer;
    } else {
      ctx.PushIndex(i);
      ctx.Problem("layer '" + name + "' is not declared in " + Layers::kSettingsFile);
      ctx.Pop();
    }
  }
  v = mask;
  return true;
}

}  // namespace engine
