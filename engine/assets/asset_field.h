#pragma once
// Fields that hold an asset (std::shared_ptr<const T>) are written as the asset's path under
// assets/ and read by loading it; null (or an absent key) is no asset. A path that does not
// load is reported naming it, and the field keeps what it held.
//   std::shared_ptr<const Template> slotPrefab;   // "slotPrefab": "Templates/Quiz/Slot"
//
// AssetRef<T> names an asset without owning it, for assets that may name each other (see
// assets.h): it keeps the path and resolves it through the cache when asked, so two refs to
// one path give the same asset. Read checks that the path loads (unless that asset is the one
// being loaded further up) and reports it as above when it does not; resolving later is
// quiet and gives null for such a path.
//   struct Rule { engine::AssetRef<Item> otherItem; };   // "otherItem": "Items/key_half_b"
//
// LazyAsset<T> owns an asset that is read on its first use rather than with the field, for
// lists of assets a run may never use (a sound library's clips). Reading the field only checks
// that the path names a file, and a missing one is reported then, as for an owning field; the
// file is read (and a broken one reported, once) when the asset is first asked for. Copies
// share the one asset.
//   std::vector<engine::LazyAsset<Sound>> clips;        // "clips": ["Sounds/ui_click"]
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/assets/assets.h"
#include "engine/platform/log.h"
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

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::string path) : _path(std::move(path)) {}
  // The ref to an asset that came from Assets::Load (an empty one for anything else).
  static AssetRef To(const std::shared_ptr<const T>& asset) {
    return AssetRef(Assets::PathOf(asset.get()));
  }

  const std::string& Path() const { return _path; }
  bool Empty() const { return _path.empty(); }
  // The asset, or null when the ref is empty or its path does not load.
  std::shared_ptr<const T> Get() const {
    if (_path.empty()) return nullptr;
    std::string error;
    return Assets::Load<T>(_path, &error);
  }
  bool operator==(const AssetRef&) const = default;

 private:
  std::string _path;
};

template <class T>
struct Codec<AssetRef<T>> {
  static std::string TypeName() { return "asset path"; }
  static void Write(const AssetRef<T>& v, Json& out, SerialContext&) {
    if (v.Empty()) {
      out = nullptr;
    } else {
      out = v.Path();
    }
  }
  static bool Read(AssetRef<T>& v, const Json& in, SerialContext& ctx) {
    if (in.is_null()) {
      v = {};
      return true;
    }
    if (!in.is_string()) return false;
    const auto& path = in.get_ref<const std::string&>();
    v = AssetRef<T>(path);
    if (path.empty() || Assets::IsLoading<T>(path)) return true;
    std::string error;
    if (!Assets::Load<T>(path, &error)) ctx.Problem("asset '" + path + "': " + error, true);
    return true;
  }
};

template <class T>
class LazyAsset {
 public:
  // Implicit, like the shared pointer a lazy field stands in for: none, or an asset at hand
  // (one made in code, say).
  LazyAsset() = default;
  LazyAsset(std::nullptr_t) {}
  template <class U>
    requires std::is_convertible_v<std::shared_ptr<U>, std::shared_ptr<const T>>
  LazyAsset(std::shared_ptr<U> asset)
      : _state(asset ? std::make_shared<State>(State{{}, std::move(asset), true}) : nullptr) {}
  // The asset at `path`, read when first asked for.
  static LazyAsset At(std::string path) {
    LazyAsset a;
    if (!path.empty()) a._state = std::make_shared<State>(State{std::move(path), nullptr, false});
    return a;
  }

  // The asset, read on the first call; null for none, or for a file that does not load (which
  // that call logs).
  const std::shared_ptr<const T>& Get() const {
    static const std::shared_ptr<const T> none;
    if (!_state) return none;
    if (!_state->tried) {
      _state->tried = true;
      std::string error;
      _state->asset = Assets::Load<T>(_state->path, &error);
      if (!_state->asset)
        Log::Error("[Assets] Cannot load '" + _state->path + "': " + error);
    }
    return _state->asset;
  }
  const T* operator->() const { return Get().get(); }
  const T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // The resource path: the one read, else the loaded asset's (empty for one made in code).
  std::string Path() const {
    if (!_state) return {};
    return _state->path.empty() ? Assets::PathOf(_state->asset.get()) : _state->path;
  }

  friend bool operator==(const LazyAsset& a, const std::shared_ptr<const T>& b) {
    return a.Get() == b;
  }

 private:
  struct State {
    std::string path;
    std::shared_ptr<const T> asset;
    bool tried = false;
  };
  std::shared_ptr<State> _state;
};

template <class T>
struct Codec<LazyAsset<T>> {
  static std::string TypeName() { return "asset path"; }
  static void Write(const LazyAsset<T>& v, Json& out, SerialContext& ctx) {
    if (auto* carrier = dynamic_cast<AssetCarrier*>(&ctx)) {
      out = carrier->CarryAsset(v.Get());
      return;
    }
    std::string path = v.Path();
    if (path.empty()) {
      out = nullptr;
    } else {
      out = path;
    }
  }
  static bool Read(LazyAsset<T>& v, const Json& in, SerialContext& ctx) {
    if (in.is_null()) {
      v = {};
      return true;
    }
    if (auto* carrier = dynamic_cast<AssetCarrier*>(&ctx); carrier && !in.is_string()) {
      v = std::static_pointer_cast<const T>(carrier->CarriedAsset(in));
      return true;
    }
    if (!in.is_string()) return false;
    const auto& path = in.get_ref<const std::string&>();
    if (!Assets::Exists<T>(path)) {
      ctx.Problem("asset '" + path + "': not found", true);
      return true;
    }
    v = LazyAsset<T>::At(path);
    return true;
  }
};

}  // namespace engine
