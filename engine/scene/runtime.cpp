#include "engine/scene/runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"
#include "engine/platform/log.h"
#include "engine/scene/runtime_impl.h"
#include "engine/serial/json_record.h"

namespace engine {
namespace {

std::unique_ptr<Runtime>& Instance() {
  static std::unique_ptr<Runtime> runtime;
  return runtime;
}

Runtime::SceneBuilder& Builder() {
  static Runtime::SceneBuilder builder;
  return builder;
}

std::vector<std::function<void()>>& StartupHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

bool RunsBefore(const Component* a, const Component* b) {
  if (a->OrderKey() != b->OrderKey()) return a->OrderKey() < b->OrderKey();
  return a->Sequence() < b->Sequence();
}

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

void LogCallbackError(const Component* c, std::string_view what, std::string_view reason) {
  std::string message = "[Runtime] Exception in " + std::string(what) + ": " + std::string(reason);
  Log::Error(message, c ? c->DisplayName() : std::string());
}

Runtime::Runtime() : _impl(std::make_unique<Impl>()) {}
Runtime::~Runtime() = default;

Runtime& Runtime::Get() {
  auto& r = Instance();
  if (!r) r = std::make_unique<Runtime>();
  return *r;
}

void Runtime::Reset() {
  auto& r = Instance();
  if (r) {
    Impl& impl = *r->_impl;
    // Routine frames may reference components: end them first.
    auto routines = std::move(impl.routines);
    for (auto& s : routines) {
      s->stopped = true;
      s->done = true;
      if (s->coro) s->coro.destroy();
      s->coro = {};
    }
    // Everything goes through its disable and destroy callbacks, so that no listener of a
    // static event outlives its component. Callbacks that make new objects get a few rounds.
    for (int round = 0; round < 4; ++round) {
      auto roots = r->Roots();
      if (roots.empty()) break;
      for (Entity* root : roots) r->Destroy(root);
      impl.RemoveDoomed();
    }
    impl.running.clear();
    impl.calls.clear();
    auto scene = std::move(impl.sceneRoots);
    auto persistent = std::move(impl.persistentRoots);
    scene.clear();
    persistent.clear();
    // Hooks belong to modules, not to a run: they stay, and so do their tokens' numbers.
    auto hooks = std::move(impl.hooks);
    const int nextToken = impl.nextHookToken;
    r.reset();
    Get()._impl->hooks = std::move(hooks);
    Get()._impl->nextHookToken = nextToken;
  }
  TimeData() = TimeState{};
}

// ---------------------------------------------------------------- frame

int Runtime::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  auto h = std::make_shared<PhaseHook>();
  h->token = ++_impl->nextHookToken;
  h->fn = std::move(hook);
  _impl->hooks[static_cast<std::size_t>(phase)].push_back(h);
  return h->token;
}

void Runtime::RemovePhaseHook(int token) {
  for (auto& list : _impl->hooks)
    std::erase_if(list, [token](const std::shared_ptr<PhaseHook>& h) {
      if (h->token != token) return false;
      h->removed = true;
      return true;
    });
}

void Runtime::Impl::RunHooks(FramePhase phase) {
  const auto snapshot = hooks[static_cast<std::size_t>(phase)];
  for (const auto& h : snapshot)
    if (!h->removed) Guard(nullptr, "frame hook", h->fn);
}

void Runtime::StepFrame(float realDelta) {
  Impl& rt = *_impl;
  TimeState& t = TimeData();
  if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
  t.unscaledDelta = std::min(realDelta, t.maxDelta);
  t.delta = t.unscaledDelta * t.scale;
  t.frameCount++;
  t.sinceStart += t.delta;
  t.unscaledSinceStart += t.unscaledDelta;

  // 1. input
  rt.RunHooks(FramePhase::Input);

  // 2. first-frame callbacks
  rt.ForEachRunning(false, [&](Component* c) {
    c->_started = true;
    rt.Guard(c, "first frame", [&] { c->OnFirstFrame(); });
  });

  // 3. fixed steps owed by the scaled time
  t.fixedAccumulator += t.delta;
  while (t.fixedAccumulator >= t.fixedDelta && t.fixedDelta > 0) {
    t.fixedAccumulator -= t.fixedDelta;
    t.fixedTime += t.fixedDelta;
    t.inFixedStep = true;
    rt.ForEachRunning(true, [&](Component* c) {
      rt.Guard(c, "fixed step", [&] { c->OnFixedStep(); });
    });
    rt.RunHooks(FramePhase::Physics);
    t.inFixedStep = false;
  }

  // 4. per frame
  rt.ForEachRunning(true, [&](Component* c) { rt.Guard(c, "frame", [&] { c->OnFrame(); }); });

  // 5. routines and calls by name
  rt.ResumeRoutines(false);
  rt.RunCalls();

  // 6. late frame
  rt.ForEachRunning(true, [&](Component* c) {
    rt.Guard(c, "late frame", [&] { c->OnLateFrame(); });
  });

  // 7. removal
  rt.RemoveDoomed();

  // 8. layout and drawing
  rt.RunHooks(FramePhase::BeforeDraw);
  rt.RunHooks(FramePhase::Draw);

  // 9. end of frame
  t.inEndOfFrame = true;
  rt.ResumeRoutines(true);
  t.inEndOfFrame = false;
  rt.RemoveDoomed();

  // 10. a requested scene load
  if (rt.hasPendingScene) {
    rt.hasPendingScene = false;
    std::string name = std::move(rt.pendingScene);
    LoadSceneNow(name);
  }
}

void Runtime::Impl::RunCalls() {
  const std::int64_t frame = TimeData().frameCount;
  const double now = TimeData().sinceStart;
  const std::size_t count = calls.size();
  for (std::size_t i = 0; i < count && i < calls.size(); ++i) {
    PendingCall& call = calls[i];
    if (call.cancelled || !call.life->alive) {
      call.cancelled = true;
      continue;
    }
    if (now < call.due || call.lastFrame == frame) continue;
    if (!call.owner->GetEntity().ActiveInHierarchy()) continue;
    call.lastFrame = frame;
    if (call.repeating)
      call.due += call.interval;
    else
      call.cancelled = true;
    // The call may add calls (and so move the vector): take what it and its error log need
    // first, and touch `call` no more.
    Component* owner = call.owner;
    const MethodInfo* info = call.info;
    const ComponentType* type = call.type;
    const std::string method = call.method;
    Guard(owner, method, [&] { type->Invoke(*info, *owner); });
  }
  std::erase_if(calls, [](const PendingCall& c) { return c.cancelled; });
}

void Runtime::Impl::CancelCallsOf(const Component* c) {
  for (auto& call : calls)
    if (call.owner == c) call.cancelled = true;
}

// ---------------------------------------------------------------- lifecycle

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

// ---------------------------------------------------------------- objects

Entity* Runtime::CreateEntity(std::string_view name, Entity* parent) {
  std::unique_ptr<Entity> e(new Entity());
  e->_name = std::string(name);
  e->_sequence = _impl->nextSequence++;
  Entity* raw = e.get();
  if (parent && parent->IsAlive()) {
    e->_parent = parent;
    parent->_children.push_back(std::move(e));
  } else {
    _impl->sceneRoots.push_back(std::move(e));
  }
  return raw;
}

std::vector<std::unique_ptr<Entity>>* Runtime::Impl::OwnerList(Entity* e) {
  if (e->_parent) return &e->_parent->_children;
  for (auto* list : {&sceneRoots, &persistentRoots})
    for (auto& r : *list)
      if (r.get() == e) return list;
  return nullptr;
}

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
      c->_created = false;
      Guard(c, "destroy", [&] { c->OnDestroy(); });
    }
  for (Entity* x : entities)
    for (auto& c : x->_components) RemoveRunning(c.get());
  if (auto* list = OwnerList(e)) {
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == e; });
    if (it != list->end()) {
      std::unique_ptr<Entity> doomed = std::move(*it);
      list->erase(it);
    }
  }
}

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
    auto components = std::move(doomedComponents);
    doomedComponents.clear();
    // A component whose entity is going too is removed with it.
    for (Component* c : components)
      if (c->_entity->IsAlive()) RemoveComponent(c);
    auto entities = std::move(doomedEntities);
    doomedEntities.clear();
    // Children die with their parent: remove only the topmost doomed entities.
    for (Entity* e : entities) {
      bool underDoomed = false;
      for (Entity* p = e->_parent; p; p = p->_parent)
        if (std::find(entities.begin(), entities.end(), p) != entities.end()) underDoomed = true;
      if (!underDoomed) Remove(e);
    }
  }
}

