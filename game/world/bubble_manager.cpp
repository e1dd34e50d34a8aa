/*
 * The first manager claims the static handle, and another one created while it lives destroys its
 * own object. ShowBubble builds the bubble whenever its handle is empty, then places, scales and
 * fills it on every successful call. HideBubble just switches the sprite off, so the object is
 * kept for the next speaker.
 */
#include "game/world/bubble_manager.h"

#include "engine/assets/asset_field.h"
#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"

NMT_REGISTER_COMPONENT(BubbleManager);

void BubbleManager::DescribeFields(engine::FieldList<BubbleManager>& f) {
  f.Field("bubblePrefab", &BubbleManager::bubblePrefab)
      .Field("offsetFromNpc", &BubbleManager::offsetFromNpc)
      .Field("bubbleScale", &BubbleManager::bubbleScale);
}

void BubbleManager::OnCreate() {
  if (_instance && _instance.Get() != this) {
    engine::Destroy(&GetEntity());
    return;
  }
  _instance = this;
  if (!bubblePrefab)
    engine::Log::Error("[BubbleManager] bubblePrefab не заданий: бульбашок не буде", DisplayName());
}

void BubbleManager::ShowBubble(engine::Entity* npc,
                               const std::shared_ptr<const engine::Picture>& sprite) {
  if (!npc || !sprite) {
    engine::Log::Warning("[BubbleManager] npc або sprite = null", DisplayName());
    return;
  }
  if (!_currentBubble) {
    if (!bubblePrefab) return;
    // A character at the root has no parent, so the bubble goes under the character itself.
    engine::Entity* parent = npc->Parent() ? npc->Parent() : npc;
    engine::Entity* bubble = engine::Instantiate(bubblePrefab, parent);
    if (!bubble) return;
    _currentBubble = bubble;
    engine::Sprite* renderer = bubble->GetComponent<engine::Sprite>();
    _currentRenderer = renderer ? renderer : bubble->AddComponent<engine::Sprite>();
  }
  engine::Transform& t = _currentBubble->GetTransform();
  // With the default offset, a character at (5, 0, 0) gets its bubble at (4, 2, 0).
  t.SetPosition(npc->GetTransform().Position() + offsetFromNpc);
  t.SetLocalScale({bubbleScale, bubbleScale, bubbleScale});
  if (_currentRenderer) {
    _currentRenderer->picture = sprite;
    // Needed because an earlier HideBubble may have left the sprite off.
    _currentRenderer->SetEnabled(true);
  }
}

void BubbleManager::HideBubble() {
  if (_currentRenderer) _currentRenderer->SetEnabled(false);
}
