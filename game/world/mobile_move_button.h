#pragma once
// An on-screen arrow: while a finger is down on it the player walks that way; lifting the
// finger or sliding it off the arrow stops the player.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/pointer_events.h"
#include "game/world/player_movement.h"

class MobileMoveButton : public engine::Component,
                         public engine::PointerDownHandler,
                         public engine::PointerUpHandler,
                         public engine::PointerExitHandler {
 public:
  engine::Handle<PlayerMovement> player;
  float direction = 1;  // -1 = left, +1 = right

  void OnPointerDown(engine::PointerEvent& e) override;
  void OnPointerUp(engine::PointerEvent& e) override;
  void OnPointerExit(engine::PointerEvent& e) override;

  static void DescribeFields(engine::FieldList<MobileMoveButton>& f);
};
