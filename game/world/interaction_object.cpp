/*
 * Steps through a list of pictures by tap and by timer, using calls scheduled by method name.
 * OnTap starts or advances the sequence, and NextSprite hands over to EndDialog past the last
 * picture. The bubble belongs to a shared manager; without one the steps still run but show
 * nothing.
 */
#include "game/world/interaction_object.h"

#include "engine/assets/asset_field.h"
#include "engine/scene/registry.h"
#include "game/world/bubble_manager.h"

NMT_REGISTER_COMPONENT(InteractionObject);

void InteractionObject::DescribeFields(engine::FieldList<InteractionObject>& f) {
  f.Field("bubbleSprites", &InteractionObject::bubbleSprites)
      .Field("displayTime", &InteractionObject::displayTime);
}

void InteractionObject::DescribeMethods(engine::MethodList<InteractionObject>& m) {
  m.Method("NextSprite", &InteractionObject::NextSprite)
      .Method("EndDialog", &InteractionObject::EndDialog);
}

void InteractionObject::OnTap() {
  if (bubbleSprites.empty()) return;
  if (!_npc) _npc = FindNpcTransform();
  if (!_npc) return;

  // A lone picture leaves _dialogActive false, so each tap comes back here and restarts the delay.
  if (bubbleSprites.size() == 1) {
    Show(0);
    CancelCall("EndDialog");
    CallLater("EndDialog", displayTime);
  } else if (_dialogActive) {
    NextSprite();  // the repeating advance keeps its own schedule
  } else {
    _currentIndex = 0;
    _dialogActive = true;
    Show(0);
    CancelCall("NextSprite");
    // With three pictures and a displayTime of 2, the advances come at 2, 4 and 6 seconds, and the
    // third ends the dialogue.
    CallRepeating("NextSprite", displayTime, displayTime);
  }
}

void InteractionObject::NextSprite() {
  ++_currentIndex;
  if (_currentIndex < static_cast<int>(bubbleSprites.size()))
    Show(_currentIndex);
  else
    EndDialog();
}

void InteractionObject::EndDialog() {
  _dialogActive = false;
  _currentIndex = -1;
  CancelCall("NextSprite");
  CancelCall("EndDialog");
  if (BubbleManager* bubbles = BubbleManager::Instance()) bubbles->HideBubble();
  _npc.Reset();
}

void InteractionObject::Show(int index) {
  if (BubbleManager* bubbles = BubbleManager::Instance())
    bubbles->ShowBubble(_npc.Get(), bubbleSprites[static_cast<std::size_t>(index)]);
}
