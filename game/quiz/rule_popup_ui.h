#pragma once
// The popup that shows one rule picture in a scroll view, from the top, with a close button.
// Both quizzes' mistake rows open it.
#include <memory>

#include "engine/render/picture.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/template.h"
#include "engine/serial/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"

class RulePopupUI : public engine::Component {
 public:
  void ShowSprite(const std::shared_ptr<const engine::Picture>& sprite);
  void Hide();
  void ClearContent();
  void ResetScrollToTop();

  static void DescribeFields(engine::FieldList<RulePopupUI>& f);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // Root
  engine::Handle<engine::Entity> root;
  // Content
  engine::Handle<engine::UiRect> contentParent;
  std::shared_ptr<const engine::Template> imagePrefab;  // a root Image
  engine::Handle<engine::ScrollView> scrollRect;
  // Buttons
  engine::Handle<engine::Button> closeButton;

  engine::Handle<engine::Image> currentImageInstance;
  int _closeListener = 0;
};
