/*
 * Flips the audio service's sound setting when the object's button is clicked, then redraws the
 * target image to match. The on/off state is read from the service each time, so RefreshVisual,
 * also registered as a method, can show a change made elsewhere.
 */
#include "game/audio/sound_toggle_button_ui.h"

#include "engine/assets/asset_field.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "game/audio/audio_service.h"

NMT_REGISTER_COMPONENT(SoundToggleButtonUI);

void SoundToggleButtonUI::DescribeFields(engine::FieldList<SoundToggleButtonUI>& f) {
  f.Field("targetImage", &SoundToggleButtonUI::targetImage)
      .Field("soundOnSprite", &SoundToggleButtonUI::soundOnSprite)
      .Field("soundOffSprite", &SoundToggleButtonUI::soundOffSprite)
      .Field("soundOnColor", &SoundToggleButtonUI::soundOnColor)
      .Field("soundOffColor", &SoundToggleButtonUI::soundOffColor);
}

void SoundToggleButtonUI::DescribeMethods(engine::MethodList<SoundToggleButtonUI>& m) {
  m.Method("RefreshVisual", &SoundToggleButtonUI::RefreshVisual);
}

// Listening for the whole life of the component, not only while enabled.
void SoundToggleButtonUI::OnCreate() {
  // An object without a button gets no listener, and RefreshVisual still works there.
  _button = GetEntity().GetComponent<engine::Button>();
  if (_button) _listener = _button->onClick.AddListener([this] { OnClicked(); });
}

void SoundToggleButtonUI::OnDestroy() {
  // The listener captures `this`, so it must not outlive the component.
  if (_button) _button->onClick.RemoveListener(_listener);
  _listener = 0;
}

void SoundToggleButtonUI::OnClicked() {
  AudioService* service = AudioService::Instance();
  if (!service) return;
  service->SetSoundEnabled(!service->IsSoundEnabled());
  RefreshVisual();
}

void SoundToggleButtonUI::RefreshVisual() {
  AudioService* service = AudioService::Instance();
  // With no target image a click still flips the setting; only the drawing is skipped.
  if (!service || !targetImage) return;
  bool on = service->IsSoundEnabled();
  // An unset picture is set too: the image is then left without one.
  targetImage->SetPicture(on ? soundOnSprite : soundOffSprite);
  targetImage->SetColor(on ? soundOnColor : soundOffColor);
}
