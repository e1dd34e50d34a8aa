#include "game/home/scene_loader.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/items/inventory_panel_ui.h"

NMT_REGISTER_COMPONENT(SceneLoader);

void SceneLoader::DescribeFields(engine::FieldList<SceneLoader>& f) {
  f.Field("homeSceneName", &SceneLoader::homeSceneName);
}

void SceneLoader::DescribeMethods(engine::MethodList<SceneLoader>& m) {
  m.Method("LoadHome", &SceneLoader::LoadHome);
}

// The time scale is left as it is: the level's completion puts it back when its scene goes.
void SceneLoader::LoadHome() {
  engine::Runtime& runtime = engine::Runtime::Get();
  if (runtime.IsSceneLoadPending()) return;  // another scene is already on its way
  if (auto* panel = engine::FindFirst<InventoryPanelUI>()) panel->Hide();
  runtime.LoadScene(homeSceneName);
}
