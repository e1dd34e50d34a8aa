#pragma once
// Put on a panel that pauses the game while it is shown.
#include "engine/scene/component.h"

class PausePanelMarker : public engine::Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};
