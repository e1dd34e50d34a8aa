#pragma once
// Layer names and the indices objects and masks store.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Layers by name: "Default" is 0 and "UI" is 1; other names take the next free index (up to 31)
// on first use, so files and code always name layers, never numbers.
class Layers {
 public:
  static int Index(std::string_view name);
  static std::string Name(int index);
  static unsigned Mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
