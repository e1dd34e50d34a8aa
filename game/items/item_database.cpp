/*
 * Finds items by id through a map filled once from the list, so entries added to items after the
 * first look-up are not found.
 */
#include "game/items/item_database.h"

void ItemDatabase::DescribeFields(engine::FieldList<ItemDatabase>& f) {
  f.Field("items", &ItemDatabase::items);
}

ItemPtr ItemDatabase::GetById(std::string_view id) const {
  if (id.empty()) return nullptr;
  if (!_cache) {
    _cache.emplace();
    for (const auto& item : items)
      if (item && !item->id.empty()) (*_cache)[item->id] = item;
  }
  auto it = _cache->find(id);
  return it == _cache->end() ? nullptr : it->second;
}