void Runtime::KeepAcrossLoads(Entity* entity) {
  if (!entity || !entity->IsAlive()) return;
  Entity* root = entity;
  while (root->_parent) root = root->_parent;
  root->_survivesLoads = true;
  auto& scene = _impl->sceneRoots;
  auto it = std::find_if(scene.begin(), scene.end(), [&](auto& p) { return p.get() == root; });
  if (it != scene.end()) {
    _impl->persistentRoots.push_back(std::move(*it));
    scene.erase(it);
  }
}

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

Entity* Runtime::FindEntity(std::string_view name) const {
  Entity* found = nullptr;
  auto visit = [&](Entity* e) {
    if (!found && e->ActiveInHierarchy() && e->Name() == name) found = e;
  };
  ForEachEntity(_impl->sceneRoots, visit);
  ForEachEntity(_impl->persistentRoots, visit);
  return found;
}

// ---------------------------------------------------------------- scenes

namespace {

struct SceneList {
  std::vector<std::string> scenes;
  static void DescribeFields(FieldList<SceneList>& f) { f.Field("scenes", &SceneList::scenes); }
};

}  // namespace

std::vector<std::string> Runtime::BuildSceneList() const {
  std::string error;
  auto text = Assets::Load<TextAsset>("Scenes/scenes", &error);
  if (!text) return {};
  SceneList list;
  auto result = FromJson(text->text, list);
  if (!result) {
    Log::Error("[Runtime] Scene list Scenes/scenes.json: " + result.error);
    return {};
  }
  return list.scenes;
}

