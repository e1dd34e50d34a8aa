/*
 * Holds at most one word and keeps the label in agreement with it. A drop and a clear follow the
 * same course: the held word goes home, the label changes, and the slot is resized last so that it
 * is measured with the new text. The reparenting during a drop also tells the word, when its drag
 * ends, that it was taken.
 */
#include "game/quiz/word_slot.h"

#include <algorithm>

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/ui/layout_rebuilder.h"
#include "game/audio/audio_service.h"
#include "game/quiz/flow_layout_group.h"
#include "game/quiz/slot_sizer.h"

NMT_REGISTER_COMPONENT(WordSlot);

void WordSlot::DescribeFields(engine::FieldList<WordSlot>& f) {
  f.Field("label", &WordSlot::label).Field("currentWord", &WordSlot::currentWord);
}

void WordSlot::DescribeMethods(engine::MethodList<WordSlot>& m) {
  m.Method("Clear", &WordSlot::Clear);
}

void WordSlot::OnDrop(engine::PointerEvent& e) {
  engine::Entity* draggedObject = e.drag.Get();
  WordDraggable* dragged = draggedObject ? draggedObject->GetComponent<WordDraggable>() : nullptr;
  // Other dragged objects are turned away here, before the held word is disturbed.
  if (!dragged) return;
  RestoreCurrentWordToBankIfAny();
  currentWord = dragged;
  dragged->GetEntity().SetParent(&GetEntity(), false);
  if (auto* rect = dragged->GetComponent<engine::UiRect>()) rect->SetAnchoredPosition({0, 0});
  dragged->HideWord();
  SetLabelFromDragged(*dragged);
  if (AudioService* audio = AudioService::Instance()) audio->PlayById(AudioBus::SFX, "quiz.drop_ok");
  RecalcSlotSizeForFlowLayout();
}

void WordSlot::Clear() {
  RestoreCurrentWordToBankIfAny();
  if (label) label->SetText(Placeholder);
  RecalcSlotSizeForFlowLayout();
}

void WordSlot::RestoreCurrentWordToBankIfAny() {
  if (!currentWord) return;
  currentWord->ReturnToOrigin();
  currentWord->ShowWord();
  // Emptied so that a second Clear finds no word to move.
  currentWord.Reset();
}

// The word is hidden by now, so its label is looked for among hidden objects too.
void WordSlot::SetLabelFromDragged(WordDraggable& dragged) {
  if (!label) return;
  auto* text = dragged.GetEntity().GetComponentInChildren<engine::Label>(true);
  label->SetText(text ? std::string_view(text->Text()) : Placeholder);
}

void WordSlot::RecalcSlotSizeForFlowLayout() {
  auto* sizer = GetComponent<SlotSizer>();
  if (!sizer) return;
  auto* flow = GetEntity().GetComponentInParent<FlowLayoutGroup>(true);
  if (!flow) return;
  engine::UiRect* rect = flow->GetRect();
  if (!rect) return;
  const float inner = rect->Size().x - static_cast<float>(flow->padding.Horizontal());
  // A flow 300 wide with 20 of horizontal padding leaves 280. The floor of 1 covers padding as
  // wide as the flow or wider.
  sizer->Recalc(std::max(1.0f, inner));
  engine::LayoutRebuilder::ForceRebuild(rect);
}
