// The inventory: loading the saved list into the slots, the routing of a release (a move, a
// combination, the world), what each writes, plays and raises, the drag icon, rules between
// items that name each other, look-ups, and a second manager.
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/ui/ui_rect.h"
#include "game/core/world_object_id.h"
#include "game/items/item_database.h"
#include "game/items/testing/items_fixture.h"
#include "game/items/world_item_drop_target.h"

namespace {

using items_testing::ItemsTest;
using Ids = std::vector<std::string>;

// Adds a running save service to the items fixture, since the inventory reads its list from there
// and writes it back. The events seen by WatchEvents() collect in raised.
class InventoryTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    StartSaveService();
  }
  // Saves `ids` as the level's list, then makes the inventory and runs its first frame.
  void LoadWith(const Ids& ids, int slotCount = 3) {
    SaveService::Instance()->State()->GetOrCreateLevel(kLevel)->inventoryItemIds = ids;
    MakeInventory(slotCount);
    Frame();
  }
  // Puts items straight into the slots, where an empty id leaves a slot as it is: {"left", "",
  // "right"} fills slots 0 and 2. It goes round the manager, so nothing is saved and no event is
  // raised, and the saved list stays as it was until the next save.
  void Fill(const Ids& ids) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (ids[i].empty()) continue;
      auto item = inventory->itemDatabase->GetById(ids[i]);
      ASSERT_TRUE(item) << ids[i];
      Slot(static_cast<int>(i))->SetItem(item);
    }
  }
  // Events raised from now on, by name.
  std::vector<std::string> WatchEvents() {
    // Call this once per inventory: each call subscribes again, so a second one would record the
    // events twice. Read raised for the result, as the returned list is a copy made before any
    // event.
    raised.clear();
    inventory->OnBeforeItemPlaced.Subscribe([this] { raised.push_back("before"); });
    inventory->OnItemAdded.Subscribe([this](const ItemPtr& i) { raised.push_back("added " + i->id); });
    return raised;
  }
  std::vector<std::string> raised;
};

