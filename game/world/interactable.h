#pragma once
// What a tap on the world reaches: TapInteraction calls OnTap on the component found on the
// tapped collider's own object (a character's dialogue, the crystal, a lamp).
class IInteractable {
 public:
  virtual ~IInteractable() = default;
  virtual void OnTap() = 0;
};
