#pragma once
// An item of the inventory, as a data asset (assets/Items/<name>.json): its save key `id`, a
// name for people, its icon, and the rules that say what it makes together with another item.
// Rules name items that may name this one back, so they hold them by path (AssetRef) and
// never own them; an item is the same asset wherever it is named, and items are matched by
// that identity.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_field.h"
#include "engine/render/picture.h"
#include "engine/serial/fields.h"

class ItemDefinition {
 public:
  struct CombinationRule {
    // "З яким предметом можна зʼєднати цей"
    engine::AssetRef<ItemDefinition> otherItem;
    // "Що вийде в результаті комбінації"
    engine::AssetRef<ItemDefinition> resultItem;
    static void DescribeFields(engine::FieldList<CombinationRule>& f);
  };

  std::vector<CombinationRule> combinations;  // "Комбінації"
  std::string id;
  std::string displayName;
  std::shared_ptr<const engine::Picture> icon;
  static void DescribeFields(engine::FieldList<ItemDefinition>& f);
};

using ItemPtr = std::shared_ptr<const ItemDefinition>;

// The last segment of the path the item was loaded from ("Items/key_half_a" -> "key_half_a");
// empty for none or for an item made in code.
std::string ItemAssetName(const ItemDefinition* item);
// The item that `a` and `b` make: a's rules first, then b's; none when neither has a rule
// for the other. Rules without both items, or whose items do not load, are passed over.
ItemPtr CombinationResult(const ItemDefinition& a, const ItemDefinition& b);
