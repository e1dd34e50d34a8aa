/*
 * Forwards pointer events to the linked player: a press passes direction to MobileMove, while a
 * release or an exit calls MobileStop; with no player linked, the events do nothing.
 */
#include "game/world/mobile_move_button.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"

NMT_REGISTER_COMPONENT(MobileMoveButton);

void MobileMoveButton::DescribeFields(engine::FieldList<MobileMoveButton>& f) {
  f.Field("player", &MobileMoveButton::player).Field("direction", &MobileMoveButton::direction);
}

void MobileMoveButton::OnPointerDown(engine::PointerEvent&) {
  if (player) player->MobileMove(direction);
}

void MobileMoveButton::OnPointerUp(engine::PointerEvent&) {
  if (player) player->MobileStop();
}

void MobileMoveButton::OnPointerExit(engine::PointerEvent&) {
  if (player) player->MobileStop();
}
