/*
 * Combines what the enabled sources on one object report into a single minimum, preferred or
 * flexible size per axis, and implements the element that overrides those reports. The element
 * outranks sources of the default priority, but just for the values it sets. Its setters, and
 * enabling or disabling it, mark the rectangle for a new layout; writing its fields directly does
 * not.
 */
#include "engine/ui/layout.h"
#include "engine/scene/runtime.h"

#include <algorithm>

#include "engine/scene/registry.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine {

NMT_REGISTER_COMPONENT(LayoutElement);

namespace layout {
namespace {
// The value of the highest-priority enabled source that has an opinion; among sources of the
// same priority the largest value.
template <class Get>
float Resolve(const UiRect& rect, Get get, float fallback) {
  // Starts below the default priority of 0, so the first such source replaces the fallback instead
  // of being compared with it.
  int bestPriority = -1;
  float best = fallback;
  for (LayoutSource* s : rect.GetEntity().GetComponents<LayoutSource>()) {
    // LayoutSource and Component are unrelated bases, so a cross cast is needed. A source that is
    // not a component counts as enabled.
    auto* c = dynamic_cast<Component*>(s);
    if (c && !c->IsActiveAndEnabled()) continue;
    float v = get(*s);
    // Skipped before priorities are compared: an element with a preferred width of 80 beats a
    // label's 200, but one left at -1 lets the 200 through.
    if (v < 0) continue;
    int p = s->SourcePriority();
    if (p > bestPriority) {
      bestPriority = p;
      best = v;
    } else if (p == bestPriority) {
      best = std::max(best, v);
    }
  }
  return best;
}
}  // namespace

float MinSize(const UiRect& rect, Axis axis) {
  return axis == Axis::Horizontal ? Resolve(rect, [](LayoutSource& s) { return s.MinWidth(); }, 0)
                                  : Resolve(rect, [](LayoutSource& s) { return s.MinHeight(); }, 0);
}

float PreferredSize(const UiRect& rect, Axis axis) {
  float pref = axis == Axis::Horizontal
                   ? Resolve(rect, [](LayoutSource& s) { return s.PreferredWidth(); }, 0)
                   : Resolve(rect, [](LayoutSource& s) { return s.PreferredHeight(); }, 0);
  // A preferred size of 50 with a minimum of 80 gives 80.
  return std::max(pref, MinSize(rect, axis));
}

float FlexibleSize(const UiRect& rect, Axis axis) {
  return axis == Axis::Horizontal
             ? Resolve(rect, [](LayoutSource& s) { return s.FlexibleWidth(); }, 0)
             : Resolve(rect, [](LayoutSource& s) { return s.FlexibleHeight(); }, 0);
}

bool IgnoresLayout(const UiRect& rect) {
  for (LayoutElement* e : rect.GetEntity().GetComponents<LayoutElement>())
    if (e->IsActiveAndEnabled() && e->ignoreLayout) return true;
  return false;
}
}  // namespace layout

void LayoutElement::DescribeFields(FieldList<LayoutElement>& f) {
  f.Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidth)
      .Field("minHeight", &LayoutElement::minHeight)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("flexibleWidth", &LayoutElement::flexibleWidth)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

void LayoutElement::Mark() {
  if (auto* r = GetComponent<UiRect>()) r->MarkLayoutForRebuild();
}

void LayoutElement::SetPreferredWidth(float w) {
  preferredWidth = w;
  Mark();
}
void LayoutElement::SetPreferredHeight(float h) {
  preferredHeight = h;
  Mark();
}
void LayoutElement::SetMinWidth(float w) {
  minWidth = w;
  Mark();
}
void LayoutElement::SetMinHeight(float h) {
  minHeight = h;
  Mark();
}
void LayoutElement::SetFlexibleWidth(float w) {
  flexibleWidth = w;
  Mark();
}
void LayoutElement::SetFlexibleHeight(float h) {
  flexibleHeight = h;
  Mark();
}

// Both change which sources Resolve counts, so the sizes must be gathered again.
void LayoutElement::OnEnable() { Mark(); }
void LayoutElement::OnDisable() { Mark(); }

}  // namespace engine
