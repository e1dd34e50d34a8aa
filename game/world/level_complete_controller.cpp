/*
 * Plays the end of a level as one routine: a HUD image takes the collected crystal's place, moves
 * to the centre, turns and moves on to the HUD slot; then progress is recorded, the popup opens
 * and time stops. CollectCrystal starts the routine, and _isCompleting keeps a second one from
 * running beside it. The two animation helpers are awaited in turn and count unscaled time.
 * GoToMap or OnDestroy sets the stopped time running again.
 */
#include "game/world/level_complete_controller.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/scene/time.h"
#include "engine/ui/image.h"
#include "engine/world/camera.h"
#include "engine/world/motion_math.h"
#include "engine/world/sprite.h"
#include "game/core/level_progress_manager.h"
#include "game/world/crystal_collectible.h"

NMT_REGISTER_COMPONENT(LevelCompleteController);

using engine::Vec2;
using engine::Vec3;

void LevelCompleteController::DescribeFields(engine::FieldList<LevelCompleteController>& f) {
  f.Field("homeSceneName", &LevelCompleteController::homeSceneName)
      .Field("hudCanvas", &LevelCompleteController::hudCanvas)
      .Field("kristalFlyTarget", &LevelCompleteController::kristalFlyTarget)
      .Field("greyKristalHUD", &LevelCompleteController::greyKristalHUD)
      .Field("colorKristalHUD", &LevelCompleteController::colorKristalHUD)
      .Field("toCenterDuration", &LevelCompleteController::toCenterDuration)
      .Field("centerScaleMul", &LevelCompleteController::centerScaleMul)
      .Field("rotateSeconds", &LevelCompleteController::rotateSeconds)
      .Field("rotateTurns", &LevelCompleteController::rotateTurns)
      .Field("toHudDuration", &LevelCompleteController::toHudDuration)
      .Field("levelCompletePopup", &LevelCompleteController::levelCompletePopup)
      .Field("btnToMap", &LevelCompleteController::btnToMap);
}

void LevelCompleteController::DescribeMethods(engine::MethodList<LevelCompleteController>& m) {
  m.Method("GoToMap", &LevelCompleteController::GoToMap);
}

void LevelCompleteController::OnCreate() {
  // The button sits inactive under the popup; its fields exist all the same.
  if (btnToMap) {
    btnToMap->onClick.AddListener(this, &LevelCompleteController::GoToMap);
    // Remembered apart from btnToMap, so that OnDestroy takes the listener off the button that
    // received it even if the field has changed since.
    _boundButton = btnToMap;
  }
}

void LevelCompleteController::OnDestroy() {
  if (_boundButton) _boundButton->onClick.RemoveListener(this, &LevelCompleteController::GoToMap);
  RestoreStoppedTime();
}

void LevelCompleteController::RestoreStoppedTime() {
  // Both conditions matter: a pause set elsewhere is left alone, and so is a scale that has been
  // changed since this controller set it to 0.
  if (_stoppedTime && engine::Time::Scale() == 0) engine::Time::SetScale(1);
  _stoppedTime = false;
}

void LevelCompleteController::CollectCrystal(CrystalCollectible* crystal) {
  if (_isCompleting || !crystal) return;
  if (!hudCanvas || !kristalFlyTarget) {
    engine::Log::Error("[LevelCompleteController] Не заповнені hudCanvas або kristalFlyTarget.",
                       DisplayName());
    return;
  }
  StartRoutine(CompleteLevelRoutine(crystal));  // phase 1 begins inside this call
}

