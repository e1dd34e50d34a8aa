#pragma once
// Checked, non-owning references to objects, components and other engine things. A handle
// reads as empty once its target is destroyed (from the destroy request on); the memory of
// the liveness flag is shared, so a handle never dangles.
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace engine {

struct Liveness {
  bool alive = true;
};

// Base of everything that handles can point to.
class Referable {
 public:
  Referable() : _life(std::make_shared<Liveness>()) {}
  Referable(const Referable&) = delete;
  Referable& operator=(const Referable&) = delete;
  virtual ~Referable() { _life->alive = false; }
  bool IsAlive() const { return _life->alive; }
  const std::shared_ptr<Liveness>& Life() const { return _life; }

 protected:
  void MarkDead() { _life->alive = false; }

 private:
  std::shared_ptr<Liveness> _life;
};

class DeadHandleError : public std::logic_error {
 public:
  DeadHandleError() : std::logic_error("use of a handle to a destroyed or missing object") {}
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: an empty handle reads like null
  // Any object of a Referable type (or nullptr) converts to its handle.
  Handle(T* target)  // NOLINT
      : _ptr(target) {
    if (target) _life = LifeOf(target);
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other)  // NOLINT
      : _ptr(other.Get()) {
    if (_ptr) _life = other.LifeBlock();
  }

  T* Get() const { return (_life && _life->alive) ? _ptr : nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = Get();
    if (!p) throw DeadHandleError();
    return *p;
  }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Handle(); }
  // Same target (an empty handle equals any other empty handle).
  template <class U>
  bool operator==(const Handle<U>& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }
  const std::shared_ptr<Liveness>& LifeBlock() const { return _life; }

 private:
  template <class U>
  static std::shared_ptr<Liveness> LifeOf(U* target) {
    if constexpr (std::is_base_of_v<Referable, U>) {
      return target->Life();
    } else {
      // An interface type: the object behind it must be Referable.
      auto* r = dynamic_cast<Referable*>(target);
      return r ? r->Life() : nullptr;
    }
  }

  T* _ptr = nullptr;
  std::shared_ptr<Liveness> _life;
};

// A handle of another static type to the same target (empty when the target is not a U).
template <class U, class T>
Handle<U> HandleCast(const Handle<T>& h) {
  if (auto* p = dynamic_cast<U*>(h.Get())) return Handle<U>(p);
  return {};
}

}  // namespace engine
