/*
 * Keeps the entity tree and tells the runtime when a change in it turns entities on or off. An
 * entity is owned by one unique_ptr in a list, either its parent's children or a list of roots,
 * and moves take that pointer out and put it back elsewhere. Destroyed children can stay in the
 * lists for a while, so look-ups and sibling indexes skip them. Activation is compared before and
 * after a change, and the runtime is told only when the result differs.
 */
#include "engine/scene/entity.h"

#include <algorithm>
#include <functional>

#include "engine/platform/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime_impl.h"

namespace engine {

Entity::Entity() { _transform._owner = this; }

Entity::~Entity() {
  // Components go first: their destructors may still look at the entity.
  _components.clear();
  _children.clear();
}

bool Entity::ActiveInHierarchy() const {
  for (const Entity* e = this; e; e = e->_parent)
    if (!e->_activeSelf) return false;
  return true;
}

void Entity::SetActive(bool active) {
  if (_activeSelf == active) return;
  // Turning on a child of an inactive parent changes its own flag but not the outcome: was and now
  // are both false, so no callbacks run.
  const bool was = ActiveInHierarchy();
  _activeSelf = active;
  const bool now = ActiveInHierarchy();
  if (was == now || !IsAlive()) return;
  Runtime::Get().impl().ActivationChanged(this, now);
}

std::vector<Entity*> Entity::Children() const {
  std::vector<Entity*> out;
  out.reserve(_children.size());
  for (auto& c : _children)
    if (c->IsAlive()) out.push_back(c.get());
  return out;
}

int Entity::ChildCount() const {
  return static_cast<int>(std::count_if(_children.begin(), _children.end(),
                                        [](auto& c) { return c->IsAlive(); }));
}

Entity* Entity::Child(int index) const {
  int i = 0;
  for (auto& c : _children) {
    if (!c->IsAlive()) continue;
    if (i++ == index) return c.get();
  }
  return nullptr;
}

Entity* Entity::FindChild(std::string_view name) const {
  const Entity* current = this;
  while (current) {
    auto slash = name.find('/');
    // For "A/B" the head is "A" and the next round looks for "B" below it. Without a slash, find
    // gives npos and substr takes the whole name.
    std::string_view head = name.substr(0, slash);
    const Entity* next = nullptr;
    for (auto& c : current->_children)
      if (c->IsAlive() && c->_name == head) {
        next = c.get();
        break;
      }
    if (!next || slash == std::string_view::npos) return const_cast<Entity*>(next);
    name.remove_prefix(slash + 1);
    current = next;
  }
  return nullptr;
}

bool Entity::IsChildOf(const Entity* ancestor) const {
  for (const Entity* e = this; e; e = e->_parent)
    if (e == ancestor) return true;
  return false;
}

std::vector<Entity*> Entity::Descendants() const {
  std::vector<Entity*> out;
  // Depth first, children in order.
  std::function<void(const Entity*)> walk = [&](const Entity* e) {
    for (auto& c : e->_children) {
      if (!c->IsAlive()) continue;
      out.push_back(c.get());
      walk(c.get());
    }
  };
  walk(this);
  return out;
}

bool Entity::SurvivesLoads() const {
  const Entity* root = this;
  while (root->_parent) root = root->_parent;
  return root->_survivesLoads;
}

void Entity::SetParent(Entity* parent, bool keepWorld) {
  if (parent == _parent) {
    SetAsLastSibling();
    return;
  }
  // IsChildOf counts the entity itself, so this also refuses making it its own parent.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("[Entity] Cannot make an entity a child of its own descendant", _name);
    return;
  }
  auto& rt = Runtime::Get().impl();
  const bool wasActive = ActiveInHierarchy();
  // World values are read while the old parent is still linked; after the move they would be
  // worked out from the new one.
  const Vec3 worldPos = _transform.Position();
  const Quat worldRot = _transform.Rotation();
  const Vec3 worldScale = _transform.LossyScale();

  auto* from = rt.OwnerList(this);
  if (!from) return;
  auto it = std::find_if(from->begin(), from->end(), [&](auto& p) { return p.get() == this; });
  // The pointer is moved out before the erase; erasing a slot that still owned the entity would
  // destroy it.
  std::unique_ptr<Entity> self = std::move(*it);
  from->erase(it);

  _parent = parent;
  if (parent) {
    parent->_children.push_back(std::move(self));
  } else {
    // A surviving root stays surviving; anything else becomes a root of the active scene.
    auto& roots = from == &rt.persistentRoots ? rt.persistentRoots : rt.sceneRoots;
    roots.push_back(std::move(self));
  }
  if (keepWorld) {
    _transform.SetPosition(worldPos);
    _transform.SetRotation(worldRot);
    const Vec3 parentScale = parent ? parent->_transform.LossyScale() : Vec3{1, 1, 1};
    // A world scale of 2 under a parent scale of 4 gives a local 0.5. Under a zero parent scale
    // the world value is kept instead of dividing by zero.
    auto d = [](float a, float b) { return b == 0 ? a : a / b; };
    _transform.SetLocalScale({d(worldScale.x, parentScale.x), d(worldScale.y, parentScale.y),
                              d(worldScale.z, parentScale.z)});
  }
  // A new parent alone can change the world placement, so the version rises even when no setter
  // ran.
  ++_transform._version;

  const bool nowActive = ActiveInHierarchy();
  if (wasActive != nowActive) rt.ActivationChanged(this, nowActive);
}

int Entity::SiblingIndex() const {
  auto& rt = Runtime::Get().impl();
  auto* list = rt.OwnerList(const_cast<Entity*>(this));
  if (!list) return 0;
  int i = 0;
  for (auto& e : *list) {
    if (e.get() == this) return i;
    if (e->IsAlive()) ++i;
  }
  return 0;
}

void Entity::SetSiblingIndex(int index) {
  auto& rt = Runtime::Get().impl();
  auto* list = rt.OwnerList(this);
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == this; });
  std::unique_ptr<Entity> self = std::move(*it);
  list->erase(it);
  // Index among live siblings; destroyed ones waiting for removal do not count.
  auto pos = list->begin();
  // With A, a destroyed one, then B, index 1 stops right after A. Zero or less inserts first, and
  // a large index runs to the end.
  int live = 0;
  while (pos != list->end() && live < index) {
    if ((*pos)->IsAlive()) ++live;
    ++pos;
  }
  list->insert(pos, std::move(self));
}

void Entity::SetAsLastSibling() {
  auto& rt = Runtime::Get().impl();
  auto* list = rt.OwnerList(this);
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == this; });
  if (it + 1 == list->end()) return;
  std::unique_ptr<Entity> self = std::move(*it);
  list->erase(it);
  list->push_back(std::move(self));
}

void Entity::Attach(std::unique_ptr<Component> component) {
  auto& rt = Runtime::Get().impl();
  Component* c = component.get();
  c->_entity = this;
  c->_sequence = rt.nextSequence++;
  c->_order = c->ExecutionOrder();
  _components.push_back(std::move(component));
  // Under an inactive entity the component is only stored. Otherwise its callbacks can run before
  // AddComponent returns, so the links above must be set first.
  if (IsAlive() && ActiveInHierarchy()) rt.CreateAndEnableInOrder(std::vector<Component*>{c});
}

Component* Entity::AddComponentByName(std::string_view typeName) {
  const ComponentType* type = ComponentRegistry::Find(typeName);
  if (!type) {
    Log::Error("[Entity] Unknown component type '" + std::string(typeName) + "'", _name);
    return nullptr;
  }
  return type->add(*this);
}

}  // namespace engine
