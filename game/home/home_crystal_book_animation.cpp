/*
 * Matches level buttons to book slots by index and plays the flight of a crystal just won.
 * OnFirstFrame fixes the button order, takes the pending hand-off, shows the crystals of won
 * levels except the one about to fly, and picks the book's picture. PlayReturnAnimation then runs
 * as a routine over several frames and reveals the held-back crystal on landing. The button list
 * and both slot lists share one index, so their orders must agree. Completion is asked of
 * LevelProgressManager whenever it is needed and is not stored here.
 */
#include "game/home/home_crystal_book_animation.h"

#include <algorithm>

#include "engine/assets/asset_field.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/scene/time.h"
#include "game/core/level_progress_manager.h"
#include "game/home/home_level_button_score_ui.h"

NMT_REGISTER_COMPONENT(HomeCrystalBookAnimation);

void HomeCrystalBookAnimation::DescribeFields(engine::FieldList<HomeCrystalBookAnimation>& f) {
  f.Field("homeCanvas", &HomeCrystalBookAnimation::homeCanvas)
      .Field("bookImage", &HomeCrystalBookAnimation::bookImage)
      .Field("bookWhiteSprite", &HomeCrystalBookAnimation::bookWhiteSprite)
      .Field("bookGreenSprite", &HomeCrystalBookAnimation::bookGreenSprite)
      .Field("crystalTargets", &HomeCrystalBookAnimation::crystalTargets)
      .Field("placedCrystals", &HomeCrystalBookAnimation::placedCrystals)
      .Field("flyDuration", &HomeCrystalBookAnimation::flyDuration)
      .Field("rotateTurns", &HomeCrystalBookAnimation::rotateTurns)
      .Field("flySize", &HomeCrystalBookAnimation::flySize);
}

void HomeCrystalBookAnimation::OnFirstFrame() {
  // Slot order: sibling index, ties kept in the order the search gives (depth first).
  std::vector<HomeLevelButtonScoreUI*> found = engine::FindAll<HomeLevelButtonScoreUI>();
  std::stable_sort(found.begin(), found.end(), [](const auto* a, const auto* b) {
    return a->GetEntity().SiblingIndex() < b->GetEntity().SiblingIndex();
  });
  // Kept as handles, since a button can be destroyed while the book still refers to it; later uses
  // test for null.
  buttons.assign(found.begin(), found.end());
  for (const auto& button : buttons)
    if (button) button->RefreshAll();

  std::string handedOff;
  int crystalId = -1;
  // Taking the hand-off spends it even if the flight then cannot start, so a later visit shows the
  // crystal in place and flies nothing.
  const bool flying = LevelProgressManager::TryConsumeLastCompleted(handedOff, crystalId);

  // The shorter list sets the limit: a button without a slot, or a slot without a button, is left
  // alone.
  for (std::size_t i = 0; i < buttons.size() && i < placedCrystals.size(); ++i) {
    engine::Entity* placed = placedCrystals[i].Get();
    HomeLevelButtonScoreUI* button = buttons[i].Get();
    if (!placed || !button) continue;
    const bool completed = LevelProgressManager::IsCrystalCollected(button->LevelSceneName());
    // With L1 and L2 won and L2 handed off, slot 0 shows its crystal now and slot 1 stays empty
    // until the landing.
    placed->SetActive(completed && !(flying && button->LevelSceneName() == handedOff));
  }
  ChooseBookSprite();
  if (flying) StartRoutine(PlayReturnAnimation(handedOff));
}

// The level just won counts already, while its crystal is still on its way.
void HomeCrystalBookAnimation::ChooseBookSprite() {
  if (!bookImage) return;
  int completed = 0;
  for (const auto& button : buttons)
    if (button && LevelProgressManager::IsCrystalCollected(button->LevelSceneName())) ++completed;
  // Eleven won levels give the white book, twelve the green one.
  bookImage->SetPicture(completed < kGreenBookLevels ? bookWhiteSprite : bookGreenSprite);
}

// The name is taken by value because the routine outlives OnFirstFrame, whose local string is gone
// after the first suspension. An early exit leaves the held-back crystal hidden for this visit.
engine::Routine HomeCrystalBookAnimation::PlayReturnAnimation(std::string sceneName) {
  engine::Canvas* canvas = homeCanvas.Get();
  if (!canvas) co_return;
  std::size_t index = buttons.size();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] && buttons[i]->LevelSceneName() == sceneName) {
      index = i;
      break;
    }
  // An index still equal to the button count means no button carries the name; the other two tests
  // guard the slot lists, which may be shorter.
  if (index >= buttons.size() || index >= crystalTargets.size() || index >= placedCrystals.size())
    co_return;
  engine::Handle<HomeLevelButtonScoreUI> button = buttons[index];
  if (!LevelProgressManager::IsCrystalCollected(sceneName)) co_return;
  engine::Handle<engine::UiRect> start = button->CrystalFlyStart();
  engine::Handle<engine::UiRect> target = crystalTargets[index];
  if (!start || !target) co_return;
  auto picture = button->GetCrystalSprite();
  if (!picture) co_return;

  // A scene that has just loaded is laid out only before its first draw, after this frame's
  // first-frame callbacks: the button's place inside its layout group is not known until then.
  engine::Canvas::UpdateAll();

  engine::Entity* flyer = engine::CreateEntity("HomeFlyingCrystal_UI");
  flyer->SetParent(&canvas->GetEntity(), false);
  flyer->SetAsLastSibling();
  auto* rect = flyer->AddComponent<engine::UiRect>();
  rect->SetExtraSize(flySize);
  auto* image = flyer->AddComponent<engine::Image>();
  image->SetPicture(picture);
  image->SetColor({1, 1, 1, 1});
  image->raycastTarget = false;  // a tap during the flight reaches what lies below
  engine::Handle<engine::Entity> flying = flyer;

  // Both ends are read once, after the layout update above; a later move of the button or slot
  // does not bend the flight.
  const engine::Vec3 from = start->GetTransform().Position();
  const engine::Vec3 to = target->GetTransform().Position();
  flyer->GetTransform().SetPosition(from);
  // The default 1.5 turns make 540 degrees, so the crystal lands upside down.
  const float totalAngle = rotateTurns * 360.0f;
  float t = 0;
  while (true) {
    // Tested before time advances, so the crystal gets one frame exactly on the slot. In steps of
    // 1/16 s the tenth brings t to 0.625, past 0.6, and a to 1; the eleventh lands. A duration of
    // 0 lands at once.
    if (t >= flyDuration) {
      if (flying) engine::Destroy(flying.Get());
      if (engine::Entity* placed = placedCrystals[index].Get()) placed->SetActive(true);
      ChooseBookSprite();
      co_return;
    }
    // Unscaled time keeps the flight going while the time scale is 0.
    t += engine::Time::UnscaledDelta();
    const float a = flyDuration <= 0 ? 1.0f : std::clamp(t / flyDuration, 0.0f, 1.0f);
    // The flyer may have been destroyed between frames; the clock runs on regardless and the
    // placed crystal still appears at the end.
    if (engine::Entity* e = flying.Get()) {
      e->GetTransform().SetPosition(from + (to - from) * a);
      e->GetTransform().SetRotation(engine::Quat::FromEuler({0, 0, a * totalAngle}));
    }
    co_await engine::NextFrame();
  }
}
