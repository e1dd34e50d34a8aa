/*
 * Carries one word through a drag: begin, move and end, where the flag set at the start gates the
 * other two. The start saves the word's place in the bank and reparents it to the canvas. The end
 * judges the outcome by the parent alone: a word still directly under the canvas was not taken and
 * goes home. A slot must therefore reparent the word before the drag's end arrives. HideWord and
 * ShowWord switch the same three things in opposite directions.
 */
#include "game/quiz/word_draggable.h"

#include <cmath>

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/ui/button.h"
#include "game/audio/audio_service.h"

NMT_REGISTER_COMPONENT(WordDraggable);

namespace {
void PlaySfx(std::string_view id) {
  if (AudioService* audio = AudioService::Instance()) audio->PlayById(AudioBus::SFX, id);
}
}  // namespace

void WordDraggable::DescribeFields(engine::FieldList<WordDraggable>& f) {
  f.Field("rectTransform", &WordDraggable::rectTransform).Field("canvas", &WordDraggable::canvas);
}

// A word template without a canvas group still gets one: the drag and the slot switch its
// raycasts through it.
void WordDraggable::OnCreate() {
  if (!rectTransform) rectTransform = GetComponent<engine::UiRect>();
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = GetEntity().AddComponent<engine::CanvasGroup>();
  if (!canvas) canvas = GetEntity().GetComponentInParent<engine::Canvas>(true);
}

engine::CanvasGroup* WordDraggable::Group() {
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
  return canvasGroup.Get();
}

void WordDraggable::OnBeginDrag(engine::PointerEvent&) {
  // A word outside any canvas has nowhere to be dragged in.
  _dragging = canvas && rectTransform;
  if (!_dragging) return;
  PlaySfx("quiz.word_drag_start");
  engine::Entity& self = GetEntity();
  // Saved before SetParent, since the move replaces both the parent and the index.
  originalParent = self.Parent();
  originalSiblingIndex = self.SiblingIndex();
  originalAnchoredPos = rectTransform->AnchoredPosition();
  self.SetParent(&canvas->GetEntity(), true);
  if (auto* group = Group()) group->SetBlocksRaycasts(false);
}

void WordDraggable::OnDrag(engine::PointerEvent& e) {
  if (!_dragging || !canvas || !rectTransform) return;
  float scale = canvas->ScaleFactor();
  // The negated test also catches NaN, which fails the comparison, while infinity needs its own
  // check. At a scale of 2 a pointer move of 10 shifts the word by 5.
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  rectTransform->SetAnchoredPosition(rectTransform->AnchoredPosition() + e.delta / scale);
}

void WordDraggable::OnEndDrag(engine::PointerEvent&) {
  if (!_dragging) return;
  _dragging = false;
  if (auto* group = Group()) group->SetBlocksRaycasts(true);
  if (!canvas || GetEntity().Parent() != &canvas->GetEntity()) return;  // a slot took it
  ReturnToOrigin();
  PlaySfx("quiz.word_drop_fail");
}

void WordDraggable::ReturnToOrigin() {
  if (!originalParent) return;  // its bank is gone; the word goes with the question
  engine::Entity& self = GetEntity();
  self.SetParent(originalParent.Get(), false);
  // The index counts among the children of the current parent, so it can be restored only after
  // the word is back under it.
  self.SetSiblingIndex(originalSiblingIndex);
  if (rectTransform) rectTransform->SetAnchoredPosition(originalAnchoredPos);
}

void WordDraggable::HideWord() {
  if (auto* group = Group()) group->SetBlocksRaycasts(false);
  if (auto* button = GetComponent<engine::Button>()) button->SetInteractable(false);
  GetEntity().SetActive(false);
}

void WordDraggable::ShowWord() {
  GetEntity().SetActive(true);
  if (auto* group = Group()) group->SetBlocksRaycasts(true);
  if (auto* button = GetComponent<engine::Button>()) button->SetInteractable(true);
}
