/*
 * Decides whether an entity may be used or hit by climbing from it through its parents and testing
 * each enabled CanvasGroup on the way. The first refusal settles the answer; meeting no group
 * means yes.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/entity.h"
#include "engine/scene/registry.h"

namespace engine {

NMT_REGISTER_COMPONENT(CanvasGroup);
NMT_REGISTER_COMPONENT(RectClip);

void CanvasGroup::DescribeFields(FieldList<CanvasGroup>& f) {
  f.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreGroupsAbove", &CanvasGroup::ignoreGroupsAbove);
}

namespace {
template <class Test>
bool AllGroups(const Entity& entity, Test test) {
  for (const Entity* e = &entity; e; e = e->Parent()) {
    bool stop = false;
    for (CanvasGroup* g : e->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      if (!test(*g)) return false;
      stop = stop || g->ignoreGroupsAbove;
    }
    // Checked only after this entity's groups have all been tested, so ignoreGroupsAbove cuts off
    // the parents but not other groups on the same entity.
    if (stop) break;
  }
  return true;
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const Entity& entity) {
  return AllGroups(entity, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::AllowsRaycasts(const Entity& entity) {
  return AllGroups(entity, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace engine
