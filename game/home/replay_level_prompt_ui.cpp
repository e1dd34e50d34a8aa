/*
 * Carries one scene name from the moment the prompt opens to the player's answer. ShowForScene
 * stores the name and activates the entity, and the listeners added in OnCreate lead the two
 * buttons to OnNo, which drops the name, or OnYes, which takes it, resets that level and asks the
 * runtime for the scene.
 */
#include "game/home/replay_level_prompt_ui.h"

#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/core/save_service.h"

NMT_REGISTER_COMPONENT(ReplayLevelPromptUI);

void ReplayLevelPromptUI::DescribeFields(engine::FieldList<ReplayLevelPromptUI>& f) {
  f.Field("root", &ReplayLevelPromptUI::root)
      .Field("messageText", &ReplayLevelPromptUI::messageText)
      .Field("yesButton", &ReplayLevelPromptUI::yesButton)
      .Field("noButton", &ReplayLevelPromptUI::noButton);
}

void ReplayLevelPromptUI::DescribeMethods(engine::MethodList<ReplayLevelPromptUI>& m) {
  m.Method("ShowForScene", &ReplayLevelPromptUI::ShowForScene)
      .Method("HideImmediate", &ReplayLevelPromptUI::HideImmediate);
}

void ReplayLevelPromptUI::OnCreate() {
  if (yesButton) _yesToken = yesButton->onClick.AddListener([this] { OnYes(); });
  if (noButton) _noToken = noButton->onClick.AddListener([this] { OnNo(); });
}

void ReplayLevelPromptUI::OnDestroy() {
  // The listeners capture this, so they must not stay on the buttons after the component is gone.
  if (yesButton) yesButton->onClick.RemoveListener(_yesToken);
  if (noButton) noButton->onClick.RemoveListener(_noToken);
}

void ReplayLevelPromptUI::OnFirstFrame() {
  // A prompt saved open in its scene closes here, while one shown before its first frame has a
  // name and stays.
  if (pendingSceneName.empty()) HideImmediate();
}

void ReplayLevelPromptUI::ShowForScene(std::string sceneName) {
  // The name is set before activation, so a first frame that follows finds it.
  pendingSceneName = std::move(sceneName);
  GetEntity().SetActive(true);
}

void ReplayLevelPromptUI::HideImmediate() { GetEntity().SetActive(false); }

void ReplayLevelPromptUI::OnNo() {
  pendingSceneName.clear();
  HideImmediate();
}

void ReplayLevelPromptUI::OnYes() {
  engine::Runtime& runtime = engine::Runtime::Get();
  if (runtime.IsSceneLoadPending()) return;  // another scene is already on its way
  if (pendingSceneName.empty()) {
    HideImmediate();
    return;
  }
  const std::string name = std::move(pendingSceneName);
  // A moved-from string has no guaranteed content, and the empty name is what marks "nothing
  // pending".
  pendingSceneName.clear();
  HideImmediate();
  SaveService* save = SaveService::Instance();
  if (!save) {
    // Resetting nothing and then opening the level would play it on its old record.
    engine::Log::Error("[ReplayLevelPromptUI] SaveService.Instance is null", GetEntity().Name());
    return;
  }
  // The reset comes before the load, so a name the engine then refuses has still lost its record.
  save->ResetLevel(name);
  runtime.LoadScene(name);
}
