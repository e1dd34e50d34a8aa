#pragma once
// The prompt that offers to play a won level again from scratch: Yes resets the level's saved
// record and opens it, No closes the prompt. The component sits on the prompt's own root.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

class ReplayLevelPromptUI : public engine::Component {
 public:
  // UI: root and messageText lay the prompt out in its file; the prompt itself does not read them.
  engine::Handle<engine::Entity> root;
  engine::Handle<engine::Label> messageText;
  engine::Handle<engine::Button> yesButton;
  engine::Handle<engine::Button> noButton;

  // The scene Yes would reset and open; empty when nothing is pending.
  std::string pendingSceneName;

  void ShowForScene(std::string sceneName);
  void HideImmediate();

  static void DescribeFields(engine::FieldList<ReplayLevelPromptUI>& f);
  static void DescribeMethods(engine::MethodList<ReplayLevelPromptUI>& m);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void OnYes();
  void OnNo();

  int _yesToken = 0;
  int _noToken = 0;
};
