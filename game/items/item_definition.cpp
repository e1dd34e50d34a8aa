/*
 * Works out what two items make together by trying the rules of the first and then those of the
 * second, and shortens an item's asset path to its last segment.
 */
#include "game/items/item_definition.h"

void ItemDefinition::CombinationRule::DescribeFields(engine::FieldList<CombinationRule>& f) {
  f.Field("otherItem", &CombinationRule::otherItem)
      .Field("resultItem", &CombinationRule::resultItem);
}

void ItemDefinition::DescribeFields(engine::FieldList<ItemDefinition>& f) {
  f.Field("combinations", &ItemDefinition::combinations)
      .Field("id", &ItemDefinition::id)
      .Field("displayName", &ItemDefinition::displayName)
      .Field("icon", &ItemDefinition::icon);
}

std::string ItemAssetName(const ItemDefinition* item) {
  std::string path = engine::Assets::PathOf(item);
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

ItemPtr ResultOfRules(const ItemDefinition& holder, const ItemDefinition& other) {
  for (const auto& rule : holder.combinations) {
    if (rule.otherItem.Empty() || rule.resultItem.Empty()) continue;
    auto otherItem = rule.otherItem.Get();
    // Compares addresses, so a copy of an item with the same id matches no rule.
    if (otherItem.get() != &other) continue;
    // A matching rule whose result does not load does not end the search: a later rule for the
    // same item can still give one.
    if (auto result = rule.resultItem.Get()) return result;
  }
  return nullptr;
}

}  // namespace

ItemPtr CombinationResult(const ItemDefinition& a, const ItemDefinition& b) {
  if (auto result = ResultOfRules(a, b)) return result;
  return ResultOfRules(b, a);
}
