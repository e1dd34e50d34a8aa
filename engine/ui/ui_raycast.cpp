/*
 * Walks each root canvas in drawing order, parents before children, takes at most one hit per
 * entity and reverses the list at the end. An inactive entity, or a clip that misses the point,
 * prunes its whole subtree.
 */
#include "engine/ui/ui_raycast.h"
#include "engine/scene/runtime.h"

#include <algorithm>

#include "engine/scene/entity.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_walk.h"

namespace engine {

namespace {
void Collect(Entity& e, ScreenPoint p, Canvas* canvas, bool raysAllowed,
             std::vector<UiHit>& hits) {
  if (!e.ActiveSelf()) return;
  // A group cannot undo a refusal from above unless it ignores the groups above. The walk goes on
  // even when rays are refused, since a deeper group may do just that.
  for (CanvasGroup* g : e.GetComponents<CanvasGroup>())
    if (g->Enabled()) raysAllowed = (raysAllowed || g->ignoreGroupsAbove) && g->blocksRaycasts;
  UiRect* rect = e.GetComponent<UiRect>();
  if (rect) rect->Refresh();  // the walk goes top-down: parents are current
  if (rect)
    if (RectClip* clip = e.GetComponent<RectClip>(); clip && clip->Enabled())
      if (!rect->ContainsScreenPoint(p)) return;  // nothing below shows outside the clip
  if (raysAllowed)
    for (UiGraphic* g : e.GetComponents<UiGraphic>())
      if (g->Enabled() && g->raycastTarget && g->HitTest(p)) {
        hits.push_back({&e, g, canvas});
        break;
      }
  for (Entity* child : e.Children()) Collect(*child, p, canvas, raysAllowed, hits);
}
}  // namespace

std::vector<UiHit> RaycastUi(ScreenPoint screen) {
  std::vector<UiHit> hits;
  for (Canvas* c : Canvas::RootsInDrawOrder()) {
    c->Place();
    // RefreshChain returns at once during a walk, so Collect has to refresh the rectangles itself.
    UiWalk walk(c);
    Collect(c->GetEntity(), screen, c, true, hits);
  }
  std::reverse(hits.begin(), hits.end());
  return hits;
}

}  // namespace engine
