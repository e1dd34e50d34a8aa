/*
 * Lets the player pick the difficulty and shows the current one. The level lives in the static
 * GameDifficultySettings::CurrentLevel, not in the panel: a press goes through SetDifficulty,
 * which changes and saves it, and the two refresh methods then read it back for the label and the
 * button colours. OnCreate must cache the buttons' colours before the first refresh, since
 * ApplyButtonState builds both looks from that cache.
 */
#include "game/home/settings_panel_ui.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"

NMT_REGISTER_COMPONENT(SettingsPanelUI);

void SettingsPanelUI::DescribeFields(engine::FieldList<SettingsPanelUI>& f) {
  f.Field("panelRoot", &SettingsPanelUI::panelRoot)
      .Field("buttonZero", &SettingsPanelUI::buttonZero)
      .Field("buttonLow", &SettingsPanelUI::buttonLow)
      .Field("buttonMedium", &SettingsPanelUI::buttonMedium)
      .Field("buttonHard", &SettingsPanelUI::buttonHard)
      .Field("currentDifficultyText", &SettingsPanelUI::currentDifficultyText)
      .Field("closeButton", &SettingsPanelUI::closeButton)
      .Field("activeNormalColor", &SettingsPanelUI::activeNormalColor)
      .Field("activeHighlightedColor", &SettingsPanelUI::activeHighlightedColor)
      .Field("activePressedColor", &SettingsPanelUI::activePressedColor)
      .Field("activeSelectedColor", &SettingsPanelUI::activeSelectedColor)
      .Field("activeDisabledColor", &SettingsPanelUI::activeDisabledColor);
}

void SettingsPanelUI::DescribeMethods(engine::MethodList<SettingsPanelUI>& m) {
  m.Method("Show", &SettingsPanelUI::Show).Method("Hide", &SettingsPanelUI::Hide);
}

std::string_view SettingsPanelUI::GetDifficultyDisplayName(GameDifficultyLevel level) {
  switch (level) {
    case GameDifficultyLevel::Zero: return "Нульовий";
    case GameDifficultyLevel::Low: return "Низький";
    case GameDifficultyLevel::Medium: return "Середній";
    case GameDifficultyLevel::Hard: return "Складний";
  }
  // Reached when the enum holds a number outside its four names, which a cast can produce.
  return "Низький";
}

void SettingsPanelUI::OnCreate() {
  // This runs before any recolouring; later, the chosen button's active colours would be cached as
  // its own.
  for (engine::Button* b : {buttonZero.Get(), buttonLow.Get(), buttonMedium.Get(), buttonHard.Get()})
    CacheOriginalColors(b);
  auto wire = [this](const engine::Handle<engine::Button>& button, auto action) {
    // The handle is kept beside its token, so OnDestroy unhooks the button that was wired even if
    // the field points elsewhere by then.
    if (button) _listeners.emplace_back(button, button->onClick.AddListener(action));
  };
  using L = GameDifficultyLevel;
  wire(buttonZero, [this] { SetDifficulty(L::Zero); });
  wire(buttonLow, [this] { SetDifficulty(L::Low); });
  wire(buttonMedium, [this] { SetDifficulty(L::Medium); });
  wire(buttonHard, [this] { SetDifficulty(L::Hard); });
  wire(closeButton, [this] { Hide(); });
  RefreshDifficultyLabel();
  RefreshDifficultyButtons();
}

void SettingsPanelUI::OnDestroy() {
  // A button may be gone before the panel, so each handle is tested first.
  for (auto& [button, token] : _listeners)
    if (button) button->onClick.RemoveListener(token);
  _listeners.clear();
}

// The level can change while the panel is inactive, so both views are read again on each enable.
void SettingsPanelUI::OnEnable() {
  RefreshDifficultyLabel();
  RefreshDifficultyButtons();
}

void SettingsPanelUI::Show() {
  if (panelRoot) panelRoot->SetActive(true);
  // Refreshed here as well, because OnEnable does not run when this component is already active,
  // for example when panelRoot is another entity.
  RefreshDifficultyLabel();
  RefreshDifficultyButtons();
}

void SettingsPanelUI::Hide() {
  if (panelRoot) panelRoot->SetActive(false);
}

void SettingsPanelUI::SetDifficulty(GameDifficultyLevel level) {
  // SaveDifficulty takes no level, so the shared value has to be set before it is called.
  GameDifficultySettings::CurrentLevel = level;
  GameDifficultySettings::SaveDifficulty();
  RefreshDifficultyLabel();
  RefreshDifficultyButtons();
  engine::Log::Info("[SettingsPanelUI] Difficulty set to: " + std::string(EnumName(level)),
                    GetEntity().Name());
}

void SettingsPanelUI::RefreshDifficultyLabel() {
  if (!currentDifficultyText) return;
  currentDifficultyText->SetText("Складність: " +
                                 std::string(GetDifficultyDisplayName(GameDifficultySettings::CurrentLevel)));
}

// All four buttons are gone through each time, so the one chosen before gets its own colours back.
// A level outside the four matches none, and every button is drawn as inactive.
void SettingsPanelUI::RefreshDifficultyButtons() {
  const GameDifficultyLevel current = GameDifficultySettings::CurrentLevel;
  using L = GameDifficultyLevel;
  ApplyButtonState(buttonZero.Get(), current == L::Zero);
  ApplyButtonState(buttonLow.Get(), current == L::Low);
  ApplyButtonState(buttonMedium.Get(), current == L::Medium);
  ApplyButtonState(buttonHard.Get(), current == L::Hard);
}

void SettingsPanelUI::CacheOriginalColors(engine::Button* button) {
  if (!button) return;
  // A button set in two fields is cached once, under its first-seen colours.
  for (const auto& entry : _originalColors)
    if (entry.first == button) return;
  _originalColors.emplace_back(button, button->Colors());
}

void SettingsPanelUI::ApplyButtonState(engine::Button* button, bool isActive) {
  if (!button) return;
  const engine::StateColors* cached = nullptr;
  for (const auto& entry : _originalColors)
    if (entry.first == button) cached = &entry.second;
  // A button assigned after OnCreate has no entry and is left alone, as there would be nothing to
  // restore it to.
  if (!cached) return;
  if (!isActive) {
    button->SetColors(*cached);
    return;
  }
  // Starts from the cached block rather than the button's current one, so the parts not
  // overwritten below, such as the fade duration and colour multiplier, stay the button's own.
  engine::StateColors active = *cached;
  active.normalColor = activeNormalColor;
  active.highlightedColor = activeHighlightedColor;
  active.pressedColor = activePressedColor;
  active.selectedColor = activeSelectedColor;
  active.disabledColor = activeDisabledColor;
  button->SetColors(active);
}
