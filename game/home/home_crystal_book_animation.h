#pragma once
// The crystal book of the home screen: one slot per level button, in the buttons' sibling
// order. Before its first frame it places the crystals of won levels, picks the white or the
// green book, and flies the crystal just won from its button into its slot.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/picture.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "engine/serial/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

class HomeLevelButtonScoreUI;

class HomeCrystalBookAnimation : public engine::Component {
 public:
  static constexpr int kGreenBookLevels = 12;

  // Canvas
  engine::Handle<engine::Canvas> homeCanvas;
  engine::Handle<engine::Image> bookImage;
  // Book sprites
  std::shared_ptr<const engine::Picture> bookWhiteSprite;
  std::shared_ptr<const engine::Picture> bookGreenSprite;
  // Crystal slots (order must match buttons)
  std::vector<engine::Handle<engine::UiRect>> crystalTargets;
  std::vector<engine::Handle<engine::Entity>> placedCrystals;
  // Fly anim
  float flyDuration = 0.6f;
  float rotateTurns = 1.5f;
  engine::Vec2 flySize{120, 120};

  // The level buttons in slot order, found before the first frame.
  const std::vector<engine::Handle<HomeLevelButtonScoreUI>>& Buttons() const { return buttons; }

  static void DescribeFields(engine::FieldList<HomeCrystalBookAnimation>& f);

 protected:
  void OnFirstFrame() override;

 private:
  void ChooseBookSprite();
  engine::Routine PlayReturnAnimation(std::string sceneName);

  std::vector<engine::Handle<HomeLevelButtonScoreUI>> buttons;
};
