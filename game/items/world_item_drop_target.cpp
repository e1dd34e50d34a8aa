/*
 * Switches a world object over when its item is dropped on it, records that in the save, and shows
 * it again on the first frame. TryApplyItem and ApplySavedState share SetVisualState and
 * EnableLampIfNeeded; the first also writes the target's own key, the second also restores the
 * keyed descendants. Both set _used, and SaveObjectAfterTreeFinalState does nothing while it is
 * false. Saved values are looked up by active scene name and WorldObjectId.
 */
#include "game/items/world_item_drop_target.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/audio/audio_service.h"
#include "game/core/save_service.h"
#include "game/core/world_object_id.h"
#include "game/items/lamp_quiz_trigger.h"

NMT_REGISTER_COMPONENT(WorldItemDropTarget);

namespace {

const std::string& SceneName() { return engine::Runtime::Get().ActiveSceneName(); }

bool IsListedCollected(const SaveService& save, const engine::Entity* e) {
  if (!e) return false;
  auto* id = e->GetComponent<WorldObjectId>();
  return id && save.IsWorldObjectCollected(SceneName(), id->id);
}

// The keyed objects below `root` that the target saves and restores, listed once and in the
// engine's depth-first order; lamps keep their own state.
std::vector<std::pair<engine::Handle<engine::Entity>, std::string>> KeyedDescendants(
    const engine::Entity& root) {
  std::vector<std::pair<engine::Handle<engine::Entity>, std::string>> out;
  for (engine::Entity* e : root.Descendants()) {
    // Only the lamp's own entity is passed over; keyed objects below it are still listed.
    if (e->GetComponent<LampQuizTrigger>()) continue;
    auto* id = e->GetComponent<WorldObjectId>();
    if (!id || id->id.empty()) continue;
    out.emplace_back(e, id->id);
  }
  return out;
}

}  // namespace

void WorldItemDropTarget::DescribeFields(engine::FieldList<WorldItemDropTarget>& f) {
  f.Field("requiredItem", &WorldItemDropTarget::requiredItem)
      .Field("consumeItem", &WorldItemDropTarget::consumeItem)
      .Field("oneTime", &WorldItemDropTarget::oneTime)
      .Field("objectBefore", &WorldItemDropTarget::objectBefore)
      .Field("objectAfter", &WorldItemDropTarget::objectAfter)
      .Field("spriteRenderer", &WorldItemDropTarget::spriteRenderer)
      .Field("newSprite", &WorldItemDropTarget::newSprite)
      .Field("lampObjectToEnable", &WorldItemDropTarget::lampObjectToEnable)
      .Field("lampToEnable", &WorldItemDropTarget::lampToEnable)
      .Field("saveState", &WorldItemDropTarget::saveState)
      .Field("appliedStateValue", &WorldItemDropTarget::appliedStateValue);
}

void WorldItemDropTarget::DescribeMethods(engine::MethodList<WorldItemDropTarget>& m) {
  m.Method("ForceRefreshFromSave", &WorldItemDropTarget::ForceRefreshFromSave)
      .Method("SaveObjectAfterTreeFinalState", &WorldItemDropTarget::SaveObjectAfterTreeFinalState);
}

std::string WorldItemDropTarget::Key() const {
  auto* id = GetComponent<WorldObjectId>();
  return id ? id->id : std::string();
}

bool WorldItemDropTarget::TryApplyItem(const ItemPtr& item) {
  if (oneTime && _used) return false;
  // Ids are compared, not pointers, so two items that both have an empty id match.
  if (!item || !requiredItem || item->id != requiredItem->id) return false;
  _used = true;
  // The after-object goes on before the lamp, so a lamp below it is already in an active hierarchy
  // when it is enabled.
  SetVisualState(true);
  if (AudioService* audio = AudioService::Instance()) audio->PlayById(AudioBus::SFX, "inv.get");
  EnableLampIfNeeded();
  SaveService* save = SaveService::Instance();
  const std::string key = Key();
  if (saveState && save && !key.empty()) save->SetWorldState(SceneName(), key, appliedStateValue);
  return true;
}

void WorldItemDropTarget::SetVisualState(bool applied) {
  if (objectBefore) objectBefore->SetActive(!applied);
  if (objectAfter) objectAfter->SetActive(applied);
  // The picture changes only towards applied; SetVisualState(false) leaves the renderer as it is.
  if (applied && spriteRenderer && newSprite) spriteRenderer->picture = newSprite;
}

void WorldItemDropTarget::EnableLampIfNeeded() {
  // One collected lamp, by either reference, keeps both off. Without a save service there is
  // nothing to check and both are switched on.
  if (const SaveService* save = SaveService::Instance()) {
    if (IsListedCollected(*save, lampObjectToEnable.Get())) return;
    if (lampToEnable && IsListedCollected(*save, &lampToEnable->GetEntity())) return;
  }
  if (lampObjectToEnable) lampObjectToEnable->SetActive(true);
  if (LampQuizTrigger* lamp = lampToEnable.Get()) {
    // One enable: the lamp's own enable step hides it again when its reward was paid.
    lamp->SetEnabled(true);
    // The handle is read again because enabling runs the lamp's own code, after which it may be
    // empty.
    if (lampToEnable) lampToEnable->GetEntity().SetActive(true);
  }
}

void WorldItemDropTarget::OnFirstFrame() { ApplySavedState(); }

void WorldItemDropTarget::ForceRefreshFromSave() { ApplySavedState(); }

void WorldItemDropTarget::ApplySavedState() {
  SaveService* save = SaveService::Instance();
  const std::string key = Key();
  if (!saveState || !save || key.empty()) {
    SetVisualState(false);
    return;
  }
  // A missing value reads as 0 and the test is for equality, so an appliedStateValue of 0 counts
  // as applied with nothing saved, while a saved 2 against 1 does not.
  const int value = save->GetWorldState(SceneName(), key, 0);
  _used = value == appliedStateValue;
  SetVisualState(_used);
  if (_used) {
    // Must follow SetVisualState: the restore returns early unless the after-object is active in
    // the hierarchy.
    RestoreObjectAfterChildrenState();
    EnableLampIfNeeded();
  }
}

void WorldItemDropTarget::RestoreObjectAfterChildrenState() {
  SaveService* save = SaveService::Instance();
  if (!save || !objectAfter || !objectAfter->ActiveInHierarchy()) return;
  for (auto& [entity, id] : KeyedDescendants(*objectAfter)) {
    if (!entity) continue;  // gone while an earlier one was switched
    // The entity's own flag is the fallback, so an object with no saved value stays as the scene
    // has it. Of the saved values only 1 means on; 0 and 2 both switch it off.
    const int value = save->GetWorldState(SceneName(), id, entity->ActiveSelf() ? 1 : 0);
    entity->SetActive(value == 1);
  }
}

void WorldItemDropTarget::SaveObjectAfterChildrenState() {
  SaveService* save = SaveService::Instance();
  if (!saveState || !save || !objectAfter || !objectAfter->ActiveInHierarchy()) return;
  for (auto& [entity, id] : KeyedDescendants(*objectAfter)) {
    if (!entity) continue;
    save->SetWorldState(SceneName(), id, entity->ActiveSelf() ? 1 : 0);
  }
}

void WorldItemDropTarget::SaveObjectAfterTreeFinalState() {
  if (!_used) return;
  // Puts the after-object back on first, since the save below skips an inactive one.
  SetVisualState(true);
  SaveObjectAfterChildrenState();
}
