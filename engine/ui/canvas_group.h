#pragma once
// Settings for a whole UI subtree: its alpha (multiplied down the tree), whether its
// controls can be used, and whether it takes part in pointer raycasts at all.
#include "engine/scene/component.h"
#include "engine/serial/fields.h"

namespace engine {

class Entity;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreGroupsAbove = false;  // groups above this one have no effect below it
  static void DescribeFields(FieldList<CanvasGroup>& f);

  void SetAlpha(float a) { alpha = a; }
  void SetInteractable(bool on) { interactable = on; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts = on; }

  // What the enabled groups on `entity` and above it decide.
  static bool AllowsInteraction(const Entity& entity);
  static bool AllowsRaycasts(const Entity& entity);
};

// Cuts the drawing and the pointer hits of everything below its object to its rectangle.
class RectClip : public Component {
 public:
  static void DescribeFields(FieldList<RectClip>&) {}
};

}  // namespace engine
