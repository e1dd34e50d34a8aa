#pragma once
// Fields that hold an asset (std::shared_ptr<const T>) are written as the asset's path under
// assets/ and read by loading it; null (or an absent key) is no asset. A path that does not
// load is reported naming it, and the field keeps what it held.
//   std::shared_ptr<const Template> slotPrefab;   // "slotPrefab": "Templates/Quiz/Slot"
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/serial/fields.h"

namespace engine {

// Copies of live objects pass assets by pointer rather than by path, so that an asset made in
// code is kept too. A reading context that also derives from this carries them.
class AssetCarrier {
 public:
  virtual ~AssetCarrier() = default;
  virtual Json CarryAsset(std::shared_ptr<const void> asset) = 0;
  virtual std::shared_ptr<const void> CarriedAsset(const Json& token) = 0;
};

template <class T>
struct Codec<std::shared_ptr<const T>> {
  static std::string TypeName() { return "asset path"; }
  static void Write(const std::shared_ptr<const T>& v, Json& out, SerialContext& ctx) {
    if (auto* carrier = dynamic_cast<AssetCarrier*>(&ctx)) {
      out = carrier->CarryAsset(v);
      return;
    }
    std::string path = Assets::PathOf(v.get());
    if (path.empty()) {
      out = nullptr;
    } else {
      out = path;
    }
  }
  static bool Read(std::shared_ptr<const T>& v, const Json& in, SerialContext& ctx) {
    if (in.is_null()) {
      v.reset();
      return true;
    }
    if (auto* carrier = dynamic_cast<AssetCarrier*>(&ctx); carrier && !in.is_string()) {
      v = std::static_pointer_cast<const T>(carrier->CarriedAsset(in));
      return true;
    }
    if (!in.is_string()) return false;
    const auto& path = in.get_ref<const std::string&>();
    std::string error;
    auto asset = Assets::Load<T>(path, &error);
    if (!asset) {
      ctx.Problem("asset '" + path + "': " + error, true);
      return true;
    }
    v = std::move(asset);
    return true;
  }
};

}  // namespace engine
