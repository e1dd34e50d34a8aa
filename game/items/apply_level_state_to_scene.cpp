/*
 * Makes two passes over the scene on its first frame, lamps matched with the save by number and
 * other objects by id, both under the active scene's name. It only switches objects off, so
 * without a save service the scene stays as loaded.
 */
#include "game/items/apply_level_state_to_scene.h"

#include "engine/platform/number_text.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/core/save_service.h"
#include "game/core/world_object_id.h"
#include "game/items/lamp_quiz_trigger.h"

NMT_REGISTER_COMPONENT(ApplyLevelStateToScene);

void ApplyLevelStateToScene::OnFirstFrame() {
  const std::string scene = engine::Runtime::Get().ActiveSceneName();
  for (LampQuizTrigger* lamp : engine::FindAll<LampQuizTrigger>(true)) {
    if (!lamp->IsAlive()) continue;
    auto number = lamp->LampNumber(false);
    SaveService* save = SaveService::Instance();
    // A lamp without a valid number cannot be matched with the save and stays visible.
    if (!number || !save || !save->IsLampRewarded(scene, *number)) continue;
    if (lamp->rewardWorldObject) lamp->rewardWorldObject->SetActive(false);
    lamp->GetEntity().SetActive(false);
  }
  SaveService* save = SaveService::Instance();
  if (!save) return;
  for (WorldObjectId* object : engine::FindAll<WorldObjectId>(true)) {
    if (!object->IsAlive() || object->id.empty()) continue;
    if (save->IsWorldObjectCollected(scene, object->id)) object->GetEntity().SetActive(false);
  }
}
