#include "game/audio/ui_button_sfx.h"

#include "engine/platform/unicode.h"
#include "engine/scene/registry.h"
#include "game/audio/audio_service.h"

NMT_REGISTER_COMPONENT(UIButtonSfx);

void UIButtonSfx::DescribeFields(engine::FieldList<UIButtonSfx>& f) {
  f.Field("soundId", &UIButtonSfx::soundId)
      .Field("bus", &UIButtonSfx::bus)
      .Field("ignoreSuppress", &UIButtonSfx::ignoreSuppress);
}

void UIButtonSfx::OnCreate() { _btn = GetEntity().GetComponent<engine::Button>(); }

void UIButtonSfx::OnEnable() {
  if (_btn) _listener = _btn->onClick.AddListener([this] { OnClicked(); });
}

void UIButtonSfx::OnDisable() {
  if (_btn) _btn->onClick.RemoveListener(_listener);
  _listener = 0;
}

void UIButtonSfx::OnClicked() {
  AudioService* service = AudioService::Instance();
  if (!service || engine::unicode::IsBlank(soundId)) return;
  service->PlayById(bus, soundId, ignoreSuppress);
}
