#pragma once
// Sits on a rich-text label: a tap on one of its links opens the reference picture the
// link's id names in the scene's reference popup.
#include <memory>
#include <string_view>

#include "engine/render/picture.h"
#include "engine/render/screen_view.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_events.h"

class TMPLinkOpener : public engine::Component, public engine::PointerClickHandler {
 public:
  engine::Handle<engine::Label> targetText;  // the label on its own object when not set
  // Reference Sprites
  std::shared_ptr<const engine::Picture> stressStory20;
  std::shared_ptr<const engine::Picture> stressStory21;
  std::shared_ptr<const engine::Picture> stressStory22;
  engine::Handle<engine::ScreenView> uiCamera;  // from the canvas above, unless it overlays
  static void DescribeFields(engine::FieldList<TMPLinkOpener>& f);

  void OnPointerClick(engine::PointerEvent& e) override;

 protected:
  void OnCreate() override;

 private:
  void OpenById(std::string_view linkId);
};
