// The runtime's object tree: creation, deferred destruction and removal, the roots that
// survive scene loads, and search by name.
#include <algorithm>
#include <functional>

#include "engine/scene/runtime_impl.h"

namespace engine {
namespace {

// Visits a parent before its children and the roots in list order. FindEntity relies on this order
// to choose among equal names.
template <class F>
void ForEachEntity(const std::vector<std::unique_ptr<Entity>>& roots, F&& f) {
  std::function<void(Entity*)> walk = [&](Entity* e) {
    f(e);
    for (Entity* c : e->Children()) walk(c);
  };
  for (auto& r : roots)
    if (r->IsAlive()) walk(r.get());
}

}  // namespace

// The tree owns the new entity and the caller gets a plain pointer. With a null or destroyed
// parent it becomes a scene root instead of failing.
Entity* Runtime::CreateEntity(std::string_view name, Entity* parent) {
  std::unique_ptr<Entity> e(new Entity());
  e->_name = std::string(name);
  e->_sequence = _impl->nextSequence++;
  // Taken before the move below, which leaves e empty.
  Entity* raw = e.get();
  if (parent && parent->IsAlive()) {
    e->_parent = parent;
    parent->_children.push_back(std::move(e));
  } else {
    _impl->sceneRoots.push_back(std::move(e));
  }
  return raw;
}

// The list whose unique_ptr owns e: its parent's children, or one of the two root lists. Null if e
// has no parent and is in neither.
std::vector<std::unique_ptr<Entity>>* Runtime::Impl::OwnerList(Entity* e) {
  if (e->_parent) return &e->_parent->_children;
  for (auto* list : {&sceneRoots, &persistentRoots})
    for (auto& r : *list)
      if (r.get() == e) return list;
  return nullptr;
}

// Marks the whole subtree dead and stops its routines and calls at once. OnDestroy and the release
// of memory come later, in Remove. A child already dead is passed over, since its own subtree was
// marked when it died.
void Runtime::Impl::MarkDestroyed(Entity* e) {
  e->MarkDead();
  for (auto& c : e->_components) {
    StopRoutinesOf(c.get());
    CancelCallsOf(c.get());
    c->_pendingDestroy = true;
    c->MarkDead();
  }
  for (auto& child : e->_children)
    if (child->IsAlive()) MarkDestroyed(child.get());
}

// The life check makes a second request do nothing, so an entity is not queued twice. The pointer
// stays valid until the removal step.
void Runtime::Destroy(Entity* entity) {
  if (!entity || !entity->IsAlive()) return;
  _impl->MarkDestroyed(entity);
  _impl->doomedEntities.push_back(entity);
}

void Runtime::Destroy(Component* component) {
  if (!component || !component->IsAlive()) return;
  _impl->StopRoutinesOf(component);
  _impl->CancelCallsOf(component);
  component->_pendingDestroy = true;
  component->MarkDead();
  _impl->doomedComponents.push_back(component);
}

// Unlike Destroy, this accepts an entity that is already dead but still waiting for removal, and
// removes it now.
void Runtime::DestroyImmediate(Entity* entity) {
  if (!entity) return;
  if (entity->IsAlive()) _impl->MarkDestroyed(entity);
  // What was already waiting for removal below it goes now, with it.
  std::erase_if(_impl->doomedEntities, [&](Entity* e) { return e->IsChildOf(entity); });
  std::erase_if(_impl->doomedComponents,
                [&](Component* c) { return c->_entity->IsChildOf(entity); });
  _impl->Remove(entity);
}

void Runtime::Impl::Remove(Entity* e) {
  // Disable, then destroy callbacks for the whole subtree; then release it.
  std::vector<Entity*> entities{e};
  // The subtree is listed up front, parents before children, so callbacks run from the top down
  // and all disabling comes before the first OnDestroy.
  std::function<void(Entity*)> walk = [&](Entity* x) {
    for (auto& c : x->_children) {
      entities.push_back(c.get());
      walk(c.get());
    }
  };
  walk(e);
  // By index: a callback may add components to an object that is going.
  for (Entity* x : entities)
    for (std::size_t i = 0; i < x->_components.size(); ++i) Disable(x->_components[i].get());
  for (Entity* x : entities)
    for (std::size_t i = 0; i < x->_components.size(); ++i) {
      Component* c = x->_components[i].get();
      if (!c->_created) continue;
      // Cleared before the call, so a removal that comes back to this component does not run
      // OnDestroy twice.
      c->_created = false;
      Guard(c, "destroy", [&] { c->OnDestroy(); });
    }
  for (Entity* x : entities)
    for (auto& c : x->_components) RemoveRunning(c.get());
  if (auto* list = OwnerList(e)) {
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == e; });
    if (it != list->end()) {
      // Ownership leaves the list before the slot is erased. The destructors run when doomed goes
      // out of scope, by which time the list is whole again.
      std::unique_ptr<Entity> doomed = std::move(*it);
      list->erase(it);
    }
  }
}

