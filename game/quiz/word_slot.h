#pragma once
// An answer slot of the lamp quiz. A word dropped on it is taken: hidden under the slot, its
// text shown in the slot's label, the slot resized to fit; a word it held before goes back to
// the bank. The controller reads the label's text as the answer.
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_events.h"
#include "game/quiz/word_draggable.h"

class WordSlot : public engine::Component, public engine::DropHandler {
 public:
  // UI: Text shown inside the slot (e.g., ___ or the chosen word)
  engine::Handle<engine::Label> label;
  // State: Word currently placed into this slot
  engine::Handle<WordDraggable> currentWord;
  // The label of a slot whose word was taken away, or whose word has no text.
  static constexpr std::string_view Placeholder = "_";
  static void DescribeFields(engine::FieldList<WordSlot>& f);
  static void DescribeMethods(engine::MethodList<WordSlot>& m);

  void OnDrop(engine::PointerEvent& e) override;
  // Gives the word back to the bank and shows the placeholder (the slot's button).
  void Clear();
  void RestoreCurrentWordToBankIfAny();
  void SetLabelFromDragged(WordDraggable& dragged);
  void RecalcSlotSizeForFlowLayout();
};
