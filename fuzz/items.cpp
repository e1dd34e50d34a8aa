// Items and the item database, read by the data-asset loader as the game reads them. The input
// is a few files one after another, split at lines "~~~": the first is a database
// (Items/fuzz), the others items Items/fuzz_1, Items/fuzz_2 ... beside the game's own, so that
// rules and the database may name them, each other, themselves or the game's items. Then every
// item's id is looked up in the database and every pair of items asked what they make.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"
#include "fuzz/support.h"
#include "game/items/item_database.h"
#include "game/items/item_definition.h"

namespace {

constexpr std::size_t kMaxFiles = 8;

std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> parts;
  constexpr std::string_view kCut = "\n~~~\n";
  while (parts.size() + 1 < kMaxFiles) {
    const auto at = text.find(kCut);
    if (at == std::string_view::npos) break;
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + kCut.size());
  }
  parts.push_back(text);
  return parts;
}

void Collect(const ItemPtr& item, std::set<const ItemDefinition*>& seen, std::vector<ItemPtr>& all) {
  if (!item || !seen.insert(item.get()).second) return;
  all.push_back(item);
  // What its rules name, each once: a ring of rules is walked around once.
  for (const auto& rule : item->combinations) {
    if (!rule.otherItem.Empty()) Collect(rule.otherItem.Get(), seen, all);
    if (!rule.resultItem.Empty()) Collect(rule.resultItem.Get(), seen, all);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetWorld();
  const auto root = fuzz::MirrorAssets("Items");
  // Files an earlier input wrote and this one does not are gone.
  for (std::size_t i = 1; i < kMaxFiles; ++i)
    std::filesystem::remove(root / "Items" / ("fuzz_" + std::to_string(i) + ".json"));
  const auto parts = Split(fuzz::Text(data, size));
  fuzz::WriteFile(root / "Items" / "fuzz.json", parts[0]);
  for (std::size_t i = 1; i < parts.size(); ++i)
    fuzz::WriteFile(root / "Items" / ("fuzz_" + std::to_string(i) + ".json"), parts[i]);
  engine::Assets::SetRoot(root);

  std::set<const ItemDefinition*> seen;
  std::vector<ItemPtr> all;
  std::string error;
  auto database = engine::Assets::Load<ItemDatabase>("Items/fuzz", &error);
  if (database)
    for (const ItemPtr& item : database->items) Collect(item, seen, all);
  for (std::size_t i = 1; i < parts.size(); ++i)
    Collect(engine::Assets::Load<ItemDefinition>("Items/fuzz_" + std::to_string(i), &error), seen,
            all);

  if (database) {
    for (const ItemPtr& item : all) {
      const ItemPtr found = database->GetById(item->id);
      if (found && found->id != item->id) fuzz::Fail("an id found another item's", item->id);
      if (!item->id.empty() && !found) {
        // Only the database's own items are found; one it lists must be.
        for (const ItemPtr& listed : database->items)
          if (listed && listed->id == item->id) fuzz::Fail("a listed item not found", item->id);
      }
    }
    if (database->GetById("")) fuzz::Fail("an empty id found an item");
  }
  // Every ordered pair, an item with itself too (a's rules first, then b's).
  for (const ItemPtr& a : all)
    for (const ItemPtr& b : all) CombinationResult(*a, *b);
  return 0;
}
