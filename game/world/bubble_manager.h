#pragma once
// The scene's one speech bubble: made from its template on first use under the first
// speaking character's parent, then only moved to whoever speaks and shown or hidden.
#include <memory>

#include "engine/math/math.h"
#include "engine/render/picture.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/template.h"
#include "engine/serial/fields.h"
#include "engine/world/sprite.h"

class BubbleManager : public engine::Component {
 public:
  // The scene's manager; a manager of an unloaded scene reads as absent.
  static BubbleManager* Instance() { return _instance.Get(); }

  // Visual
  std::shared_ptr<const engine::Template> bubblePrefab;
  engine::Vec3 offsetFromNpc{-1, 2, 0};
  float bubbleScale = 2.5f;

  void ShowBubble(engine::Entity* npc, const std::shared_ptr<const engine::Picture>& sprite);
  void HideBubble();
  engine::Entity* CurrentBubble() const { return _currentBubble.Get(); }

  static void DescribeFields(engine::FieldList<BubbleManager>& f);

 protected:
  void OnCreate() override;

 private:
  static inline engine::Handle<BubbleManager> _instance;
  engine::Handle<engine::Entity> _currentBubble;
  engine::Handle<engine::Sprite> _currentRenderer;
};
