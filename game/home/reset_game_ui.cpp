/*
 * Opens and closes a confirmation panel and, once confirmed, wipes the save and loads the active
 * scene again. ConfirmReset checks for a pending load and a missing save service first, so either
 * one leaves the save and the panel as they were.
 */
#include "game/home/reset_game_ui.h"

#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/core/save_service.h"

NMT_REGISTER_COMPONENT(ResetGameUI);

void ResetGameUI::DescribeFields(engine::FieldList<ResetGameUI>& f) {
  f.Field("confirmPanel", &ResetGameUI::confirmPanel);
}

void ResetGameUI::DescribeMethods(engine::MethodList<ResetGameUI>& m) {
  m.Method("OpenPrompt", &ResetGameUI::OpenPrompt)
      .Method("ClosePrompt", &ResetGameUI::ClosePrompt)
      .Method("ConfirmReset", &ResetGameUI::ConfirmReset);
}

void ResetGameUI::OpenPrompt() {
  if (confirmPanel) confirmPanel->SetActive(true);
}

void ResetGameUI::ClosePrompt() {
  if (confirmPanel) confirmPanel->SetActive(false);
}

void ResetGameUI::ConfirmReset() {
  engine::Runtime& runtime = engine::Runtime::Get();
  if (runtime.IsSceneLoadPending()) return;  // another scene is already on its way
  SaveService* save = SaveService::Instance();
  if (!save) {
    engine::Log::Error("[ResetGameUI] SaveService.Instance is null", GetEntity().Name());
    return;
  }
  save->WipeAll();
  ClosePrompt();
  // The load comes after the wipe, so the new scene's objects start from the erased state.
  runtime.LoadScene(runtime.ActiveSceneName());
}
