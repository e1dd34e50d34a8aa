/*
 * Shows the mean final score of the levels whose crystal is collected, taken over the level
 * buttons found in the scene. While the component is enabled, each progress or score event repeats
 * the whole calculation. Enabling it recalculates as well, which picks up changes made while it
 * was off.
 */
#include "game/home/home_average_score_ui.h"

#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/core/game_difficulty_settings.h"
#include "game/core/level_progress_manager.h"
#include "game/core/level_score_manager.h"
#include "game/home/home_level_button_score_ui.h"
#include "game/home/score_text.h"

NMT_REGISTER_COMPONENT(HomeAverageScoreUI);

void HomeAverageScoreUI::DescribeFields(engine::FieldList<HomeAverageScoreUI>& f) {
  f.Field("averageText", &HomeAverageScoreUI::averageText)
      .Field("prefix", &HomeAverageScoreUI::prefix)
      .Field("emptyText", &HomeAverageScoreUI::emptyText)
      .Field("roundToInt", &HomeAverageScoreUI::roundToInt)
      .Field("floatFormat", &HomeAverageScoreUI::floatFormat);
}

void HomeAverageScoreUI::DescribeMethods(engine::MethodList<HomeAverageScoreUI>& m) {
  m.Method("Recalculate", &HomeAverageScoreUI::Recalculate);
}

void HomeAverageScoreUI::FindButtons() {
  auto found = engine::FindAll<HomeLevelButtonScoreUI>();
  buttons.assign(found.begin(), found.end());
}

void HomeAverageScoreUI::OnCreate() {
  if (!averageText) averageText = GetComponent<engine::Label>();
  FindButtons();
  GameDifficultySettings::LoadDifficulty();
}

void HomeAverageScoreUI::OnEnable() {
  _progressToken = LevelProgressManager::OnChanged.Subscribe(
      [this](const std::string& scene) { HandleProgressChanged(scene); });
  _scoreToken = LevelScoreManager::OnScoreChanged.Subscribe(
      [this](const std::string& scene) { HandleScoreChanged(scene); });
  Recalculate();
}

void HomeAverageScoreUI::OnDisable() {
  // Lambdas cannot be compared, so the tokens kept by OnEnable are what identifies them here. They
  // capture `this` and must not outlive the component.
  LevelProgressManager::OnChanged.Unsubscribe(_progressToken);
  LevelScoreManager::OnScoreChanged.Unsubscribe(_scoreToken);
  _progressToken = _scoreToken = 0;
}

// The scene name is ignored: a change in one level can move the mean, which is summed afresh.
void HomeAverageScoreUI::HandleProgressChanged(const std::string&) { Recalculate(); }
void HomeAverageScoreUI::HandleScoreChanged(const std::string&) { Recalculate(); }

void HomeAverageScoreUI::Recalculate() {
  engine::Label* label = averageText.Get();
  if (!label) return;
  // Searches again only while the list is empty; once a button has been found, ones added later
  // are not picked up.
  if (buttons.empty()) FindButtons();
  int count = 0;
  float sum = 0;
  for (const auto& handle : buttons) {
    const HomeLevelButtonScoreUI* button = handle.Get();
    if (!button || button->LevelSceneName().empty()) continue;
    // Winning decides what counts, not having a score: a won level scored 150 and a won one
    // without a score give 150 / 2 = 75, while a scored level not yet won is left out.
    if (!LevelProgressManager::IsCrystalCollected(button->LevelSceneName())) continue;
    ++count;
    sum += LevelScoreManager::GetFinalForHome(button->LevelSceneName());
  }
  // Also keeps the division below from having a zero count.
  if (count == 0) {
    label->SetText(prefix + emptyText);
    return;
  }
  bool badPattern = false;
  std::string value = ScoreText(sum / static_cast<float>(count), roundToInt, floatFormat, &badPattern);
  // Recalculate runs on every event, so the flag limits the warning to one per component; the text
  // is still written each time.
  if (badPattern && !_warnedFormat) {
    _warnedFormat = true;
    engine::Log::Warning("[HomeAverageScoreUI] Unsupported floatFormat '" + floatFormat +
                             "', \"0.0\" is used",
                         GetEntity().Name());
  }
  label->SetText(prefix + value);
}
