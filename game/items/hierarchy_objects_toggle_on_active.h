#pragma once
// Switches two lists of objects off and on each time it is enabled, saving the new states of
// the keyed ones as world state (under a drop target only, by default); it can put the old
// states back when it is disabled. An object to be switched on under a drop target's
// after-object that is not shown yet shows that after-object and records the target applied.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"

class HierarchyObjectsToggleOnActive : public engine::Component {
 public:
  struct PrevState {
    engine::Handle<engine::Entity> go;
    bool wasActive = false;
  };

  // On Enable
  std::vector<engine::Handle<engine::Entity>> disableOnEnable;
  std::vector<engine::Handle<engine::Entity>> enableOnEnable;
  // Save integration
  bool persistToSave = true;
  // "Писати в сейв тільки якщо обʼєкт знаходиться під WorldItemDropTarget (у батьках)."
  bool onlyIfUnderDropTarget = true;
  // Optional: revert on Disable
  bool revertOnDisable = false;
  static void DescribeFields(engine::FieldList<HierarchyObjectsToggleOnActive>& f);

  const std::vector<PrevState>& Previous() const { return _prev; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EnsureDropTargetAfterIsActiveIfNeeded(engine::Entity& target);
  void PersistActiveStateIfNeeded(engine::Entity& object, bool active);

  std::vector<PrevState> _prev;
};
