#pragma once
// The button that switches all sound on or off, showing the current state on an image.
#include <memory>

#include "engine/math/math.h"
#include "engine/render/picture.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

class SoundToggleButtonUI : public engine::Component {
 public:
  engine::Handle<engine::Image> targetImage;
  std::shared_ptr<const engine::Picture> soundOnSprite;
  std::shared_ptr<const engine::Picture> soundOffSprite;
  engine::Color soundOnColor{1, 1, 1, 1};
  engine::Color soundOffColor{0.5f, 0.5f, 0.5f, 1};

  void RefreshVisual();

  static void DescribeFields(engine::FieldList<SoundToggleButtonUI>& f);
  static void DescribeMethods(engine::MethodList<SoundToggleButtonUI>& m);

 protected:
  void OnCreate() override;
  void OnEnable() override { RefreshVisual(); }
  void OnDestroy() override;

 private:
  void OnClicked();

  engine::Handle<engine::Button> _button;
  int _listener = 0;
};
