#include "engine/scene/layers.h"

#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace engine {

namespace {
std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Default", "UI"};
  return names;
}
}  // namespace

int Layers::Index(std::string_view name) {
  auto& names = LayerNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  if (names.size() >= 32) {
    Log::Error("[Layers] Too many layers; '" + std::string(name) + "' uses Default");
    return 0;
  }
  names.emplace_back(name);
  return static_cast<int>(names.size() - 1);
}

std::string Layers::Name(int index) {
  auto& names = LayerNames();
  return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : std::string();
}

unsigned Layers::Mask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (auto n : names) mask |= 1u << Index(n);
  return mask;
}

}  // namespace engine
