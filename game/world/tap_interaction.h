#pragma once
// Turns the player's taps and clicks on the world into OnTap calls: the primary touch (else
// the mouse's left button) pressed this frame, off the interface, through the main camera,
// onto a collider of the interactable layers whose object is an IInteractable.
#include "engine/scene/component.h"
#include "engine/scene/layer_mask.h"
#include "engine/serial/fields.h"

class TapInteraction : public engine::Component {
 public:
  // Які шари вважаємо інтерактивними
  engine::LayerMask interactableLayer;

  static void DescribeFields(engine::FieldList<TapInteraction>& f);

 protected:
  void OnFrame() override;
};
