/*
 * Gives each test a temporary assets folder made of links, so the game's real assets are used with
 * a small set of test scenes. SetUp builds the folder, points the asset root at it, starts the
 * save service and enters the first scene; TearDown puts the old root back. The builders hang
 * their objects under the canvas that Enter makes anew, so they need a successful Enter first.
 * Pointers from before an Enter must not be used after it.
 */
#include "game/home/testing/home_fixture.h"

#include <cstdint>

#include "engine/assets/assets.h"
#include "engine/platform/input.h"
#include "engine/scene/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "game/core/level_progress_manager.h"
#include "game/core/level_score_manager.h"
#include "game/core/save_service.h"

namespace home_testing {

namespace fs = std::filesystem;

// The order matters: the save service and the first scene start only once the new root is in
// place, so both see the test folder.
void HomeTest::SetUp() {
  CoreTest::SetUp();
  _oldRoot = engine::Assets::Root();
  for (const auto& entry : fs::directory_iterator(_oldRoot))
    if (entry.path().filename() != "Scenes")
      fs::create_directory_symlink(fs::absolute(entry.path()), _assets / entry.path().filename());
  fs::create_directory_symlink(fs::path(NMT_SOURCE_DIR) / "game/home/testdata/Scenes",
                               _assets / "Scenes");
  engine::Assets::SetRoot(_assets.Path());
  // Drops what was loaded under the old root, so that a path used before is read again from the
  // new one. TearDown does the same in the other direction.
  engine::Assets::ClearCache();
  StartSaveService();
  Enter("HomeScene");
}

void HomeTest::TearDown() {
  CoreTest::TearDown();
  engine::Input::Reset();
  engine::Assets::SetRoot(_oldRoot);
  engine::Assets::ClearCache();
}

// A failed ASSERT returns from this function only: MakeUi is then skipped, and the caller goes on
// with the old canvas pointers.
void HomeTest::Enter(std::string_view scene) {
  ASSERT_TRUE(runtime().LoadSceneNow(scene));
  MakeUi();
}

void HomeTest::MakeUi() {
  // The size is set before the canvas exists, so the update at the end already works with 1280 x
  // 720.
  engine::Input::SetScreenSize(kWidth, kHeight);
  canvasEntity = Make("Canvas");
  canvas = canvasEntity->AddComponent<engine::Canvas>();
  Make("EventSystem")->AddComponent<engine::UiEventSystem>();
  engine::Canvas::UpdateAll();
}

std::shared_ptr<const engine::Picture> HomeTest::Crystal() {
  static const std::shared_ptr<const engine::Picture> picture = [] {
    // 4 x 4 pixels of 4 bytes make 64 bytes, each 200, so alpha is 200 as well. The picture is
    // made once and shared by all buttons and slots.
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
    return std::shared_ptr<const engine::Picture>(engine::Picture::FromRgba(4, 4, rgba.data()));
  }();
  return picture;
}

HomeLevelButtonScoreUI* HomeTest::MakeButton(std::string_view scene, int number,
                                             engine::Entity* parent, engine::Vec2 at) {
  // The batch stays open until the fields below are filled in, so the component has its
  // references, scene name and number before it closes.
  runtime().BeginBatch();
  engine::Entity* e = Make("Level " + std::to_string(number), parent ? parent : canvasEntity);
  auto* rect = e->AddComponent<engine::UiRect>();
  rect->SetExtraSize({260, 300});
  rect->SetAnchoredPosition(at);
  auto* background = e->AddComponent<engine::Image>();
  e->AddComponent<engine::Button>();
  engine::Entity* grey = Make("Grey Crystal", e);
  grey->AddComponent<engine::UiRect>()->SetExtraSize({100, 100});
  grey->AddComponent<engine::Image>();
  engine::Entity* colour = Make("Color Crystal", e);
  auto* colourRect = colour->AddComponent<engine::UiRect>();
  colourRect->SetExtraSize({100, 100});
  colourRect->SetAnchoredPosition({0, 40});
  colour->AddComponent<engine::Image>()->SetPicture(Crystal());
  engine::Entity* score = Make("Score", e);
  score->AddComponent<engine::UiRect>()->SetAnchoredPosition({0, -100});
  auto* ui = e->AddComponent<HomeLevelButtonScoreUI>();
  ui->levelSceneName = std::string(scene);
  ui->homeLevelNumber = number;
  ui->levelScoreText = score->AddComponent<engine::Label>();
  ui->greyKristal = grey;
  ui->colorKristal = colour;
  // The flight start is the coloured crystal's own rectangle, 40 above the button's anchor point,
  // not the button's.
  ui->crystalFlyStart = colourRect;
  ui->buttonBackground = background;
  runtime().EndBatch();
  return ui;
}

HomeTest::Slot HomeTest::MakeSlot(engine::Vec2 at) {
  engine::Entity* e = Make("Slot", canvasEntity);
  auto* rect = e->AddComponent<engine::UiRect>();
  rect->SetExtraSize({90, 90});
  rect->SetAnchoredPosition(at);
  engine::Entity* placed = Make("Placed", e);
  placed->AddComponent<engine::UiRect>();
  placed->AddComponent<engine::Image>()->SetPicture(Crystal());
  // Hidden from the start, though its picture is already set.
  placed->SetActive(false);
  return {rect, placed};
}

HomeCrystalBookAnimation* HomeTest::MakeBook(const std::vector<Slot>& slots) {
  runtime().BeginBatch();
  engine::Entity* e = Make("Book", canvasEntity);
  e->AddComponent<engine::UiRect>();
  auto* image = e->AddComponent<engine::Image>();
  auto* book = e->AddComponent<HomeCrystalBookAnimation>();
  book->homeCanvas = canvas;
  book->bookImage = image;
  // One RGBA pixel each, four bytes: enough to tell the two book pictures apart.
  std::vector<std::uint8_t> white(4, 255), green{0, 200, 0, 255};
  book->bookWhiteSprite = engine::Picture::FromRgba(1, 1, white.data());
  book->bookGreenSprite = engine::Picture::FromRgba(1, 1, green.data());
  // Both lists grow together, so index i of the targets and of the placed crystals belongs to the
  // same slot.
  for (const Slot& s : slots) {
    book->crystalTargets.emplace_back(s.rect);
    book->placedCrystals.emplace_back(s.placed);
  }
  runtime().EndBatch();
  return book;
}

ReplayLevelPromptUI* HomeTest::MakePrompt() {
  runtime().BeginBatch();
  engine::Entity* e = Make("ReplayPrompt", canvasEntity);
  e->AddComponent<engine::UiRect>();
  engine::Entity* yes = Make("Yes", e);
  yes->AddComponent<engine::UiRect>();
  engine::Entity* no = Make("No", e);
  no->AddComponent<engine::UiRect>();
  auto* prompt = e->AddComponent<ReplayLevelPromptUI>();
  // The root is the object that carries the prompt itself, so switching the root off also switches
  // off the prompt and both buttons.
  prompt->root = e;
  prompt->yesButton = yes->AddComponent<engine::Button>();
  prompt->noButton = no->AddComponent<engine::Button>();
  runtime().EndBatch();
  return prompt;
}

void HomeTest::Win(std::string_view scene, bool handOff) {
  LevelProgressManager::SetCrystalCollected(scene, 0);
  // The crystal is collected either way; without a hand-off the pending scene is emptied and its
  // crystal id set to -1, then saved, so that file and memory agree.
  if (!handOff) {
    auto& state = *SaveService::Instance()->State();
    state.lastCompletedScene.clear();
    state.lastCompletedCrystalId = -1;
    SaveService::Instance()->SaveNow();
  }
}

void HomeTest::Score(std::string_view scene, float score) {
  LevelScoreManager::ReportScore(scene, "key", LevelScoreManager::LampQuizType::Key, score);
}

// Reads the live state, not the file; it is empty after a Win without hand-off.
std::string HomeTest::HandOffScene() const {
  return SaveService::Instance()->State()->lastCompletedScene;
}

std::vector<std::string> HomeTest::Analytics() const {
  std::vector<std::string> out;
  // Keeps the log's order and returns whole messages, prefix included.
  for (const auto& message : log->Messages())
    if (message.starts_with("[Analytics] ")) out.push_back(message);
  return out;
}

}  // namespace home_testing
