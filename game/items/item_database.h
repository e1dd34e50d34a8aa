#pragma once
// Every item of the game by its id (assets/Items/ItemDatabase.json): resolves the ids that a
// saved inventory lists. The id map is built on the first look-up and kept.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/fields.h"
#include "game/items/item_definition.h"

class ItemDatabase {
 public:
  std::vector<ItemPtr> items;
  static void DescribeFields(engine::FieldList<ItemDatabase>& f);

  // Exact (case-sensitive) id; none for an empty id or one that no item has. A later item
  // with the same id replaces an earlier one.
  ItemPtr GetById(std::string_view id) const;

 private:
  mutable std::optional<std::map<std::string, ItemPtr, std::less<>>> _cache;
};