bool Runtime::HasScene(std::string_view name) const {
  if (name.empty()) return false;
  auto list = BuildSceneList();
  if (std::find(list.begin(), list.end(), name) != list.end()) return true;
  return Assets::Resolve("Scenes/" + std::string(name), {".json"}).has_value();
}

void Runtime::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("[Runtime] Scene '" + std::string(name) + "' is not in the build and has no file");
    return;
  }
  _impl->pendingScene = std::string(name);
  _impl->hasPendingScene = true;
}

Runtime::SceneBuilder Runtime::SetSceneBuilder(SceneBuilder builder) {
  SceneBuilder old = std::move(Builder());
  Builder() = std::move(builder);
  return old;
}

bool Runtime::LoadSceneNow(std::string_view name) {
  if (!Builder()) {
    Log::Error("[Runtime] No scene reader is linked: cannot load scene '" + std::string(name) +
               "'");
    return false;
  }
  std::string error;
  std::function<void()> build = Builder()(name, &error);
  if (!build) {
    Log::Error("[Runtime] Scene '" + std::string(name) + "' cannot be loaded: " + error);
    return false;
  }
  Impl& rt = *_impl;
  // The old scene goes: disable and destroy callbacks, then its memory. Objects those
  // callbacks make in the scene go the same way, for a few rounds.
  for (int round = 0; round < 4 && !SceneRoots().empty(); ++round) {
    for (Entity* root : SceneRoots()) Destroy(root);
    rt.RemoveDoomed();
  }
  _activeScene = std::string(name);
  BeginBatch();
  try {
    build();
  } catch (const std::exception& e) {
    Log::Error("[Runtime] Scene '" + std::string(name) + "' failed while building: " + e.what());
  }
  EndBatch();
  SceneLoaded.Raise(_activeScene);
  return true;
}

// ---------------------------------------------------------------- start-up and shutdown

void Runtime::RegisterStartupHook(std::function<void()> hook) {
  StartupHooks().push_back(std::move(hook));
}

void Runtime::RunStartupHooks() {
  if (_impl->startupRan) return;
  _impl->startupRan = true;
  for (auto& hook : StartupHooks()) _impl->Guard(nullptr, "start-up hook", hook);
}

void Runtime::SendApplicationPause(bool paused) {
  Impl& rt = *_impl;
  rt.CompactRunning();
  std::vector<Handle<Component>> live(rt.running.begin(), rt.running.end());
  for (auto& h : live)
    if (Component* c = h.Get(); c && c->_live)
      rt.Guard(c, "application pause", [&] { c->OnApplicationPause(paused); });
}

void Runtime::SendQuit() {
  Impl& rt = *_impl;
  if (rt.quitSent) return;
  rt.quitSent = true;
  rt.CompactRunning();
  std::vector<Handle<Component>> live(rt.running.begin(), rt.running.end());
  for (auto& h : live)
    if (Component* c = h.Get(); c && c->_live) rt.Guard(c, "quit", [&] { c->OnQuit(); });
}

// ---------------------------------------------------------------- layers

namespace {
std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Default", "UI"};
  return names;
}
}  // namespace

int Layers::Index(std::string_view name) {
  auto& names = LayerNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  if (names.size() >= 32) {
    Log::Error("[Layers] Too many layers; '" + std::string(name) + "' uses Default");
    return 0;
  }
  names.emplace_back(name);
  return static_cast<int>(names.size() - 1);
}

std::string Layers::Name(int index) {
  auto& names = LayerNames();
  return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : std::string();
}

unsigned Layers::Mask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (auto n : names) mask |= 1u << Index(n);
  return mask;
}

}  // namespace engine
