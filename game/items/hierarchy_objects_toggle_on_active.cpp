/*
 * Enabling runs two passes over the configured handles, first switching objects off, then on, and
 * records the new state of those that qualify. Before an object is switched on, a drop target
 * above it may first be brought to its applied state, since an object under a hidden parent would
 * stay invisible. The states noted in _prev during the passes are what disabling plays back when
 * revertOnDisable is set.
 */
#include "game/items/hierarchy_objects_toggle_on_active.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/core/save_service.h"
#include "game/core/world_object_id.h"
#include "game/items/world_item_drop_target.h"

NMT_REGISTER_COMPONENT(HierarchyObjectsToggleOnActive);

void HierarchyObjectsToggleOnActive::DescribeFields(
    engine::FieldList<HierarchyObjectsToggleOnActive>& f) {
  f.Field("disableOnEnable", &HierarchyObjectsToggleOnActive::disableOnEnable)
      .Field("enableOnEnable", &HierarchyObjectsToggleOnActive::enableOnEnable)
      .Field("persistToSave", &HierarchyObjectsToggleOnActive::persistToSave)
      .Field("onlyIfUnderDropTarget", &HierarchyObjectsToggleOnActive::onlyIfUnderDropTarget)
      .Field("revertOnDisable", &HierarchyObjectsToggleOnActive::revertOnDisable);
}

void HierarchyObjectsToggleOnActive::OnEnable() {
  _prev.clear();
  auto pass = [this](const std::vector<engine::Handle<engine::Entity>>& list, bool desired) {
    // A copy: switching an object may run callbacks that change the lists.
    const auto entries = list;
    for (const auto& handle : entries) {
      engine::Entity* entry = handle.Get();
      if (!entry) continue;
      // Noted before the steps below, which can change the object's own state.
      if (revertOnDisable) _prev.push_back({entry, entry->ActiveSelf()});
      if (desired) EnsureDropTargetAfterIsActiveIfNeeded(*entry);
      // Showing the after-object can run callbacks that destroy this entry, so the handle is
      // tested again before the reference is used; the test after SetActive has the same reason.
      if (!handle) continue;
      entry->SetActive(desired);
      if (persistToSave && handle) PersistActiveStateIfNeeded(*entry, desired);
    }
  };
  pass(disableOnEnable, false);
  pass(enableOnEnable, true);
  if (persistToSave)
    if (SaveService* save = SaveService::Instance()) save->SaveNow();
}

void HierarchyObjectsToggleOnActive::OnDisable() {
  if (!revertOnDisable) return;
  // Copied because SetActive can run callbacks that enable this component again, and OnEnable
  // clears _prev.
  const auto records = _prev;
  for (const PrevState& record : records)
    if (record.go) record.go->SetActive(record.wasActive);
  if (persistToSave)
    if (SaveService* save = SaveService::Instance()) save->SaveNow();
}

void HierarchyObjectsToggleOnActive::EnsureDropTargetAfterIsActiveIfNeeded(engine::Entity& target) {
  auto* dropTarget = target.GetComponentInParent<WorldItemDropTarget>(true);
  if (!dropTarget || !dropTarget->objectAfter) return;
  engine::Entity* after = dropTarget->objectAfter.Get();
  if (!target.IsChildOf(after)) return;
  SaveService* save = SaveService::Instance();
  // An after-object already visible needs no help; without a save service neither the recorded
  // state nor the objects change.
  if (after->ActiveInHierarchy() || !save) return;
  const std::string key = dropTarget->Key();
  if (key.empty()) return;
  save->SetWorldState(engine::Runtime::Get().ActiveSceneName(), key,
                      dropTarget->appliedStateValue);
  if (dropTarget->objectBefore) dropTarget->objectBefore->SetActive(false);
  if (dropTarget->objectAfter) dropTarget->objectAfter->SetActive(true);
}

void HierarchyObjectsToggleOnActive::PersistActiveStateIfNeeded(engine::Entity& object,
                                                                 bool active) {
  SaveService* save = SaveService::Instance();
  if (!save) return;
  if (onlyIfUnderDropTarget && !object.GetComponentInParent<WorldItemDropTarget>(true)) return;
  auto* id = object.GetComponent<WorldObjectId>();
  // Without an id the object is still switched, but nothing is recorded for it.
  if (!id || id->id.empty()) return;
  save->SetWorldState(engine::Runtime::Get().ActiveSceneName(), id->id, active ? 1 : 0);
}