// The same order as Remove, for one component: disable, OnDestroy if it was created, then release.
void Runtime::Impl::RemoveComponent(Component* c) {
  Disable(c);
  if (c->_created) {
    c->_created = false;
    Guard(c, "destroy", [&] { c->OnDestroy(); });
  }
  RemoveRunning(c);
  auto& list = c->_entity->_components;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
  if (it != list.end()) {
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
  }
}

void Runtime::Impl::RemoveDoomed() {
  // Callbacks of removal may destroy more: repeat until nothing is left.
  while (!doomedEntities.empty() || !doomedComponents.empty()) {
    // Working on a local list lets callbacks queue more components without disturbing the loop;
    // the outer loop picks those up.
    auto components = std::move(doomedComponents);
    doomedComponents.clear();
    // A component whose entity is going too is removed with it.
    for (Component* c : components)
      if (c->_entity->IsAlive()) RemoveComponent(c);
    auto entities = std::move(doomedEntities);
    doomedEntities.clear();
    // Children die with their parent: remove only the topmost doomed entities.
    for (Entity* e : entities) {
      // If child B is destroyed first and then its parent A, the list is B, A. B finds A above it
      // and is skipped, and Remove(A) releases both.
      bool underDoomed = false;
      for (Entity* p = e->_parent; p; p = p->_parent)
        if (std::find(entities.begin(), entities.end(), p) != entities.end()) underDoomed = true;
      if (!underDoomed) Remove(e);
    }
  }
}

// Survival belongs to whole trees: the topmost ancestor is moved, and everything below it comes
// along.
void Runtime::KeepAcrossLoads(Entity* entity) {
  if (!entity || !entity->IsAlive()) return;
  Entity* root = entity;
  while (root->_parent) root = root->_parent;
  root->_survivesLoads = true;
  auto& scene = _impl->sceneRoots;
  auto it = std::find_if(scene.begin(), scene.end(), [&](auto& p) { return p.get() == root; });
  // A root that is already persistent is not found among the scene roots and stays where it is.
  if (it != scene.end()) {
    _impl->persistentRoots.push_back(std::move(*it));
    scene.erase(it);
  }
}

// Scene roots come first, then persistent ones. Roots that are dead but not yet removed are left
// out.
std::vector<Entity*> Runtime::Roots() const {
  std::vector<Entity*> out = SceneRoots();
  for (auto& r : _impl->persistentRoots)
    if (r->IsAlive()) out.push_back(r.get());
  return out;
}

std::vector<Entity*> Runtime::SceneRoots() const {
  std::vector<Entity*> out;
  for (auto& r : _impl->sceneRoots)
    if (r->IsAlive()) out.push_back(r.get());
  return out;
}

// Returns the first active match, scene roots before persistent ones, or null. The walk does not
// stop at a match; the test of found keeps later ones from replacing it.
Entity* Runtime::FindEntity(std::string_view name) const {
  Entity* found = nullptr;
  auto visit = [&](Entity* e) {
    if (!found && e->ActiveInHierarchy() && e->Name() == name) found = e;
  };
  ForEachEntity(_impl->sceneRoots, visit);
  ForEachEntity(_impl->persistentRoots, visit);
  return found;
}

}  // namespace engine
