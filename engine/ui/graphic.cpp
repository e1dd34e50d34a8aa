/*
 * Gives UI graphics their final colour, a hit test against their rectangle, and their upright
 * bounds on the screen. The geometry comes from the UiRect on the same entity; without one, both
 * geometric queries answer false.
 */
#include "engine/ui/graphic.h"
#include "engine/scene/runtime.h"

#include <cmath>

#include "engine/render/painter.h"
#include "engine/scene/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_codecs.h"
#include "engine/ui/ui_rect.h"

namespace engine {

Color UiGraphic::DrawColor(float groupAlpha) const {
  Color c = color * _stateTint;
  c.a *= groupAlpha;
  return c;
}

UiRect* UiGraphic::GetRect() const { return GetComponent<UiRect>(); }

Canvas* UiGraphic::GetCanvas() const { return GetEntity().GetComponentInParent<Canvas>(true); }

bool UiGraphic::HitTest(ScreenPoint screen) const {
  UiRect* r = GetRect();
  return r && r->ContainsScreenPoint(screen);
}

void UiGraphic::OnEnable() {
  // Turning a graphic on or off can change the layout around it, so both ask for a rebuild.
  if (UiRect* r = GetRect()) r->MarkLayoutForRebuild();
}

void UiGraphic::OnDisable() {
  if (UiRect* r = GetRect()) r->MarkLayoutForRebuild();
}

bool UiGraphic::AxisAlignedScreenRect(Rect* out, bool* flipX, bool* flipY) const {
  UiRect* r = GetRect();
  if (!r) return false;
  ScreenPoint c[4];
  r->ScreenCorners(c);  // bottom-left, top-left, top-right, bottom-right
  const float eps = 0.01f;
  if (std::fabs(c[0].x - c[1].x) > eps || std::fabs(c[1].y - c[2].y) > eps) return false;
  // Edges still straight on the screen, the rectangle may be mirrored or turned half round.
  const bool fx = c[2].x < c[1].x, fy = c[0].y < c[1].y;
  // A mirrored rectangle is refused unless the caller takes both flags. Turned half round, it sets
  // both. On any false return the outputs stay untouched.
  if ((fx || fy) && (!flipX || !flipY)) return false;
  if (flipX) *flipX = fx;
  if (flipY) *flipY = fy;
  out->x = std::min(c[1].x, c[2].x);
  // Screen y grows downwards, so the smaller y is the upper edge, even when flipped.
  out->y = std::min(c[1].y, c[0].y);
  out->width = std::fabs(c[2].x - c[1].x);
  out->height = std::fabs(c[0].y - c[1].y);
  return true;
}

}  // namespace engine