engine::Routine LevelCompleteController::CompleteLevelRoutine(
    engine::Handle<CrystalCollectible> crystal) {
  // Set before the first wait, so it already holds when CollectCrystal returns and a second call
  // in the same frame is refused.
  _isCompleting = true;
  // The id, position and picture are read before the crystal is switched off; nothing after that
  // point needs the crystal to exist.
  const int crystalId = crystal->crystalId;
  engine::Entity& crystalObject = crystal->GetEntity();
  const Vec3 crystalWorld = crystalObject.GetTransform().Position();
  const engine::Sprite* crystalSprite = crystalObject.GetComponent<engine::Sprite>();
  std::shared_ptr<const engine::Picture> picture = crystalSprite ? crystalSprite->picture : nullptr;
  crystalObject.SetActive(false);

  engine::Entity* flying = engine::CreateEntity("FlyingCrystal_UI", &hudCanvas->GetEntity());
  engine::Handle<engine::Entity> flyingHandle = flying;
  auto* rect = flying->AddComponent<engine::UiRect>();
  auto* image = flying->AddComponent<engine::Image>();
  if (picture) image->SetPicture(picture);
  image->SetColor(engine::Color::White());
  rect->SetExtraSize({120, 120});

  // Screen points have y down from the top left; the HUD canvas's world is pixels with y up.
  Vec3 start{0, 0, 0};
  // Without a main camera the flight starts at the zero position.
  if (engine::Camera* camera = engine::Camera::Main()) {
    const Vec3 screen = camera->WorldToScreen(crystalWorld);
    start = hudCanvas->ScreenToWorld({screen.x, screen.y});
  }
  const Vec2 screenSize = hudCanvas->ScreenSize();
  const Vec3 centre{screenSize.x / 2, screenSize.y / 2, 0};
  flying->GetTransform().SetPosition(start);
  const Vec2 startSize = rect->Size();
  const Vec2 endSize = startSize * centerScaleMul;
  // A handle, because the image may be destroyed in mid-flight: the animations then end early, and
  // the routine still records the win and opens the popup.
  engine::Handle<engine::UiRect> rt = rect;

  co_await AnimateMoveAndScale(rt, start, centre, startSize, endSize, toCenterDuration);
  co_await AnimateRotate(rt, rotateTurns, rotateSeconds);
  // The slot is met where it stands now, even if it moved during the first two phases.
  const Vec3 slot = kristalFlyTarget ? kristalFlyTarget->GetTransform().Position() : centre;
  // The sizes are swapped, so the image returns to its first size as it lands.
  co_await AnimateMoveAndScale(rt, centre, slot, endSize, startSize, toHudDuration);

  if (greyKristalHUD) greyKristalHUD->SetActive(false);
  if (colorKristalHUD) colorKristalHUD->SetActive(true);
  // Recorded before the popup opens, so the win is noted by the time its button can leave the
  // scene.
  LevelProgressManager::SetCrystalCollected(engine::Runtime::Get().ActiveSceneName(), crystalId);
  if (flyingHandle) engine::Destroy(flyingHandle.Get());
  if (levelCompletePopup) levelCompletePopup->SetActive(true);
  engine::Time::SetScale(0);
  _stoppedTime = true;
  _isCompleting = false;
}

engine::Routine LevelCompleteController::AnimateMoveAndScale(engine::Handle<engine::UiRect> rt,
                                                             Vec3 fromPos, Vec3 toPos,
                                                             Vec2 fromSize, Vec2 toSize,
                                                             float duration) {
  float t = 0;
  while (rt) {
    // Tested before the step: with a duration of 0.5 and frames of 0.2, t goes 0.2, 0.4, 0.6 and k
    // goes 0.4, 0.8, 1, and the next pass ends the loop. A duration of 0 places the image at once,
    // without waiting a frame.
    if (t >= duration) {
      rt->GetTransform().SetPosition(toPos);
      rt->SetExtraSize(toSize);
      co_return;
    }
    t += engine::Time::UnscaledDelta();
    const float k = duration <= 0 ? 1.0f : std::clamp(t / duration, 0.0f, 1.0f);
    rt->GetTransform().SetPosition(fromPos + (toPos - fromPos) * k);
    rt->SetExtraSize(fromSize + (toSize - fromSize) * k);
    co_await engine::NextFrame();
  }
}

engine::Routine LevelCompleteController::AnimateRotate(engine::Handle<engine::UiRect> rt,
                                                       float turns, float seconds) {
  if (!rt) co_return;
  const float total = turns * 360.0f;
  const engine::Quat start = rt->GetTransform().Rotation();
  float t = 0;
  while (rt) {
    if (t >= seconds) {
      // Back to the exact start, so a fractional number of turns leaves no tilt.
      rt->GetTransform().SetRotation(start);
      co_return;
    }
    t += engine::Time::UnscaledDelta();
    const float k = seconds <= 0 ? 1.0f : std::clamp(t / seconds, 0.0f, 1.0f);
    // Two turns make 720 degrees, so at k = 0.25 the image stands 180 degrees from its start.
    rt->GetTransform().SetRotation(engine::TurnAboutZ(start, k * total));
    co_await engine::NextFrame();
  }
}

void LevelCompleteController::GoToMap() {
  // Time runs again before the home scene is requested, and clearing the flag leaves OnDestroy
  // nothing to restore.
  engine::Time::SetScale(1);
  _stoppedTime = false;
  engine::Runtime::Get().LoadScene(homeSceneName);
}
