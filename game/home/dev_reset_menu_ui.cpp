/*
 * Builds a list of distinct scene names before the first frame, copies it into the drop-down, and
 * passes the chosen or the active name to the replay prompt. The drop-down's value is used as an
 * index into `scenes`, so the list is built before the options are filled and both must keep the
 * same order.
 */
#include "game/home/dev_reset_menu_ui.h"

#include <algorithm>

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/home/replay_level_prompt_ui.h"

NMT_REGISTER_COMPONENT(DevResetMenuUI);

void DevResetMenuUI::DescribeFields(engine::FieldList<DevResetMenuUI>& f) {
  f.Field("root", &DevResetMenuUI::root)
      .Field("sceneDropdown", &DevResetMenuUI::sceneDropdown)
      .Field("replayPrompt", &DevResetMenuUI::replayPrompt)
      .Field("useBuildSettingsScenes", &DevResetMenuUI::useBuildSettingsScenes)
      .Field("manualSceneNames", &DevResetMenuUI::manualSceneNames)
      .Field("includeActiveSceneFirst", &DevResetMenuUI::includeActiveSceneFirst);
}

void DevResetMenuUI::DescribeMethods(engine::MethodList<DevResetMenuUI>& m) {
  m.Method("ToggleMenu", &DevResetMenuUI::ToggleMenu)
      .Method("ResetSelectedWithPrompt", &DevResetMenuUI::ResetSelectedWithPrompt)
      .Method("ResetCurrentWithPrompt", &DevResetMenuUI::ResetCurrentWithPrompt);
}

void DevResetMenuUI::OnCreate() {
  // Without a panel the menu's own object is switched off, and ToggleMenu, which needs `root`,
  // does not bring it back.
  if (root)
    root->SetActive(false);
  else
    GetEntity().SetActive(false);
}

void DevResetMenuUI::OnFirstFrame() {
  BuildSceneList();
  FillDropdown();
}

void DevResetMenuUI::BuildSceneList() {
  scenes.clear();
  auto add = [this](const std::string& name) {
    // The first occurrence wins, so an active scene added up front is not repeated by the source:
    // "L3" active with a source of L1, L3 gives L3, L1.
    if (name.empty() || std::find(scenes.begin(), scenes.end(), name) != scenes.end()) return;
    scenes.push_back(name);
  };
  engine::Runtime& runtime = engine::Runtime::Get();
  if (includeActiveSceneFirst) add(runtime.ActiveSceneName());
  // The build list already holds scene names, not paths.
  const std::vector<std::string> source =
      useBuildSettingsScenes ? runtime.BuildSceneList() : manualSceneNames;
  for (const std::string& name : source) add(name);
}

void DevResetMenuUI::FillDropdown() {
  engine::Dropdown* dropdown = sceneDropdown.Get();
  if (!dropdown) return;
  const int before = dropdown->Value();
  dropdown->ClearOptions();
  dropdown->AddOptions(scenes);
  const std::string& active = engine::Runtime::Get().ActiveSceneName();
  auto it = std::find(scenes.begin(), scenes.end(), active);
  if (it != scenes.end())
    dropdown->SetValue(static_cast<int>(it - scenes.begin()));
  else
    dropdown->SetValueSilently(before);  // clearing the options must not move the choice
}

std::string DevResetMenuUI::GetSelectedScene() const {
  const engine::Dropdown* dropdown = sceneDropdown.Get();
  if (!dropdown) return "";
  const int index = dropdown->Value();
  // The drop-down's value can lie outside the list: 0 with no names, or 5 with one. The empty
  // result means "nothing chosen", and ResetSelectedWithPrompt then leaves the prompt closed.
  if (index < 0 || index >= static_cast<int>(scenes.size())) return "";
  return scenes[static_cast<std::size_t>(index)];
}

void DevResetMenuUI::ResetSelectedWithPrompt() {
  if (!replayPrompt) return;
  std::string scene = GetSelectedScene();
  if (!scene.empty()) replayPrompt->ShowForScene(scene);
}

void DevResetMenuUI::ResetCurrentWithPrompt() {
  if (!replayPrompt) return;
  replayPrompt->ShowForScene(engine::Runtime::Get().ActiveSceneName());
}

void DevResetMenuUI::ToggleMenu() {
  if (!root) return;
  root->SetActive(!root->ActiveSelf());
}
