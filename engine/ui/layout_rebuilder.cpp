#include "engine/ui/layout_rebuilder.h"
#include "engine/scene/runtime.h"

#include <algorithm>
#include <vector>

#include "engine/scene/live_set.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_group.h"

namespace engine {

namespace {
int gRebuilding = 0;  // sizes set by a rebuild do not mark it again

// The roots of layouts to rebuild before the next draw.
LiveSet<UiRect>& Marked() {
  static auto* marked = new LiveSet<UiRect>();
  return *marked;
}

bool HasGroup(const Entity& e) {
  for (LayoutGroup* g : e.GetComponents<LayoutGroup>())
    if (g->IsActiveAndEnabled()) return true;
  return false;
}

bool HasController(const Entity& e) {
  for (LayoutController* c : e.GetComponents<LayoutController>()) {
    auto* comp = dynamic_cast<Component*>(c);
    if (comp && comp->IsActiveAndEnabled()) return true;
  }
  return false;
}

int Depth(const Entity& e) {
  int d = 0;
  for (const Entity* p = e.Parent(); p; p = p->Parent()) ++d;
  return d;
}

// Bottom-up: the children of a group first, then the sources of the object itself.
void CalculateInput(UiRect& rect, Axis axis) {
  Entity& e = rect.GetEntity();
  if (!e.ActiveInHierarchy()) return;
  if (HasGroup(e))
    for (Entity* child : e.Children())
      if (auto* r = child->GetComponent<UiRect>()) CalculateInput(*r, axis);
  for (LayoutSource* s : e.GetComponents<LayoutSource>()) {
    auto* c = dynamic_cast<Component*>(s);
    if (c && !c->IsActiveAndEnabled()) continue;
    if (axis == Axis::Horizontal) {
      s->InputHorizontal();
    } else {
      s->InputVertical();
    }
  }
}

// Top-down: controllers of the object (its own size first), then its children.
void Control(UiRect& rect, Axis axis) {
  Entity& e = rect.GetEntity();
  if (!e.ActiveInHierarchy() || !HasController(e)) return;
  auto controllers = e.GetComponents<LayoutController>();
  std::stable_partition(controllers.begin(), controllers.end(),
                        [](LayoutController* c) { return c->ControlsItself(); });
  for (LayoutController* c : controllers) {
    auto* comp = dynamic_cast<Component*>(c);
    if (comp && !comp->IsActiveAndEnabled()) continue;
    if (axis == Axis::Horizontal) {
      c->PlaceHorizontal();
    } else {
      c->PlaceVertical();
    }
  }
  for (Entity* child : e.Children())
    if (auto* r = child->GetComponent<UiRect>()) Control(*r, axis);
}
}  // namespace

void LayoutRebuilder::MarkForRebuild(UiRect* rect) {
  if (!rect || !rect->IsAlive() || gRebuilding > 0) return;
  // The outermost group above the rectangle decides; a rectangle with a controller of its
  // own and no group above is a root itself.
  UiRect* root = rect;
  for (UiRect* parent = rect->ParentRect(); parent && HasGroup(parent->GetEntity());
       parent = parent->ParentRect())
    root = parent;
  if (root == rect && !HasController(rect->GetEntity())) return;
  Marked().Add(root);
}

bool LayoutRebuilder::IsMarked(const UiRect* rect) {
  return Marked().Contains(rect);
}

void LayoutRebuilder::ForceRebuild(UiRect* root) {
  if (!root || !root->IsAlive()) return;
  root->RefreshChain();
  ++gRebuilding;
  CalculateInput(*root, Axis::Horizontal);
  Control(*root, Axis::Horizontal);
  CalculateInput(*root, Axis::Vertical);
  Control(*root, Axis::Vertical);
  --gRebuilding;
}

void LayoutRebuilder::RebuildMarked() {
  // Groups whose children came, went or were switched on or off since their last rebuild.
  LayoutGroup::Enabled().ForEach([](LayoutGroup& g) {
    if (g.ChildrenChanged()) g.MarkForRebuild();
  });
  std::vector<UiRect*> live;
  Marked().ForEach([&](UiRect& r) {
    if (r.GetEntity().ActiveInHierarchy()) live.push_back(&r);
  });
  Marked().Clear();
  // Outer layouts first: an inner one may be a child that the outer one sizes.
  std::stable_sort(live.begin(), live.end(), [](UiRect* a, UiRect* b) {
    return Depth(a->GetEntity()) < Depth(b->GetEntity());
  });
  for (UiRect* r : live) ForceRebuild(r);
}

}  // namespace engine
