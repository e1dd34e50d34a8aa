/*
 * Tracks enabled drawables in one shared set and paints those the chosen camera sees. Enabling or
 * disabling a drawable updates the set, and the set's callback registers the world pass. Each pass
 * lays down the background, then filters, sorts and draws the items.
 */
#include "engine/world/drawable.h"

#include <algorithm>

#include "engine/render/draw_passes.h"
#include "engine/render/painter.h"
#include "engine/scene/entity.h"
#include "engine/scene/live_set.h"
#include "engine/world/camera.h"

namespace engine {

namespace {
LiveSet<Drawable>& Renderers() {
  // Allocated once and not freed, so a drawable disabled during static destruction still finds the
  // set.
  static auto* renderers = new LiveSet<Drawable>([] { WorldDrawing::EnsurePass(); });
  return *renderers;
}
}  // namespace

const LiveSet<Drawable>& Drawable::AllEnabled() { return Renderers(); }

void Drawable::OnEnable() { Renderers().Add(this); }
void Drawable::OnDisable() { Renderers().Remove(this); }

bool Drawable::IsVisible() const {
  if (!IsAlive() || !IsActiveAndEnabled() || !HasContent()) return false;
  const Aabb b = WorldBounds();
  // Any enabled camera counts here, while WorldDrawing::Draw paints through just one.
  return Camera::AllEnabled().Find([&](const Camera& c) { return c.IsActiveAndEnabled() && c.Sees(b); }) !=
         nullptr;
}

void WorldDrawing::EnsurePass() {
  // Cameras and renderers both ask for it; it is added once.
  [[maybe_unused]] static const int pass =
      DrawPasses::Add(DrawPasses::kWorld, "World", [](Painter& p) { Draw(p); });
}

void WorldDrawing::Draw(Painter& painter) {
  Camera* camera = Camera::Main();
  if (!camera) camera = Camera::AllEnabled().First();
  if (!camera) return;
  painter.FillRect({0, 0, static_cast<float>(painter.Width()), static_cast<float>(painter.Height())},
                   camera->backgroundColor);
  struct Item {
    const Drawable* r;
    float z;
    std::size_t index;
  };
  std::vector<Item> items;
  std::size_t index = 0;
  Renderers().ForEach([&](const Drawable& r) {
    // Counted before the filter, so it is the place in the enable order; std::sort is not stable,
    // and this settles ties the same way each frame.
    ++index;
    if (!r.IsActiveAndEnabled() || !r.HasContent() || !camera->Sees(r.WorldBounds())) return;
    items.push_back({&r, r.GetTransform().Position().z, index});
  });
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.r->drawOrder != b.r->drawOrder) return a.r->drawOrder < b.r->drawOrder;
    if (a.z != b.z) return a.z > b.z;
    return a.index < b.index;
  });
  for (const Item& it : items) it.r->Draw(painter, *camera);
}

}  // namespace engine
