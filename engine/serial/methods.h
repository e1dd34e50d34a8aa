#pragma once
// Methods that files can name: button clicks in scene files, animation events, calls by name.
//   static void DescribeMethods(engine::MethodList<QuizController>& m) {
//     m.Method("OnAnswerButtonClicked", &QuizController::OnAnswerButtonClicked);
//   }
// A method takes nothing or one int, float, bool or string argument.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

// What a method takes, so that a file binding it can be checked when it is read.
enum class MethodArgKind { None, Int, Float, Bool, String };

struct MethodInfo {
  std::string name;
  std::function<void(void* object, const MethodArg& arg)> invoke;
  MethodArgKind argKind = MethodArgKind::None;
};

namespace detail {
template <class A>
A ArgAs(const MethodArg& arg) {
  using D = std::decay_t<A>;
  if (auto* v = std::get_if<D>(&arg)) return *v;
  if constexpr (std::is_same_v<D, float>) {
    if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
  } else if constexpr (std::is_same_v<D, int>) {
    // A number that no int holds (or none at all) gets the default, as one of another kind.
    if (auto* f = std::get_if<float>(&arg); f && *f >= -2147483648.0f && *f < 2147483648.0f)
      return static_cast<int>(*f);
  }
  return D{};
}
template <class A>
constexpr MethodArgKind KindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, int>) return MethodArgKind::Int;
  if constexpr (std::is_same_v<D, float>) return MethodArgKind::Float;
  if constexpr (std::is_same_v<D, bool>) return MethodArgKind::Bool;
  if constexpr (std::is_same_v<D, std::string>) return MethodArgKind::String;
  return MethodArgKind::None;
}
}  // namespace detail

template <class T>
class MethodList {
 public:
  template <class C>
    requires std::is_base_of_v<C, T>
  MethodList& Method(std::string_view name, void (C::*fn)()) {
    _methods.push_back({std::string(name), [fn](void* o, const MethodArg&) {
                          (static_cast<T*>(o)->*fn)();
                        }});
    return *this;
  }
  template <class C, class A>
    requires std::is_base_of_v<C, T>
  MethodList& Method(std::string_view name, void (C::*fn)(A)) {
    static_assert(detail::KindOf<A>() != MethodArgKind::None,
                  "a bindable method takes an int, float, bool or string");
    _methods.push_back({std::string(name),
                        [fn](void* o, const MethodArg& arg) {
                          (static_cast<T*>(o)->*fn)(detail::ArgAs<A>(arg));
                        },
                        detail::KindOf<A>()});
    return *this;
  }
  std::vector<MethodInfo> Take() { return std::move(_methods); }

 private:
  std::vector<MethodInfo> _methods;
};

template <class T>
concept HasMethods = requires(MethodList<T>& m) { T::DescribeMethods(m); };

template <class T>
const std::vector<MethodInfo>& MethodsOf() {
  static const std::vector<MethodInfo> methods = [] {
    MethodList<T> list;
    if constexpr (HasMethods<T>) T::DescribeMethods(list);
    return list.Take();
  }();
  return methods;
}

}  // namespace engine
