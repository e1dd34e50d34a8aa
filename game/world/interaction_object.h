#pragma once
// A character's dialogue: a tap shows its bubble pictures one after another above the
// character, each for displayTime seconds; a tap during the dialogue advances at once.
#include <memory>
#include <vector>

#include "engine/render/picture.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "game/world/base_npc_related.h"
#include "game/world/interactable.h"

class InteractionObject : public BaseNpcRelated, public IInteractable {
 public:
  // Dialogue Sprites
  std::vector<std::shared_ptr<const engine::Picture>> bubbleSprites;
  float displayTime = 2;

  void OnTap() override;

  int CurrentIndex() const { return _currentIndex; }
  bool DialogActive() const { return _dialogActive; }

  static void DescribeFields(engine::FieldList<InteractionObject>& f);
  static void DescribeMethods(engine::MethodList<InteractionObject>& m);

 private:
  void NextSprite();
  void EndDialog();
  void Show(int index);

  int _currentIndex = -1;
  engine::Handle<engine::Entity> _npc;
  bool _dialogActive = false;
};
