/*
 * Keeps a label in step with one level's score. OnEnable subscribes to the score event and draws
 * once, HandleChanged passes on only changes to the scene SceneName gives, and Refresh reads the
 * value anew from LevelScoreManager and formats it with ScoreText.
 */
#include "game/home/result_value_ui.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/core/level_score_manager.h"
#include "game/home/score_text.h"

NMT_REGISTER_COMPONENT(ResultValueUI);

void ResultValueUI::DescribeFields(engine::FieldList<ResultValueUI>& f) {
  f.Field("txtResultValue", &ResultValueUI::txtResultValue)
      .Field("sceneNameOverride", &ResultValueUI::sceneNameOverride)
      .Field("roundToInt", &ResultValueUI::roundToInt);
}

std::string ResultValueUI::SceneName() const {
  return sceneNameOverride.empty() ? engine::Runtime::Get().ActiveSceneName() : sceneNameOverride;
}

void ResultValueUI::OnEnable() {
  _token = LevelScoreManager::OnScoreChanged.Subscribe(
      [this](const std::string& scene) { HandleChanged(scene); });
  // Changes made while the component was disabled were not heard, so the label is redrawn at once.
  Refresh();
}

void ResultValueUI::OnDisable() {
  LevelScoreManager::OnScoreChanged.Unsubscribe(_token);
  _token = 0;
}

void ResultValueUI::HandleChanged(const std::string& changedScene) {
  // The name is worked out per event, so an override set later counts from the next score change.
  if (changedScene == SceneName()) Refresh();
}

void ResultValueUI::Refresh() {
  if (!txtResultValue) return;
  float value = 0;
  if (!LevelScoreManager::TryGetHudValue(SceneName(), value)) {
    txtResultValue->SetText("0");
    return;
  }
  txtResultValue->SetText(ScoreText(value, roundToInt));
}
