#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform in a parent/child tree,
// and components. Entities are owned by their parent (or by their scene when they are roots).
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/handle.h"

namespace engine {

class Component;
class Entity;
class Runtime;

// Position, rotation and scale relative to the parent entity.
class Transform {
 public:
  Vec3 LocalPosition() const { return _localPosition; }
  Quat LocalRotation() const { return _localRotation; }
  Vec3 LocalScale() const { return _localScale; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat r);
  void SetLocalScale(Vec3 s);
  Vec3 LocalEuler() const { return _localRotation.ToEuler(); }
  void SetLocalEuler(Vec3 degrees) { SetLocalRotation(Quat::FromEuler(degrees)); }

  Vec3 Position() const;  // world space
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  void Translate(Vec3 delta) { SetPosition(Position() + delta); }

  Vec3 TransformPoint(Vec3 local) const;         // local point of this transform to world
  Vec3 InverseTransformPoint(Vec3 world) const;  // world point to this transform's local
  Vec3 Right() const { return Rotation().Rotate({1, 0, 0}); }
  Vec3 Up() const { return Rotation().Rotate({0, 1, 0}); }

  // Increases every time this transform or an ancestor moves (cheap change detection).
  unsigned long long Version() const;

 private:
  friend class Entity;
  Entity* _owner = nullptr;
  Vec3 _localPosition;
  Quat _localRotation;
  Vec3 _localScale{1, 1, 1};
  unsigned long long _version = 0;
};

class Entity : public Referable {
 public:
  ~Entity() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string_view name) { _name = std::string(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string_view tag) { _tag = std::string(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  // Runs creation/enable (or disable) of the components below, inside the call; re-entrant.
  void SetActive(bool active);

  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }

  // The tree. Children are in order (their sibling index); destroyed ones are skipped.
  Entity* Parent() const { return _parent; }
  std::vector<Entity*> Children() const;
  int ChildCount() const;
  Entity* Child(int index) const;
  Entity* FindChild(std::string_view name) const;  // direct child by name; "A/B" walks a path
  // Moves under `parent` (nullptr: a root of the entity's scene), as last child. With
  // keepWorld the world position, rotation and scale stay as they were.
  void SetParent(Entity* parent, bool keepWorld = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Entity* ancestor) const;  // itself or below `ancestor`
  // All descendants depth first (not itself), inactive ones included.
  std::vector<Entity*> Descendants() const;
  bool SurvivesLoads() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponentByName(std::string_view typeName);

  // Look-ups by type or by interface (any base class). Destroyed components are skipped.
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = Live<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (auto* t = Live<T>(c.get())) out.push_back(t);
    return out;
  }
  // Nearest first: this entity, then its parent, and so on.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Entity* e = this; e; e = e->_parent) {
      if (!includeInactive && !e->ActiveInHierarchy()) continue;
      if (auto* t = e->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // This entity and its descendants, depth first.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive, false);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
  }
  const std::vector<std::unique_ptr<Component>>& AllComponents() const { return _components; }

  // Creation sequence number (scene order: files are built depth first).
  unsigned long long Sequence() const { return _sequence; }

 private:
  friend class Runtime;
  friend class Transform;
  friend class Component;
  Entity();

  template <class T>
  static T* Live(Component* c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    CollectBelow<T>(out, includeInactive, firstOnly);
  }
  // Below an entity already known to be active (or when inactive ones count), only each
  // child's own flag needs a look.
  template <class T>
  void CollectBelow(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!IsAlive()) return;
    for (auto& c : _components)
      if (auto* t = Live<T>(c.get())) {
        out.push_back(t);
        if (firstOnly) return;
      }
    for (auto& child : _children) {
      if (!includeInactive && !child->_activeSelf) continue;
      child->CollectBelow<T>(out, includeInactive, firstOnly);
      if (firstOnly && !out.empty()) return;
    }
  }
  void Attach(std::unique_ptr<Component> component);

  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _survivesLoads = false;
  Transform _transform;
  Entity* _parent = nullptr;
  std::vector<std::unique_ptr<Entity>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  unsigned long long _sequence = 0;
};

}  // namespace engine

#include "engine/scene/component.h"

namespace engine {
template <class T>
T* Entity::Live(Component* c) {
  if (!c || !c->IsAlive()) return nullptr;
  return dynamic_cast<T*>(c);
}
template <class T>
T* Component::GetComponent() const {
  return _entity->GetComponent<T>();
}
}  // namespace engine
