#pragma once
// A developer's menu: a drop-down of scenes, and resets of the chosen one or of the current
// one, each through the replay prompt. Hidden when created; a button toggles it.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/ui/dropdown.h"

class ReplayLevelPromptUI;

class DevResetMenuUI : public engine::Component {
 public:
  // UI
  engine::Handle<engine::Entity> root;
  engine::Handle<engine::Dropdown> sceneDropdown;
  engine::Handle<ReplayLevelPromptUI> replayPrompt;
  // Scenes source
  bool useBuildSettingsScenes = true;
  std::vector<std::string> manualSceneNames;
  bool includeActiveSceneFirst = true;

  void ToggleMenu();
  void ResetSelectedWithPrompt();
  void ResetCurrentWithPrompt();

  // The names the drop-down lists, built before the first frame.
  const std::vector<std::string>& Scenes() const { return scenes; }

  static void DescribeFields(engine::FieldList<DevResetMenuUI>& f);
  static void DescribeMethods(engine::MethodList<DevResetMenuUI>& m);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  void BuildSceneList();
  void FillDropdown();
  std::string GetSelectedScene() const;

  std::vector<std::string> scenes;
};
