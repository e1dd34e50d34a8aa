/*
 * Opens a reference picture when a link inside a label is clicked. OnPointerClick turns the click
 * position into a link index, and OpenById turns that link's id into one of three pictures and
 * passes it to the scene's ReferenceImagePopupUI. An unknown id, an unset picture or a scene
 * without a popup makes the click do nothing.
 */
#include "game/quiz/tmp_link_opener.h"

#include "engine/assets/asset_field.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/ui/canvas.h"
#include "game/quiz/reference_image_popup_ui.h"

NMT_REGISTER_COMPONENT(TMPLinkOpener);

void TMPLinkOpener::DescribeFields(engine::FieldList<TMPLinkOpener>& f) {
  f.Field("targetText", &TMPLinkOpener::targetText)
      .Field("stressStory20", &TMPLinkOpener::stressStory20)
      .Field("stressStory21", &TMPLinkOpener::stressStory21)
      .Field("stressStory22", &TMPLinkOpener::stressStory22)
      .Field("uiCamera", &TMPLinkOpener::uiCamera);
}

void TMPLinkOpener::OnCreate() {
  if (!targetText) targetText = GetComponent<engine::Label>();
  auto* canvas = GetEntity().GetComponentInParent<engine::Canvas>(true);
  // On a canvas that is not an overlay, its camera replaces the one set in the scene; on an
  // overlay the field keeps its value.
  if (canvas && canvas->mode != engine::CanvasMode::ScreenOverlay) uiCamera = canvas->camera;
}

void TMPLinkOpener::OnPointerClick(engine::PointerEvent& e) {
  if (!targetText) return;
  const int link = targetText->FindLinkAt(e.position, uiCamera.Get());
  // A negative index means the click hit no link.
  if (link < 0) return;
  const auto& links = targetText->Links();
  if (static_cast<std::size_t>(link) < links.size()) OpenById(links[static_cast<std::size_t>(link)].id);
}

void TMPLinkOpener::OpenById(std::string_view linkId) {
  std::shared_ptr<const engine::Picture> sprite;
  if (linkId == "stress_story_20") {
    sprite = stressStory20;
  } else if (linkId == "stress_story_21") {
    sprite = stressStory21;
  } else if (linkId == "stress_story_22") {
    sprite = stressStory22;
  }
  ReferenceImagePopupUI* popup = ReferenceImagePopupUI::Instance();
  if (sprite && popup) popup->Show(sprite);
}
