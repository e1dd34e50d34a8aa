/*
 * Builds a small scene with a canvas for item tests, feeds it pointer input frame by frame, and
 * reads results back from the log, the played sounds and the save. SetUp puts the asset root on a
 * folder of links with the test items added, then MakeUi makes the scene; MakeInventory and the
 * other makers extend it as a test asks. Fresh gives a clean start within one test, and TearDown
 * puts the shared asset root back.
 */
#include "game/items/testing/items_fixture.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/layers.h"
#include "engine/scene/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/audio_bootstrapper.h"

namespace items_testing {

namespace fs = std::filesystem;
using engine::Input;

void ItemsTest::SetUp() {
  CoreTest::SetUp();
  _oldRoot = engine::Assets::Root();
  // Links let the game's own assets be loaded beside TestItems without adding anything to the real
  // folder.
  for (const auto& entry : fs::directory_iterator(_oldRoot))
    fs::create_directory_symlink(fs::absolute(entry.path()), _assets / entry.path().filename());
  fs::create_directory_symlink(fs::path(NMT_SOURCE_DIR) / "game/items/testdata/TestItems",
                               _assets / "TestItems");
  engine::Assets::SetRoot(_assets.Path());
  engine::Assets::ClearCache();
  auto counter = _saveWrites;
  // Used here as a counter: it answers false for every operation, and only a Replace that ends at
  // save.json counts as a save.
  _writeCounter = std::make_unique<engine::files::FailureSeam>(
      [counter](engine::files::Operation op, const fs::path& path) {
        if (op == engine::files::Operation::Replace && path.filename() == "save.json") ++*counter;
        return false;
      });
  MakeUi();
}

// Everything made in the scene before is gone afterwards, so a test must rebuild what it needs and
// drop its old pointers.
void ItemsTest::Fresh() {
  engine::Runtime::Reset();
  ClearStatics();
  std::error_code ec;
  // With the error code, a data folder that does not exist gives an empty loop instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(dataDir, ec)) fs::remove_all(entry.path(), ec);
  log->Clear();
  Input::Reset();
  engine::Assets::ClearCache();  // the sound library's cooldowns with it
  // SavedIds() tests this pointer before using it, so it must not be left pointing at the
  // destroyed inventory.
  inventory = nullptr;
  MakeUi();
  ResetSaveWrites();
}

void ItemsTest::MakeUi() {
  // An empty scene of that name, so that the level key is not empty.
  auto previous = engine::Runtime::SetSceneBuilder(
      [](std::string_view, std::string*) { return std::function<void()>([] {}); });
  runtime().LoadSceneNow(kLevel);
  engine::Runtime::SetSceneBuilder(std::move(previous));
  Input::SetScreenSize(kWidth, kHeight);
  canvasEntity = Make("Canvas");
  canvas = canvasEntity->AddComponent<engine::Canvas>();
  events = Make("EventSystem")->AddComponent<engine::UiEventSystem>();
  engine::Canvas::UpdateAll();
  engine::Audio::Start(true);
  AudioBootstrapper::EnsureAudioSystem();
  // Past the sound library's cooldowns, which count from the start of time.
  Step(15);
  engine::Audio::ClearPlayed();
}

void ItemsTest::TearDown() {
  CoreTest::TearDown();
  _writeCounter.reset();
  Input::Reset();
  engine::Audio::Shutdown();
  engine::Assets::SetRoot(_oldRoot);
  // Cleared after the root is back, so the next user of the assets does not get items loaded from
  // the test folder.
  engine::Assets::ClearCache();
}

ItemPtr ItemsTest::Item(std::string_view name) {
  return engine::Assets::Load<ItemDefinition>("TestItems/" + std::string(name));
}

InventoryManager* ItemsTest::MakeInventory(int slotCount, bool withDragIcon,
                                           engine::Entity* slotParent) {
  // Creation waits for the end of the batch, so the inventory starts with its slots, database and
  // canvas already assigned.
  runtime().BeginBatch();
  inventory = canvasEntity->AddComponent<InventoryManager>();
  inventory->hudCanvas = canvas;
  inventory->itemDatabase = engine::Assets::Load<ItemDatabase>("TestItems/Database");
  inventory->worldDropMask = engine::LayerMask::Of({"WorldDrop"});
  for (int i = 0; i < slotCount; ++i) {
    engine::Entity* slot = Make("Slot" + std::to_string(i), slotParent ? slotParent : canvasEntity);
    auto* rect = slot->AddComponent<engine::UiRect>();
    rect->SetExtraSize({120, 120});
    // Centres the row with a step of 130: two slots stand at -65 and 65, three at -130, 0 and 130.
    // As each is 120 wide, 10 remains between neighbours.
    rect->SetAnchoredPosition({-130.0f * (slotCount - 1) / 2 + 130.0f * i, -200});
    slot->AddComponent<engine::Image>();  // the frame: what presses and releases find
    engine::Entity* background = Make("Background", slot);
    background->AddComponent<engine::UiRect>()->SetExtraSize({110, 110});
    auto* backgroundImage = background->AddComponent<engine::Image>();
    // The children lie over the frame; if they took part in raycasts, they would be found by a
    // press instead of the slot.
    backgroundImage->raycastTarget = false;
    engine::Entity* icon = Make("Icon", slot);
    icon->AddComponent<engine::UiRect>()->SetExtraSize({100, 100});
    auto* iconImage = icon->AddComponent<engine::Image>();
    iconImage->raycastTarget = false;
    auto* ui = slot->AddComponent<InventorySlotUI>();
    ui->iconImage = iconImage;
    ui->backgroundImage = backgroundImage;
    inventory->slots.emplace_back(ui);
  }
  if (withDragIcon) {
    engine::Entity* drag = Make("DragIcon", canvasEntity);
    drag->AddComponent<engine::UiRect>();
    auto* image = drag->AddComponent<engine::Image>();
    image->raycastTarget = false;
    inventory->dragIcon = image;
  }
  runtime().EndBatch();
  return inventory;
}

// A missing or empty slot gives an empty string, so positions in the result match slot numbers.
std::vector<std::string> ItemsTest::SlotIds() const {
  std::vector<std::string> out;
  for (const auto& slot : inventory->slots)
    out.push_back(slot && slot->CurrentItem() ? slot->CurrentItem()->id : "");
  return out;
}

// Uses the inventory's own scene name when there is one, otherwise kLevel. No save service or no
// level record gives an empty list.
std::vector<std::string> ItemsTest::SavedIds() const {
  auto* save = SaveService::Instance();
  if (!save) return {};
  auto level = save->State()->GetLevel(inventory ? inventory->SceneName() : kLevel);
  return level ? level->inventoryItemIds : std::vector<std::string>{};
}

engine::Camera* ItemsTest::MainCamera() {
  engine::Entity* e = Make("Main Camera");
  e->SetTag("MainCamera");
  e->GetTransform().SetPosition({0, 0, -10});
  return e->AddComponent<engine::Camera>();
}

engine::RectCollider* ItemsTest::DropBox(std::string_view name, engine::Vec2 centre,
                                         engine::Vec2 size) {
  engine::Entity* e = Make(name);
  e->SetLayer(engine::Layers::Index("WorldDrop"));
  e->GetTransform().SetPosition({centre.x, centre.y, 0});
  auto* box = e->AddComponent<engine::RectCollider>();
  box->size = size;
  box->SetTrigger(true);
  // size is a plain field, so the collider has to be told that it changed.
  box->MarkShapeChanged();
  return box;
}

// Needs a main camera in the scene, so MainCamera() must have been called first.
engine::ScreenPoint ItemsTest::ScreenOfWorld(engine::Vec3 world) const {
  const engine::Vec3 s = engine::Camera::Main()->WorldToScreen(world);
  return {s.x, s.y};
}

engine::ScreenPoint ItemsTest::CentreOf(const engine::Entity* e) {
  engine::Rect b = e->GetComponent<engine::UiRect>()->ScreenBounds();
  return {b.x + b.width / 2, b.y + b.height / 2};
}

void ItemsTest::Down(engine::ScreenPoint p, int id) {
  Input::BeginFrame();
  Input::PointerDown(id, p, id != Input::kMousePointer);
  Step();
}

void ItemsTest::MoveTo(engine::ScreenPoint p, int id) {
  Input::BeginFrame();
  Input::PointerMove(id, p);
  Step();
}

void ItemsTest::Up(engine::ScreenPoint p, int id) {
  Input::BeginFrame();
  Input::PointerUp(id, p);
  Step();
}

// Takes two frames, because a press and its release each get a frame of their own.
void ItemsTest::Tap(engine::ScreenPoint p, int id) {
  Down(p, id);
  Up(p, id);
}

// From x 0 to 100 in 4 steps the pointer visits 25, 50, 75 and 100, then is released there in a
// further frame. With 0 steps it goes straight from press to release.
void ItemsTest::DragTo(engine::ScreenPoint from, engine::ScreenPoint to, int steps) {
  Down(from);
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps;
    MoveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  Up(to);
}

void ItemsTest::Frame(int frames, float delta) {
  for (int i = 0; i < frames; ++i) {
    Input::BeginFrame();
    Step(1, delta);
  }
}

// Empties the record as it reads, so the next call returns only later sounds.
std::vector<std::string> ItemsTest::TakeHeard() {
  std::vector<std::string> out;
  for (const auto& p : engine::Audio::Played()) out.push_back(p.clip);
  engine::Audio::ClearPlayed();
  return out;
}

// The " |" after the name makes the match exact: "lamp_reward" does not find
// "lamp_reward_granted". An empty name returns every analytics line.
std::vector<std::string> ItemsTest::Analytics(std::string_view event) const {
  std::vector<std::string> out;
  const std::string prefix = "[Analytics] " + std::string(event);
  for (const auto& r : log->Records())
    if (r.message.starts_with(event.empty() ? "[Analytics] " : prefix + " |"))
      out.push_back(r.message);
  return out;
}

std::vector<std::string> ItemsTest::Lines(engine::LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& r : log->Records())
    if (r.level == level) out.push_back(r.message);
  return out;
}

}  // namespace items_testing
