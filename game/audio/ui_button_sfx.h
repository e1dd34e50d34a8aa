#pragma once
// Plays a sound when the button on its object is clicked.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/button.h"
#include "game/audio/audio_bus.h"

class UIButtonSfx : public engine::Component {
 public:
  // Sound
  std::string soundId = "ui.click";
  AudioBus bus = AudioBus::UI;
  // Грати навіть під час suppress (зазвичай false)
  bool ignoreSuppress = false;

  static void DescribeFields(engine::FieldList<UIButtonSfx>& f);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnClicked();

  engine::Handle<engine::Button> _btn;
  int _listener = 0;
};
