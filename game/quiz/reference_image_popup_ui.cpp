/*
 * Keeps one live popup reachable through a static handle, starts it hidden, and fits it to each
 * picture it is given. Callers go through Instance, then Show; Hide is listed as a method so that
 * scene data can name it.
 */
#include "game/quiz/reference_image_popup_ui.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"

NMT_REGISTER_COMPONENT(ReferenceImagePopupUI);

void ReferenceImagePopupUI::DescribeFields(engine::FieldList<ReferenceImagePopupUI>& f) {
  f.Field("root", &ReferenceImagePopupUI::root)
      .Field("referenceImage", &ReferenceImagePopupUI::referenceImage)
      .Field("scrollRect", &ReferenceImagePopupUI::scrollRect);
}

void ReferenceImagePopupUI::DescribeMethods(engine::MethodList<ReferenceImagePopupUI>& m) {
  m.Method("Hide", &ReferenceImagePopupUI::Hide);
}

void ReferenceImagePopupUI::OnCreate() {
  if (_instance && _instance.Get() != this) {
    engine::Destroy(&GetEntity());
    // Returning here leaves `_instance` on the popup that came first.
    return;
  }
  _instance = this;
  if (root) root->SetActive(false);
}

void ReferenceImagePopupUI::Show(const std::shared_ptr<const engine::Picture>& sprite) {
  if (!sprite || !root || !referenceImage) return;
  referenceImage->SetPicture(sprite);
  referenceImage->SetNativeSize();
  root->SetActive(true);
  engine::Canvas::UpdateAll();  // the new size counts in this frame
  // 1 is the top. The position is relative to the content's height, so it is set after the layout
  // update.
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

void ReferenceImagePopupUI::Hide() {
  if (root) root->SetActive(false);
}
