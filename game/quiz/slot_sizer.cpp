/*
 * Measures a label's text and writes the resulting size to a layout element, which the surrounding
 * layout then reads. OnCreate fills in references the scene left unset. Recalc does the sizing and
 * has to be called again whenever the text or the row width changes.
 */
#include "game/quiz/slot_sizer.h"

#include <algorithm>

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/ui/ui_rect.h"

NMT_REGISTER_COMPONENT(SlotSizer);

void SlotSizer::DescribeFields(engine::FieldList<SlotSizer>& f) {
  f.Field("label", &SlotSizer::label)
      .Field("layoutElement", &SlotSizer::layoutElement)
      .Field("paddingX", &SlotSizer::paddingX)
      .Field("paddingY", &SlotSizer::paddingY)
      .Field("minWidth", &SlotSizer::minWidth)
      .Field("minHeight", &SlotSizer::minHeight);
}

void SlotSizer::OnCreate() {
  if (!label) label = GetEntity().GetComponentInChildren<engine::Label>(true);
  if (!layoutElement) {
    layoutElement = GetComponent<engine::LayoutElement>();
    if (!layoutElement) layoutElement = GetEntity().AddComponent<engine::LayoutElement>();
  }
}

void SlotSizer::Recalc(float maxRowWidth) {
  if (!label || !layoutElement) return;
  // An earlier call may have left wrapping on; it goes off first so that PreferredWidth measures
  // the text as one line.
  SetWrap(false);
  label->ForceLayout();
  const float textWidth = label->PreferredWidth();
  if (maxRowWidth <= 0) maxRowWidth = 1;
  const float width = std::max(minWidth, textWidth + paddingX);
  // With the default padding of 32, text 300 wide wants 332. In a row of 300 it wraps within 268;
  // in a row of 400 it stays on one line. A row narrower than minWidth also ends up here, and the
  // row wins.
  if (maxRowWidth < width) {
    layoutElement->SetPreferredWidth(maxRowWidth);
    SetWrap(true);
    const float height = label->PreferredHeightFor(std::max(1.0f, maxRowWidth - paddingX)) + paddingY;
    layoutElement->SetPreferredHeight(std::max(minHeight, height));
  } else {
    layoutElement->SetPreferredWidth(width);
    layoutElement->SetPreferredHeight(minHeight);
  }
  if (auto* rect = GetComponent<engine::UiRect>()) {
    rect->MarkLayoutForRebuild();
    // The parent places this slot among its siblings, so it needs a new layout too.
    if (engine::UiRect* parent = rect->ParentRect()) parent->MarkLayoutForRebuild();
  }
}

// Either way the text runs on past the label's box rather than being cut.
void SlotSizer::SetWrap(bool enabled) {
  if (!label) return;
  label->SetWrap(enabled);
  label->SetOverflow(engine::Label::Overflow::Overflow);
}
