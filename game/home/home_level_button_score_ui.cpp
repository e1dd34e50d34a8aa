/*
 * Shows one level's progress on its button and decides what a click does. Enabling the component
 * subscribes it to score changes and refreshes everything; after that a score event updates the
 * text alone, while crystal and tint wait for the next RefreshAll, which the crystal book also
 * calls in its first frame. Score and completion are looked up by levelSceneName at each refresh,
 * so no progress is kept here. LoadLevel asks for completion again at the click and either shows
 * the replay prompt or loads the scene.
 */
#include "game/home/home_level_button_score_ui.h"

#include "engine/assets/asset_field.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/core/analytics_service.h"
#include "game/core/level_progress_manager.h"
#include "game/core/level_score_manager.h"
#include "game/home/replay_level_prompt_ui.h"
#include "game/home/score_text.h"

NMT_REGISTER_COMPONENT(HomeLevelButtonScoreUI);

void HomeLevelButtonScoreUI::DescribeFields(engine::FieldList<HomeLevelButtonScoreUI>& f) {
  f.Field("levelSceneName", &HomeLevelButtonScoreUI::levelSceneName)
      .Field("homeLevelNumber", &HomeLevelButtonScoreUI::homeLevelNumber)
      .Field("levelScoreText", &HomeLevelButtonScoreUI::levelScoreText)
      .Field("greyKristal", &HomeLevelButtonScoreUI::greyKristal)
      .Field("colorKristal", &HomeLevelButtonScoreUI::colorKristal)
      .Field("crystalFlyStart", &HomeLevelButtonScoreUI::crystalFlyStart)
      .Field("roundToInt", &HomeLevelButtonScoreUI::roundToInt)
      .Field("replayPrompt", &HomeLevelButtonScoreUI::replayPrompt)
      .Field("buttonBackground", &HomeLevelButtonScoreUI::buttonBackground)
      .Field("completedColor", &HomeLevelButtonScoreUI::completedColor)
      .Field("availableColor", &HomeLevelButtonScoreUI::availableColor);
}

void HomeLevelButtonScoreUI::DescribeMethods(engine::MethodList<HomeLevelButtonScoreUI>& m) {
  m.Method("LoadLevel", &HomeLevelButtonScoreUI::LoadLevel);
}

// The button component is expected on this same entity; without one the handle stays null and
// RefreshButtonInteractable does nothing.
void HomeLevelButtonScoreUI::OnCreate() { _button = GetComponent<engine::Button>(); }

void HomeLevelButtonScoreUI::OnEnable() {
  // The callback captures this, so the token must be given back in OnDisable, or a score event
  // could reach a disabled or destroyed button.
  _scoreToken = LevelScoreManager::OnScoreChanged.Subscribe(
      [this](const std::string& scene) { OnScoreChanged(scene); });
  // Scores changed while the button was disabled sent it no event; this catches up with them.
  RefreshAll();
}

void HomeLevelButtonScoreUI::OnDisable() {
  LevelScoreManager::OnScoreChanged.Unsubscribe(_scoreToken);
  _scoreToken = 0;
}

void HomeLevelButtonScoreUI::OnScoreChanged(const std::string& changedScene) {
  // The event fires for other levels too, so it is filtered by scene name.
  if (changedScene == levelSceneName) RefreshScore();
}

void HomeLevelButtonScoreUI::RefreshAll() {
  RefreshScore();
  RefreshCrystalState();
  RefreshButtonInteractable();
  RefreshButtonColor();
}

void HomeLevelButtonScoreUI::RefreshScore() {
  engine::Label* label = levelScoreText.Get();
  if (!label) return;
  // The label is switched on even for a level without a score, which then reads "0".
  label->GetEntity().SetActive(true);
  // With roundToInt, 72.5 reads "72" and 73.5 reads "74", halves going to the even number; without
  // it, 61.4 reads "61.4" or, in a culture with a decimal comma, "61,4".
  label->SetText(ScoreText(LevelScoreManager::GetFinalForHome(levelSceneName), roundToInt));
}

void HomeLevelButtonScoreUI::RefreshCrystalState() {
  const bool completed = LevelProgressManager::IsCrystalCollected(levelSceneName);
  if (greyKristal) greyKristal->SetActive(!completed);
  if (colorKristal) colorKristal->SetActive(completed);
}

void HomeLevelButtonScoreUI::RefreshButtonInteractable() {
  // Won or not, the button accepts clicks; LoadLevel tells the two cases apart.
  if (_button) _button->SetInteractable(true);
}

void HomeLevelButtonScoreUI::RefreshButtonColor() {
  if (!buttonBackground) return;
  const bool completed = LevelProgressManager::IsCrystalCollected(levelSceneName);
  // Both colours default to white, so the tint tells the states apart only where the fields are
  // set.
  buttonBackground->SetColor(completed ? completedColor : availableColor);
}

std::shared_ptr<const engine::Picture> HomeLevelButtonScoreUI::GetCrystalSprite() const {
  engine::Entity* crystal = colorKristal.Get();
  if (!crystal) return nullptr;
  engine::Image* image = crystal->GetComponent<engine::Image>();
  // The argument true includes inactive children, so a hidden image still supplies its picture. An
  // image on the crystal itself wins even when its picture is empty.
  if (!image) image = crystal->GetComponentInChildren<engine::Image>(true);
  return image ? image->GetPicture() : nullptr;
}

void HomeLevelButtonScoreUI::LoadLevel() {
  engine::Runtime& runtime = engine::Runtime::Get();
  // A second button released in the same frame: the first one's scene is already on its way.
  if (runtime.IsSceneLoadPending()) return;
  // Returns ahead of the logging, so a button without a level leaves no trace in the analytics.
  if (levelSceneName.empty()) return;
  const bool completed = LevelProgressManager::IsCrystalCollected(levelSceneName);
  const std::string active = runtime.ActiveSceneName();
  AnalyticsService::Log("home_level_click", {{"scene", active},
                                             {"target_level", homeLevelNumber},
                                             {"target_scene", levelSceneName},
                                             {"is_completed", completed}});
  if (completed) {
    AnalyticsService::Log("home_level_replay_prompt_open", {{"scene", active},
                                                             {"target_level", homeLevelNumber},
                                                             {"target_scene", levelSceneName}});
    // Without a prompt the click is still logged, and the home screen stays as it is.
    if (replayPrompt) replayPrompt->ShowForScene(levelSceneName);
    return;
  }
  // Here "scene" is the level being opened and "source_scene" the current one; in the two events
  // above, "scene" is the current one.
  AnalyticsService::Log("scene_open", {{"scene", levelSceneName},
                                       {"source_scene", active},
                                       {"entry_point", "home_level_button"},
                                       {"target_level", homeLevelNumber}});
  runtime.LoadScene(levelSceneName);
}
