/*
 * Shows a picture by instantiating a template under the content parent, and throws that copy away
 * on the next ShowSprite or on Hide. Both paths go through ClearContent, so pictures do not pile
 * up. The close button reaches Hide through a listener that lives from OnCreate to OnDestroy.
 */
#include "game/quiz/rule_popup_ui.h"

#include "engine/assets/asset_field.h"
#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"

NMT_REGISTER_COMPONENT(RulePopupUI);

void RulePopupUI::DescribeFields(engine::FieldList<RulePopupUI>& f) {
  f.Field("root", &RulePopupUI::root)
      .Field("contentParent", &RulePopupUI::contentParent)
      .Field("imagePrefab", &RulePopupUI::imagePrefab)
      .Field("scrollRect", &RulePopupUI::scrollRect)
      .Field("closeButton", &RulePopupUI::closeButton);
}

void RulePopupUI::OnCreate() {
  if (closeButton) _closeListener = closeButton->onClick.AddListener([this] { Hide(); });
}

void RulePopupUI::OnDestroy() {
  // The listener captures `this`, so it must not outlive the popup if the button does.
  if (closeButton) closeButton->onClick.RemoveListener(_closeListener);
  _closeListener = 0;
}

void RulePopupUI::ShowSprite(const std::shared_ptr<const engine::Picture>& sprite) {
  if (!sprite) {
    engine::Log::Warning("[RulePopupUI] ShowSprite called with null sprite.", GetEntity().Name());
    return;
  }
  if (root) root->SetActive(true);
  ClearContent();
  if (imagePrefab && contentParent) {
    engine::Entity* copy = engine::Instantiate(imagePrefab, &contentParent->GetEntity());
    // A copy whose root has no Image is not remembered in currentImageInstance, but ClearContent
    // still finds it among the children.
    if (auto* image = copy ? copy->GetComponent<engine::Image>() : nullptr) {
      currentImageInstance = image;
      image->SetPicture(sprite);
      copy->SetActive(true);
    }
  }
  ResetScrollToTop();
}

void RulePopupUI::Hide() {
  if (root) root->SetActive(false);
  ClearContent();
}

void RulePopupUI::ClearContent() {
  if (currentImageInstance) engine::Destroy(&currentImageInstance->GetEntity());
  currentImageInstance.Reset();
  if (!contentParent) return;
  auto children = contentParent->GetEntity().Children();
  // This empties the whole parent, including children placed there by the scene, so nothing
  // permanent may sit under contentParent.
  for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy(*it);
}

void RulePopupUI::ResetScrollToTop() {
  engine::Canvas::UpdateAll();
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}
