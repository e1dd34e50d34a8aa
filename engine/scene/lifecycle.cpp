// Lifecycle: which components run and in what order, their creation, enable and disable as
// objects switch on and off, and batches that hold creation back until they close.
#include <algorithm>

#include "engine/scene/runtime_impl.h"

namespace engine {
namespace {

bool RunsBefore(const Component* a, const Component* b) {
  if (a->OrderKey() != b->OrderKey()) return a->OrderKey() < b->OrderKey();
  return a->Sequence() < b->Sequence();
}

}  // namespace

void Runtime::Impl::AddRunning(Component* c) {
  c->_runSlot = static_cast<int>(running.size());
  running.push_back(c);
  runningDirty = true;
}

void Runtime::Impl::RemoveRunning(Component* c) {
  if (c->_runSlot >= 0 && c->_runSlot < static_cast<int>(running.size()) &&
      running[c->_runSlot] == c)
    running[c->_runSlot] = nullptr;
  c->_runSlot = -1;
  runningDirty = true;
}

void Runtime::Impl::CompactRunning() {
  if (!runningDirty) return;
  std::erase(running, nullptr);
  std::stable_sort(running.begin(), running.end(), RunsBefore);
  for (std::size_t i = 0; i < running.size(); ++i) running[i]->_runSlot = static_cast<int>(i);
  runningDirty = false;
}

void Runtime::Impl::CollectForActivation(Entity* e, std::vector<Component*>& out) {
  if (!e->IsAlive() || !e->ActiveInHierarchy()) return;
  for (auto& c : e->_components)
    if (c->IsAlive()) out.push_back(c.get());
  for (auto& child : e->_children) CollectForActivation(child.get(), out);
}

void Runtime::Impl::CreateAndEnableInOrder(std::vector<Component*> components) {
  CreateAndEnableInOrder(std::vector<Handle<Component>>(components.begin(), components.end()));
}

void Runtime::Impl::CreateAndEnableInOrder(std::vector<Handle<Component>> handles) {
  if (batchDepth > 0) {
    batchPending.insert(batchPending.end(), handles.begin(), handles.end());
    return;
  }
  std::erase_if(handles, [](const Handle<Component>& h) { return !h; });
  for (auto& h : handles) h->_order = h->ExecutionOrder();
  std::stable_sort(handles.begin(), handles.end(),
                   [](const auto& a, const auto& b) { return RunsBefore(a.Get(), b.Get()); });
  // Handles also guard against components destroyed by an earlier callback of this batch.
  for (auto& h : handles)
    if (Component* c = h.Get()) CreateAndEnable(c);
}

void Runtime::Impl::CreateAndEnable(Component* c) {
  if (!c->IsAlive() || !c->_entity->IsAlive() || !c->_entity->ActiveInHierarchy()) return;
  if (!c->_created) {
    c->_created = true;
    Guard(c, "creation", [&] { c->OnCreate(); });
  }
  // The creation callback may have switched the object or the component off.
  if (!c->IsAlive() || !c->_entity->ActiveInHierarchy() || !c->_enabled || c->_live) return;
  c->_live = true;
  AddRunning(c);
  Guard(c, "enable", [&] { c->OnEnable(); });
}

void Runtime::Impl::Disable(Component* c) {
  if (!c->_live) return;
  c->_live = false;
  RemoveRunning(c);
  Guard(c, "disable", [&] { c->OnDisable(); });
}

void Runtime::Impl::DeactivateSubtree(Entity* e) {
  std::vector<Entity*> entities{e};
  auto below = e->Descendants();
  entities.insert(entities.end(), below.begin(), below.end());
  // By index and by handle: a disable callback may add components or remove objects.
  for (Handle<Entity> x : std::vector<Handle<Entity>>(entities.begin(), entities.end()))
    for (std::size_t i = 0; x && i < x->_components.size(); ++i) {
      Component* c = x->_components[i].get();
      StopRoutinesOf(c);
      // Re-entrant: a disable callback may have reactivated the object meanwhile.
      if (c->_live && !x->ActiveInHierarchy()) Disable(c);
    }
}

void Runtime::Impl::ActivationChanged(Entity* e, bool nowActive) {
  if (!nowActive) {
    DeactivateSubtree(e);
    return;
  }
  std::vector<Component*> list;
  CollectForActivation(e, list);
  CreateAndEnableInOrder(std::move(list));
}

void Runtime::BeginBatch() { ++_impl->batchDepth; }

void Runtime::EndBatch() {
  Impl& rt = *_impl;
  if (rt.batchDepth == 0 || --rt.batchDepth > 0) return;
  auto pending = std::move(rt.batchPending);
  rt.batchPending.clear();
  rt.CreateAndEnableInOrder(std::move(pending));
}

}  // namespace engine
