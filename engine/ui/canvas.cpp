/*
 * Places the root canvases, rebuilds marked layouts and refreshes rectangles before the draw, then
 * draws each root's tree. Both passes take their roots from RootsInDrawOrder, which filters the
 * shared set that OnEnable and OnDisable maintain. Place sizes a root from ScreenSize, ScaleFactor
 * and View; a nested canvas is left out of the list and reached by the walk down from its root.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/input.h"
#include "engine/render/display.h"
#include "engine/render/draw_passes.h"
#include "engine/render/painter.h"
#include "engine/render/screen_view.h"
#include "engine/scene/live_set.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_codecs.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_walk.h"

namespace engine {

NMT_REGISTER_COMPONENT(Canvas);

namespace {
// Built on first use and never deleted, so a canvas disabled while statics are being destroyed
// still finds the set.
LiveSet<Canvas>& EnabledCanvases() {
  static auto* canvases = new LiveSet<Canvas>([] {
    // Layout before the draw, and the UI's draw pass.
    Runtime::Get().AddPhaseHook(FramePhase::BeforeDraw, [] { Canvas::UpdateAll(); });
    DrawPasses::Add(DrawPasses::kUi, "UI", [](Painter& p) { Canvas::DrawAll(p); });
  });
  return *canvases;
}

// An inactive entity prunes its whole subtree. alpha is passed by value, so a group affects its
// own entity and what lies below it, not its siblings.
void DrawTree(Entity& e, Painter& painter, float alpha) {
  if (!e.ActiveSelf()) return;
  // With 0.5 from above and a group alpha of 0.5 the result is 0.25; with ignoreGroupsAbove it is
  // 0.5.
  for (CanvasGroup* g : e.GetComponents<CanvasGroup>())
    if (g->Enabled()) alpha = g->ignoreGroupsAbove ? g->alpha : alpha * g->alpha;
  UiRect* rect = e.GetComponent<UiRect>();
  if (rect) rect->Refresh();
  bool clipped = false;
  if (rect)
    if (RectClip* clip = e.GetComponent<RectClip>(); clip && clip->Enabled()) {
      painter.PushClip(rect->ScreenBounds());
      clipped = true;
    }
  // At zero alpha only this entity's graphics are skipped. The children are still visited, because
  // a group below with ignoreGroupsAbove can make its part visible again.
  if (alpha > 0)
    for (UiGraphic* g : e.GetComponents<UiGraphic>())
      if (g->Enabled()) g->Draw(painter, alpha);
  for (Entity* child : e.Children()) DrawTree(*child, painter, alpha);
  // Popped after the children so that the clip covers them too, and only if this call pushed one.
  if (clipped) painter.PopClip();
}
}  // namespace

void Canvas::DescribeFields(FieldList<Canvas>& f) {
  f.Field("mode", &Canvas::mode)
      .Field("camera", &Canvas::camera)
      .Field("drawOrder", &Canvas::drawOrder)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("heightWeight", &Canvas::heightWeight)
      .Field("scaleFactor", &Canvas::scaleFactor);
}

void Canvas::OnCreate() {
  if (!GetComponent<UiRect>()) GetEntity().AddComponent<UiRect>();
}

void Canvas::OnEnable() {
  EnabledCanvases().Add(this);
  if (IsRootCanvas()) Place();
}

void Canvas::OnDisable() {
  EnabledCanvases().Remove(this);
}

bool Canvas::IsRootCanvas() const {
  for (Entity* p = GetEntity().Parent(); p; p = p->Parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (Entity* p = GetEntity().Parent(); p; p = p->Parent())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

Vec2 Canvas::ScreenSize() const {
  if (Input::ScreenWidth() > 0 && Input::ScreenHeight() > 0)
    return {static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())};
  if (Display* d = Display::Current(); d && d->Width() > 0)
    return {static_cast<float>(d->Width()), static_cast<float>(d->Height())};
  if (referenceResolution.x > 0 && referenceResolution.y > 0) return referenceResolution;
  return {1920, 1080};
}

float Canvas::ScaleFactor() const {
  // A canvas inside another is placed by the root one, at its scale.
  for (const Entity* p = GetEntity().Parent(); p; p = p->Parent())
    if (const Canvas* outer = p->GetComponent<Canvas>()) return outer->ScaleFactor();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
    return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Blending logarithms lets doubling and halving cancel out. With a reference of 800 x 600, a
  // 1600 x 300 screen gives lw = 1 and lh = -1; a heightWeight of 0.5 gives 2^0 = 1, where
  // averaging 2 and 0.5 would give 1.25.
  Vec2 screen = ScreenSize();
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Lerp(lw, lh, Clamp01(heightWeight)));
}

const ScreenView* Canvas::View() const {
  if (mode != CanvasMode::Camera) return nullptr;
  return camera.Get();
}

// Without a view one world unit is one pixel and y is flipped: on a screen 600 high, world y 500
// is screen y 100. ScreenToWorld is the inverse, at z 0.
ScreenPoint Canvas::WorldToScreen(Vec3 world) const {
  if (const ScreenView* v = View()) return v->WorldToScreenPoint(world);
  return {world.x, ScreenSize().y - world.y};
}

Vec3 Canvas::ScreenToWorld(ScreenPoint screen) const {
  if (const ScreenView* v = View()) return v->ScreenToWorldPoint(screen);
  return {screen.x, ScreenSize().y - screen.y, 0};
}

void Canvas::Place() {
  if (!IsRootCanvas()) return;
  UiRect* rect = GetComponent<UiRect>();
  if (!rect) return;
  const Vec2 screen = ScreenSize();
  const float s = ScaleFactor();
  Transform& t = GetTransform();
  Vec3 centre{screen.x / 2, screen.y / 2, 0};
  float unit = s;
  if (const ScreenView* v = View()) {
    centre = v->ScreenToWorldPoint({screen.x / 2, screen.y / 2});
    // The distance between two neighbouring pixels is the world size of one pixel, so unit becomes
    // the world size of one UI unit.
    Vec3 a = v->ScreenToWorldPoint({0, 0}), b = v->ScreenToWorldPoint({1, 0});
    unit = s * (b - a).Length();
  }
  rect->SetPivot({0.5f, 0.5f});
  // The size is in UI units: 1600 x 1200 pixels at scale 2 make 800 x 600, which the transform's
  // scale then enlarges to fill the screen.
  rect->SetExtraSize({screen.x / s, screen.y / s});
  // Place runs in both UpdateAll and DrawAll, so the transform is written only when it differs.
  if (!(t.LocalScale() == Vec3{unit, unit, 1})) t.SetLocalScale({unit, unit, 1});
  if (!(t.Position() == centre)) t.SetPosition(centre);
  rect->Refresh();
}

std::vector<Canvas*> Canvas::RootsInDrawOrder() {
  std::vector<Canvas*> roots;
  EnabledCanvases().ForEach([&](Canvas& c) {
    if (c.IsActiveAndEnabled() && c.IsRootCanvas()) roots.push_back(&c);
  });
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    // Judged by View rather than mode: a camera canvas whose camera is gone sorts with the
    // overlays.
    bool aOverlay = a->View() == nullptr, bOverlay = b->View() == nullptr;
    if (aOverlay != bOverlay) return !aOverlay;  // camera canvases first, under the overlays
    if (a->drawOrder != b->drawOrder) return a->drawOrder < b->drawOrder;
    return a->GetEntity().Sequence() < b->GetEntity().Sequence();
  });
  return roots;
}

// The order matters: layouts are rebuilt against roots already sized for the screen, and the
// rectangles are refreshed last so that they include what the rebuild changed.
void Canvas::UpdateAll() {
  for (Canvas* c : RootsInDrawOrder()) c->Place();
  LayoutRebuilder::RebuildMarked();
  // Every rectangle's transform current for code that reads world positions.
  struct Walk {
    static void Run(Entity& e) {
      if (!e.ActiveSelf()) return;
      if (UiRect* r = e.GetComponent<UiRect>()) r->Refresh();
      for (Entity* child : e.Children()) Run(*child);
    }
  };
  for (Canvas* c : RootsInDrawOrder()) Walk::Run(c->GetEntity());
}

void Canvas::DrawAll(Painter& painter) {
  for (Canvas* c : RootsInDrawOrder()) {
    // Placed again so that a screen or camera change since UpdateAll still counts in this draw.
    c->Place();
    UiWalk walk(c);
    DrawTree(c->GetEntity(), painter, 1.0f);
  }
}

}  // namespace engine
