#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/registry.h"

namespace engine {
namespace {

template <int N>
struct Numbered : Component {};

// Names long enough to live outside the string itself, registered in bulk as a game's static
// set-up does: a type is found by its name and by its C++ type whatever came after it, and a
// second type under a name already taken is refused and changes nothing.
template <int From, int... N>
void RegisterAll(std::integer_sequence<int, N...>) {
  (ComponentRegistry::Add<Numbered<From + N>>("RegistryTestComponentNumber" +
                                              std::to_string(From + N)),
   ...);
}

TEST(ComponentRegistry, TypesAreFoundByNameAndByTypeAfterManyMoreAndAReusedNameIsRefused) {
  ASSERT_TRUE(ComponentRegistry::Add<Numbered<1000>>("RegistryTestFirstOfAll"));
  RegisterAll<0>(std::make_integer_sequence<int, 150>{});
  RegisterAll<150>(std::make_integer_sequence<int, 150>{});

  const ComponentType* first = ComponentRegistry::Find("RegistryTestFirstOfAll");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->type, typeid(Numbered<1000>));
  EXPECT_EQ(ComponentRegistry::Find(typeid(Numbered<1000>)), first);
  const std::pair<int, const std::type_info*> spread[] = {
      {0, &typeid(Numbered<0>)}, {1, &typeid(Numbered<1>)}, {150, &typeid(Numbered<150>)},
      {299, &typeid(Numbered<299>)}};
  for (const auto& [n, type] : spread) {
    const std::string name = "RegistryTestComponentNumber" + std::to_string(n);
    SCOPED_TRACE(name);
    const ComponentType* t = ComponentRegistry::Find(name);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, name);
    EXPECT_EQ(t->type, std::type_index(*type));
    EXPECT_EQ(ComponentRegistry::Find(*type), t);
  }
  EXPECT_EQ(ComponentRegistry::Find("RegistryTestComponentNumber300"), nullptr);

  LogCapture log;
  EXPECT_FALSE(ComponentRegistry::Add<Numbered<1001>>("RegistryTestFirstOfAll"));
  EXPECT_EQ(log.Count(LogLevel::Error, "registered twice: RegistryTestFirstOfAll"), 1);
  EXPECT_EQ(ComponentRegistry::Find("RegistryTestFirstOfAll"), first);
  EXPECT_EQ(ComponentRegistry::Find(typeid(Numbered<1001>)), nullptr);

  // All lists each type once, in the order of the names.
  const auto all = ComponentRegistry::All();
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](auto* a, auto* b) {
    return a->name < b->name;
  }));
  EXPECT_EQ(std::count(all.begin(), all.end(), first), 1);
}

}  // namespace
}  // namespace engine
