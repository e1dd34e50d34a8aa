#pragma once
// Sizes an answer slot to its text: at least minWidth × minHeight, as wide as the text on one
// line plus padding, and, when that is wider than the row, the row's width with the text
// wrapped and the slot as tall as it needs. The sizes go to its layout element.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"

class SlotSizer final : public engine::Component {
 public:
  // Refs
  engine::Handle<engine::Label> label;  // the first label at or below it when not set
  engine::Handle<engine::LayoutElement> layoutElement;  // its own, added when missing
  // Padding inside slot (sum L+R, T+B)
  float paddingX = 32;
  float paddingY = 20;
  // Base size
  float minWidth = 200;
  float minHeight = 80;
  static void DescribeFields(engine::FieldList<SlotSizer>& f);

  void Recalc(float maxRowWidth);
  void SetWrap(bool enabled);

 protected:
  void OnCreate() override;
};
