#include "engine/world/drawable.h"

#include <algorithm>

#include "engine/render/draw_passes.h"
#include "engine/render/painter.h"
#include "engine/scene/entity.h"
#include "engine/world/camera.h"

namespace engine {

namespace {
std::vector<Drawable*>& EnabledRenderers() {
  static std::vector<Drawable*>* renderers = new std::vector<Drawable*>();
  return *renderers;
}
}  // namespace

const std::vector<Drawable*>& Drawable::AllEnabled() { return EnabledRenderers(); }

Drawable::~Drawable() { Drawable::OnDisable(); }

void Drawable::OnEnable() {
  WorldDrawing::EnsurePass();
  EnabledRenderers().push_back(this);
}

void Drawable::OnDisable() {
  auto& v = EnabledRenderers();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool Drawable::IsVisible() const {
  if (!IsAlive() || !IsActiveAndEnabled() || !HasContent()) return false;
  const Aabb b = WorldBounds();
  for (Camera* c : Camera::AllEnabled())
    if (c->IsAlive() && c->IsActiveAndEnabled() && c->Sees(b)) return true;
  return false;
}

void WorldDrawing::EnsurePass() {
  static bool added = false;
  if (added) return;
  added = true;
  DrawPasses::Add(DrawPasses::kWorld, "World", [](Painter& p) { Draw(p); });
}

void WorldDrawing::Draw(Painter& painter) {
  Camera* camera = Camera::Main();
  if (!camera && !Camera::AllEnabled().empty()) camera = Camera::AllEnabled().front();
  if (!camera) return;
  painter.FillRect({0, 0, static_cast<float>(painter.Width()), static_cast<float>(painter.Height())},
                   camera->backgroundColor);
  struct Item {
    const Drawable* r;
    float z;
    std::size_t index;
  };
  std::vector<Item> items;
  const auto& all = EnabledRenderers();
  items.reserve(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Drawable* r = all[i];
    if (!r->IsAlive() || !r->IsActiveAndEnabled() || !r->HasContent()) continue;
    if (!camera->Sees(r->WorldBounds())) continue;
    items.push_back({r, r->GetTransform().Position().z, i});
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.r->drawOrder != b.r->drawOrder) return a.r->drawOrder < b.r->drawOrder;
    if (a.z != b.z) return a.z > b.z;
    return a.index < b.index;
  });
  for (const Item& it : items) it.r->Draw(painter, *camera);
}

}  // namespace engine
