#pragma once
// A world object that takes one inventory item: dropped on it, the required item switches its
// world over (before-object off, after-object on, a new sprite, a follow-up lamp) and the
// applied state is saved under the object's WorldObjectId, together with the on/off states of
// the keyed objects below its after-object; the scene shows it all again when it is loaded.
#include <memory>
#include <string>

#include "engine/render/picture.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/world/sprite.h"
#include "game/items/item_definition.h"

class LampQuizTrigger;

class WorldItemDropTarget : public engine::Component {
 public:
  ItemPtr requiredItem;  // "Який предмет очікуємо з інвентаря"; compared by its id
  bool consumeItem = true;
  bool oneTime = true;
  engine::Handle<engine::Entity> objectBefore;
  engine::Handle<engine::Entity> objectAfter;
  engine::Handle<engine::Sprite> spriteRenderer;  // "Опціонально: заміна спрайта"
  std::shared_ptr<const engine::Picture> newSprite;
  engine::Handle<engine::Entity> lampObjectToEnable;  // "Опціонально: лампочка/квіз після взаємодії"
  engine::Handle<LampQuizTrigger> lampToEnable;
  bool saveState = true;  // "Save"
  // "Яке значення ставимо у worldState коли interaction спрацював"
  std::int32_t appliedStateValue = 1;
  static void DescribeFields(engine::FieldList<WorldItemDropTarget>& f);
  static void DescribeMethods(engine::MethodList<WorldItemDropTarget>& m);

  bool TryApplyItem(const ItemPtr& item);
  void SaveObjectAfterTreeFinalState();
  void ForceRefreshFromSave();

  bool IsUsed() const { return _used; }
  // The id of the WorldObjectId on this object; empty when there is none.
  std::string Key() const;

 protected:
  void OnFirstFrame() override;

 private:
  void ApplySavedState();
  void SetVisualState(bool applied);
  void EnableLampIfNeeded();
  void RestoreObjectAfterChildrenState();
  void SaveObjectAfterChildrenState();

  bool _used = false;
};
