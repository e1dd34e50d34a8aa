#pragma once
// The end of a level: the tapped crystal flies as a picture to the middle of the screen,
// grows, spins and flies into the HUD's crystal slot; the HUD's crystal turns coloured, the
// level is recorded as won, the popup opens and game time stops until its button leads home.
// The sequence runs on real time, whatever the time scale.
#include <string>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

class CrystalCollectible;

class LevelCompleteController : public engine::Component {
 public:
  // Scene mapping
  std::string homeSceneName = "HomeScene";
  // HUD refs (Canvas_HUD)
  engine::Handle<engine::Canvas> hudCanvas;
  engine::Handle<engine::UiRect> kristalFlyTarget;
  engine::Handle<engine::Entity> greyKristalHUD;
  engine::Handle<engine::Entity> colorKristalHUD;
  // Collect animation
  float toCenterDuration = 0.35f;
  float centerScaleMul = 2.2f;
  float rotateSeconds = 0.45f;
  float rotateTurns = 2;
  float toHudDuration = 0.45f;
  // Popup
  engine::Handle<engine::Entity> levelCompletePopup;
  engine::Handle<engine::Button> btnToMap;

  void CollectCrystal(CrystalCollectible* crystal);
  bool IsCompleting() const { return _isCompleting; }

  static void DescribeFields(engine::FieldList<LevelCompleteController>& f);
  static void DescribeMethods(engine::MethodList<LevelCompleteController>& m);

 protected:
  void OnCreate() override;
  void OnDisable() override { RestoreStoppedTime(); }
  void OnDestroy() override;

 private:
  engine::Routine CompleteLevelRoutine(engine::Handle<CrystalCollectible> crystal);
  engine::Routine AnimateMoveAndScale(engine::Handle<engine::UiRect> rt, engine::Vec3 fromPos,
                                      engine::Vec3 toPos, engine::Vec2 fromSize,
                                      engine::Vec2 toSize, float duration);
  engine::Routine AnimateRotate(engine::Handle<engine::UiRect> rt, float turns, float seconds);
  void GoToMap();
  // A won level stops time; whatever road leaves it, the next scene starts at scale 1.
  void RestoreStoppedTime();

  bool _isCompleting = false;
  bool _stoppedTime = false;
  engine::Handle<engine::Button> _boundButton;
};