// Each row saves a list, loads it in the first frame and then saves again. In the first row the
// slots are slot, none, slot: the empty id is skipped in silence, zz costs one warning, and right
// goes into the next real slot, so the hole shows as an empty id between the two.
TEST_F(InventoryTest, LoadPutsSavedIdsIntoSlotsInOrderClosingGaps) {
  struct Case {
    const char* name;
    Ids saved;
    int slots;
    bool gapInSlots;  // the second entry of `slots` holds no slot
    Ids shown;
    int warnings;
    Ids savedAfterAChange;  // after the first slot's item is moved to a free slot... see below
  };
  const Case cases[] = {
      {"unknown id, empty id, a hole in the slots", {"left", "", "zz", "right"}, 2, true,
       {"left", "", "right"}, 1, {"left", "right"}},
      {"more ids than slots", {"left", "right", "nut", "gear"}, 2, false, {"left", "right"}, 0,
       {"left", "right"}},
      {"one item in two slots", {"nut", "nut"}, 3, false, {"nut", "nut", ""}, 0, {"nut", "nut"}},
      {"nothing saved", {}, 2, false, {"", ""}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    StartSaveService();
    SaveService::Instance()->State()->GetOrCreateLevel(kLevel)->inventoryItemIds = c.saved;
    MakeInventory(c.slots);
    if (c.gapInSlots) inventory->slots.insert(inventory->slots.begin() + 1, nullptr);
    ResetSaveWrites();
    Frame();
    EXPECT_EQ(SlotIds(), c.shown);
    EXPECT_EQ(static_cast<int>(Lines(engine::LogLevel::Warning).size()), c.warnings);
    if (c.warnings) {
      EXPECT_EQ(Lines(engine::LogLevel::Warning)[0], "[Inventory] Item id not found in database: zz");
    }
    EXPECT_EQ(SaveWrites(), 0) << "loading writes nothing";
    // Saving right after the load keeps only what the slots hold. In the second row two slots take
    // left and right, so nut and gear drop out of the list with this call, though the load gave no
    // warning about them.
    inventory->Save();
    EXPECT_EQ(SavedIds(), c.savedAfterAChange);
  }
}

// The list keeps the order of the items and not their slot numbers: right, in slot 2 here, is
// saved as the second id and comes back in slot 1.
TEST_F(InventoryTest, GapsCloseWhenTheSceneIsLoadedAgain) {
  MakeInventory(3);
  Frame();
  Fill({"left", "", "right"});
  inventory->Save();
  EXPECT_EQ(SavedIds(), (Ids{"left", "right"}));
  runtime().DestroyImmediate(canvasEntity);
  canvasEntity = Make("Canvas");
  canvasEntity->AddComponent<engine::Canvas>();
  canvas = canvasEntity->GetComponent<engine::Canvas>();
  MakeInventory(3);
  Frame();
  EXPECT_EQ(SlotIds(), (Ids{"left", "right", ""}));
}

TEST_F(InventoryTest, WithoutADatabaseTheLoadStopsWithAnErrorAndTheNextChangeSavesTheSlots) {
  SaveService::Instance()->State()->GetOrCreateLevel(kLevel)->inventoryItemIds = {"nut"};
  MakeInventory(2);
  inventory->itemDatabase.reset();
  Frame();
  EXPECT_EQ(SlotIds(), (Ids{"", ""}));
  EXPECT_EQ(Lines(engine::LogLevel::Error), Ids{"[Inventory] ItemDatabase is null in InventoryManager."});
  EXPECT_TRUE(inventory->AddItem(Item("gear")));
  EXPECT_EQ(SavedIds(), Ids{"gear"}) << "the unloaded nut is gone, as the slots never held it";
}

TEST_F(InventoryTest, AutoLoadOffLeavesSlotsEmptyAndTheFirstChangeReplacesTheList) {
  SaveService::Instance()->State()->GetOrCreateLevel(kLevel)->inventoryItemIds = {"nut"};
  MakeInventory(2);
  inventory->autoLoadOnStart = false;
  Frame();
  EXPECT_EQ(SlotIds(), (Ids{"", ""}));
  inventory->AddItem(Item("gear"));
  EXPECT_EQ(SavedIds(), Ids{"gear"});
}

struct Release {
  const char* name;
  Ids before;
  int from;
  // Where the release lands: another slot, its own slot, or the world (drop target or not).
  enum class Where { Slot, OwnSlot, Target, Nothing, PanelBackground } where;
  // Read only when where is Slot; the other landings leave it at -1.
  int to = -1;
  Ids after;
  // Save writes caused by the drag: 1 for a move or a combination, 2 when a target consumes the
  // item, as its own state is written besides the list, and 0 when nothing changes.
  int writes;
  Ids heard;
};

// A combination puts its result into the slot released on and empties the one dragged from.
// Dropping left on right in slot 1 gives whole there, while dropping right on left in slot 0 gives
// whole_b, because the dragged item's rules are tried before the other's.
TEST_F(InventoryTest, AReleaseMovesCombinesOrGoesToTheWorld) {
  const Release cases[] = {
      {"to an empty slot: a move", {"nut", "", ""}, 0, Release::Where::Slot, 2, {"", "", "nut"}, 1, {}},
      {"the dragged item's rule wins", {"left", "right", ""}, 0, Release::Where::Slot, 1,
       {"", "whole", ""}, 1, {"Sounds/inv_merge"}},
      {"the other way round", {"left", "right", ""}, 1, Release::Where::Slot, 0,
       {"whole_b", "", ""}, 1, {"Sounds/inv_merge"}},
      {"only the target has a rule", {"nut", "gear", ""}, 0, Release::Where::Slot, 1,
       {"", "whole", ""}, 1, {"Sounds/inv_merge"}},
      {"rules without an item are passed over", {"gear", "nut", ""}, 0, Release::Where::Slot, 1,
       {"", "whole", ""}, 1, {"Sounds/inv_merge"}},
      {"no rule: nothing", {"nut", "right", ""}, 0, Release::Where::Slot, 1, {"nut", "right", ""},
       0, {}},
      {"a self rule", {"self", "self", ""}, 0, Release::Where::Slot, 1, {"", "whole", ""}, 1,
       {"Sounds/inv_merge"}},
      {"own slot over a target that consumes", {"nut", "", ""}, 0, Release::Where::OwnSlot, -1,
       {"", "", ""}, 2, {"Sounds/inv_get"}},
      {"over the world on a target", {"nut", "", ""}, 0, Release::Where::Target, -1, {"", "", ""},
       2, {"Sounds/inv_get"}},
      {"over the world on nothing", {"nut", "", ""}, 0, Release::Where::Nothing, -1,
       {"nut", "", ""}, 0, {}},
      {"over other UI, on a target below it", {"nut", "", ""}, 0,
       Release::Where::PanelBackground, -1, {"", "", ""}, 2, {"Sounds/inv_get"}},
  };
  for (const Release& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    StartSaveService();
    MainCamera();
    auto* box = DropBox("Target", {3, 2});
    auto* target = box->GetEntity().AddComponent<WorldItemDropTarget>();
    target->requiredItem = Item("nut");
    // The id gives the target a key to save its state under, which accounts for the second write
    // in the rows that reach it.
    box->GetEntity().AddComponent<WorldObjectId>()->id = "t";
    MakeInventory(3);
    Frame();
    Fill(c.before);
    WatchEvents();
    TakeHeard();
    ResetSaveWrites();
    engine::ScreenPoint to = ScreenOfWorld({-3, 2, 0});
    if (c.where == Release::Where::Slot) to = CentreOf(&Slot(c.to)->GetEntity());
    if (c.where == Release::Where::Target) to = ScreenOfWorld({3, 2, 0});
    if (c.where == Release::Where::PanelBackground) {
      to = ScreenOfWorld({3, 2, 0});
      engine::Entity* panel = Make("Panel", canvasEntity);
      auto* rect = panel->AddComponent<engine::UiRect>();
      rect->SetExtraSize({200, 200});
      // Turns the screen point, whose y runs down from the top, into an offset from the middle of
      // the canvas with y up: a point 50 pixels above the middle has to.y = kHeight / 2 - 50 and
      // gets y = 50.
      rect->SetAnchoredPosition({to.x - kWidth / 2.0f, kHeight / 2.0f - to.y});
      // The image makes the panel catch the pointer, and as the panel is no slot, the release must
      // go on to the world below.
      panel->AddComponent<engine::Image>();
    }
    if (c.where == Release::Where::OwnSlot) {
      // The slot lies over the target: a release on it tries the world below.
      box->GetEntity().GetTransform().SetPosition(
          engine::Camera::Main()->ScreenToWorld(
              {CentreOf(&Slot(c.from)->GetEntity()).x, CentreOf(&Slot(c.from)->GetEntity()).y, 10}));
      to = CentreOf(&Slot(c.from)->GetEntity());
      // Aside by 20 pixels, because a release at the very starting point would be no movement and
      // so no drag.
      to.x += 20;
    }
    DragTo(CentreOf(&Slot(c.from)->GetEntity()), to);
    EXPECT_EQ(SlotIds(), c.after);
    EXPECT_EQ(SaveWrites(), c.writes) << "world state and inventory writes";
    EXPECT_EQ(TakeHeard(), c.heard);
    EXPECT_TRUE(raised.empty()) << "moves, combinations and drops raise neither event";
    EXPECT_FALSE(inventory->IsDragging());
    Ids saved;
    for (const auto& id : c.after)
      if (!id.empty()) saved.push_back(id);
    // Rows without a write are left out, since Fill() saved nothing and the list then does not
    // match the slots.
    if (c.writes) {
      EXPECT_EQ(SavedIds(), saved);
    }
  }
}

TEST_F(InventoryTest, ATargetThatKeepsTheItemOrRefusesItLeavesTheSlotAndWritesNoInventory) {
  MainCamera();
  auto* box = DropBox("Target", {3, 2});
  auto* target = box->GetEntity().AddComponent<WorldItemDropTarget>();
  target->requiredItem = Item("nut");
  target->consumeItem = false;
  target->oneTime = false;
  MakeInventory(2);
  Frame();
  Fill({"nut", "gear"});
  ResetSaveWrites();
  DragTo(CentreOf(&Slot(0)->GetEntity()), ScreenOfWorld({3, 2, 0}));
  // Shows that the drop did reach the target, so the nut stays because consumeItem is off and not
  // because the release missed.
  EXPECT_TRUE(target->IsUsed());
  EXPECT_EQ(SlotIds(), (Ids{"nut", "gear"}));
  EXPECT_EQ(SaveWrites(), 0) << "no key: no world state either";
  DragTo(CentreOf(&Slot(1)->GetEntity()), ScreenOfWorld({3, 2, 0}));
  EXPECT_EQ(SlotIds(), (Ids{"nut", "gear"}));
  EXPECT_EQ(SaveWrites(), 0);
}

// The pointer is released right over a target that wants the nut, so only the missing camera or
// the empty mask can be what keeps the nut in its slot.
TEST_F(InventoryTest, WithoutACameraOrWithAnEmptyMaskADropReachesNoTarget) {
  for (bool camera : {false, true}) {
    SCOPED_TRACE(camera ? "empty mask" : "no camera");
    Fresh();
    StartSaveService();
    engine::Camera* cam = MainCamera();
    auto* box = DropBox("Target", {3, 2});
    box->GetEntity().AddComponent<WorldItemDropTarget>()->requiredItem = Item("nut");
    MakeInventory(2);
    Frame();
    Fill({"nut", ""});
    const engine::ScreenPoint over = ScreenOfWorld({3, 2, 0});
    if (camera) {
      inventory->worldDropMask = {};
    } else {
      cam->GetEntity().SetActive(false);
    }
    DragTo(CentreOf(&Slot(0)->GetEntity()), over);
    EXPECT_EQ(SlotIds(), (Ids{"nut", ""}));
  }
}

TEST_F(InventoryTest, TheDragIconFollowsThePointerAndHidesAfter) {
  MakeInventory(2);
  Frame();
  Fill({"nut", "plain"});
  engine::Entity& icon = inventory->dragIcon->GetEntity();
  EXPECT_FALSE(icon.ActiveSelf()) << "hidden at creation";
  const engine::ScreenPoint from = CentreOf(&Slot(0)->GetEntity());
  for (bool withHud : {true, false}) {
    SCOPED_TRACE(withHud ? "with hudCanvas" : "without");
    inventory->hudCanvas = withHud ? canvas : nullptr;
    Down(from);
    MoveTo({from.x + 30, from.y});
    MoveTo({500, 150});
    ASSERT_TRUE(icon.ActiveSelf());
    EXPECT_TRUE(inventory->IsDragging());
    EXPECT_EQ(icon.GetComponent<engine::Image>()->GetPicture(), Item("nut")->icon);
    EXPECT_FLOAT_EQ(icon.GetComponent<engine::UiRect>()->Size().x, 150);
    EXPECT_FLOAT_EQ(icon.GetComponent<engine::UiRect>()->Size().y, 150);
    const engine::Vec3 at = icon.GetTransform().Position();
    EXPECT_NEAR(at.x, 500, 0.01f);  // the overlay's world is pixels, y up
    EXPECT_NEAR(at.y, kHeight - 150, 0.01f);
    Up({500, 150});
    EXPECT_FALSE(icon.ActiveSelf());
  }
  // An item without an icon shows none, and still moves.
  Down(CentreOf(&Slot(1)->GetEntity()));
  MoveTo({400, 100});
  EXPECT_FALSE(icon.ActiveSelf());
  EXPECT_TRUE(inventory->IsDragging());
  Up(CentreOf(&Slot(0)->GetEntity()));
  EXPECT_EQ(SlotIds(), (Ids{"nut", "plain"})) << "no rule between them";
  // With slot 0 emptied, the drag that just did nothing becomes a move, which shows that an item
  // without an icon can be dragged like the others.
  Slot(0)->ClearItem();
  DragTo(CentreOf(&Slot(1)->GetEntity()), CentreOf(&Slot(0)->GetEntity()));
  EXPECT_EQ(SlotIds(), (Ids{"plain", ""}));
}

// Slot 0 looks empty and yet is filled: the look follows the item's icon, so IsEmpty() and not the
// background tells whether a slot is free.
TEST_F(InventoryTest, AnItemWithoutAnIconShowsTheBackground) {
  MakeInventory(2);
  Frame();
  Fill({"plain", "nut"});
  EXPECT_TRUE(Slot(0)->backgroundImage->Enabled());
  EXPECT_FALSE(Slot(0)->iconImage->Enabled());
  EXPECT_FALSE(Slot(1)->backgroundImage->Enabled());
  EXPECT_TRUE(Slot(1)->iconImage->Enabled());
  EXPECT_EQ(Slot(1)->iconImage->GetPicture(), Item("nut")->icon);
}

// A slot that was found is not held for the finder, so whoever puts an item there later must be
// ready for a refusal, as the lamp's reward flight is.
TEST_F(InventoryTest, AddAndPutRaiseAroundTheWriteAndPutRefusesAFilledSlot) {
  MakeInventory(2);
  Frame();
  WatchEvents();
  ResetSaveWrites();
  EXPECT_TRUE(inventory->AddItem(Item("nut")));
  EXPECT_EQ(raised, (Ids{"before", "added nut"}));
  EXPECT_EQ(SaveWrites(), 1);
  InventorySlotUI* slot = nullptr;
  ASSERT_TRUE(inventory->TryReserveSlot(slot));
  EXPECT_EQ(slot, Slot(1));
  EXPECT_TRUE(Slot(1)->IsEmpty()) << "finding a slot holds nothing";
  Slot(1)->SetItem(Item("gear"));  // the player fills it meanwhile
  // Drops the events of AddItem(), so that an empty list proves the refused put raised nothing.
  raised.clear();
  EXPECT_FALSE(inventory->PutItemIntoSlot(Item("whole"), slot));
  EXPECT_EQ(SlotIds(), (Ids{"nut", "gear"})) << "the item already there is kept";
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(SaveWrites(), 1);
  // Both slots are filled now, so the search fails and also clears the pointer that still named
  // slot 1.
  EXPECT_FALSE(inventory->TryReserveSlot(slot));
  EXPECT_EQ(slot, nullptr);
  EXPECT_FALSE(inventory->AddItem(Item("whole")));
  EXPECT_EQ(Lines(engine::LogLevel::Warning), Ids{"[Inventory] Немає вільних слотів для whole"});
  EXPECT_FALSE(inventory->AddItem(nullptr));
}

// The asset half_left has the id left, so the two names differ and the text shows which one is
// used. The nut is there only to fill the single slot first.
TEST_F(InventoryTest, TheNoSlotWarningNamesTheAssetNotTheId) {
  MakeInventory(1);
  Frame();
  inventory->AddItem(Item("nut"));
  inventory->AddItem(Item("half_left"));
  EXPECT_EQ(Lines(engine::LogLevel::Warning), Ids{"[Inventory] Немає вільних слотів для half_left"});
}

TEST_F(InventoryTest, ASecondManagerDestroysItsOwnObjectAndAStaleInstanceReadsAsNone) {
  MakeInventory(1);
  engine::Entity* other = Make("OtherHud");
  other->AddComponent<engine::Canvas>();
  auto* second = other->AddComponent<InventoryManager>();
  // The second manager removes its whole entity during AddComponent(), so second must not be read
  // afterwards.
  EXPECT_FALSE(other->IsAlive());
  EXPECT_EQ(InventoryManager::Instance(), inventory);
  (void)second;
  runtime().DestroyImmediate(canvasEntity);
  EXPECT_EQ(InventoryManager::Instance(), nullptr);
  engine::Entity* next = Make("NextHud");
  next->AddComponent<engine::Canvas>();
  auto* third = next->AddComponent<InventoryManager>();
  EXPECT_EQ(InventoryManager::Instance(), third);
}

TEST_F(InventoryTest, SetupMistakesAreOneLineEach) {
  engine::Entity* hud = Make("Hud");
  engine::Entity* deep = Make("Deep", canvasEntity);
  deep->AddComponent<engine::UiRect>();
  engine::Entity* iconObject = Make("DragIcon", deep);
  iconObject->AddComponent<engine::UiRect>();
  auto* icon = iconObject->AddComponent<engine::Image>();  // a raycast target, too deep
  // The batch holds the manager's creation back until EndBatch(), so dragIcon is already set when
  // the manager checks its setup.
  runtime().BeginBatch();
  auto* manager = hud->AddComponent<InventoryManager>();
  manager->dragIcon = icon;
  runtime().EndBatch();
  EXPECT_EQ(Lines(engine::LogLevel::Error).size(), 1u);
  EXPECT_EQ(log->Records().front().context, "Hud");
  EXPECT_EQ(Lines(engine::LogLevel::Warning).size(), 2u);
  EXPECT_FALSE(iconObject->ActiveSelf());
}

TEST_F(InventoryTest, DatabaseLookupsAreExactAndTheLaterItemWins) {
  ItemDatabase database;
  database.items = {Item("nut"), nullptr, Item("plain"), Item("gear")};
  auto twin = std::make_shared<ItemDefinition>();
  twin->id = "nut";
  // The twin has to be added before the first look-up, which builds the map. Entries are written
  // in list order, so the twin at index 4 overwrites the nut at index 0, and the null at index 1
  // is skipped.
  database.items.push_back(twin);
  EXPECT_EQ(database.GetById("nut"), twin);
  EXPECT_EQ(database.GetById("gear"), Item("gear"));
  EXPECT_EQ(database.GetById("Nut"), nullptr);
  EXPECT_EQ(database.GetById(""), nullptr);
  database.items.clear();
  EXPECT_EQ(database.GetById("gear"), Item("gear")) << "the map is built once and kept";
}

// The assets half_left and right each have a rule that names the other, and each rule gives its
// own result, so the order of the arguments decides between whole and whole_b.
TEST_F(InventoryTest, ItemsThatNameEachOtherAreOneAssetEachAndOwnNoCycle) {
  std::weak_ptr<const ItemDefinition> weakLeft;
  {
    auto left = Item("half_left");
    weakLeft = left;
    auto right = left->combinations.at(0).otherItem.Get();
    ASSERT_TRUE(right);
    EXPECT_EQ(right, Item("right"));
    EXPECT_EQ(right->combinations.at(0).otherItem.Get(), left);
    EXPECT_EQ(CombinationResult(*left, *right), Item("whole"));
    EXPECT_EQ(CombinationResult(*right, *left), Item("whole_b"));
    auto self = Item("self");
    EXPECT_EQ(CombinationResult(*self, *self), Item("whole"));
    EXPECT_EQ(ItemAssetName(left.get()), "half_left");
    EXPECT_EQ(left->id, "left");
  }
  // The shared pointers above are gone with their block, so the cache is the last owner. Had the
  // rules owned their items, left and right would keep each other alive and weakLeft would not
  // expire.
  engine::Assets::ClearCache();
  EXPECT_TRUE(weakLeft.expired());
}

TEST_F(InventoryTest, ADatabaseNamingAMissingItemIsOneErrorAndTheRestLoads) {
  SaveService::Instance()->State()->GetOrCreateLevel(kLevel)->inventoryItemIds = {"nut", "gear"};
  MakeInventory(2);
  inventory->itemDatabase = engine::Assets::Load<ItemDatabase>("TestItems/BrokenDatabase");
  ASSERT_TRUE(inventory->itemDatabase);
  EXPECT_EQ(Lines(engine::LogLevel::Error),
            Ids{"[Assets] TestItems/BrokenDatabase: items[1]: asset 'TestItems/nowhere': not found"});
  Frame();
  EXPECT_EQ(SlotIds(), (Ids{"nut", "gear"}));
  // A database path that does not load leaves the field empty: the load's own error follows.
  log->Clear();
  EXPECT_FALSE(engine::Assets::Load<ItemDatabase>("TestItems/NoDatabase"));
  inventory->itemDatabase.reset();
  inventory->Load();
  EXPECT_EQ(Lines(engine::LogLevel::Error),
            (Ids{"[Assets] Cannot load 'TestItems/NoDatabase': not found",
                 "[Inventory] ItemDatabase is null in InventoryManager."}));
}

TEST_F(InventoryTest, ARuleNamingAnItemThatDoesNotLoadIsOneErrorAndPassedOver) {
  auto broken = Item("broken_rule");
  ASSERT_TRUE(broken);
  EXPECT_EQ(Lines(engine::LogLevel::Error),
            Ids{"[Assets] TestItems/broken_rule: combinations[0].otherItem: asset "
                "'TestItems/nowhere': not found"});
  // The null also needs nut to have no rule for broken_rule, since the rules of both items are
  // tried.
  EXPECT_EQ(CombinationResult(*broken, *Item("nut")), nullptr);
  EXPECT_EQ(Lines(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
