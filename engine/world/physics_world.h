#pragma once
// Inside the world module: the one Box2D world, the enabled bodies and colliders, and the
// trigger overlaps found after each step. Game code uses physics.h and the components.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/scene/live_set.h"

namespace engine {

class Collider;
class PhysicsBody;

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  b2World& World() { return _world; }
  void Step(float seconds);

  void AddBody(PhysicsBody* body);
  void RemoveBody(PhysicsBody* body);
  void AddCollider(Collider* collider);
  // With sendExits the collider's current overlaps end now and are reported.
  void RemoveCollider(Collider* collider, bool sendExits);
  void Constructed(Collider* collider) { _constructed.insert(collider); }
  void Destructed(Collider* collider);
  // The body's fixtures are about to go with it.
  void DetachAll(PhysicsBody* body);

  const LiveSet<Collider>& Colliders() const { return _colliders; }
  std::uint64_t NextId() { return ++_lastId; }

 private:
  PhysicsWorld();
  void SyncBeforeStep();
  void SyncAfterStep();
  void UpdateTriggers();
  void SyncCollider(Collider* c);
  void MarkAllShapesChanged();
  void DestroyFixture(Collider* c);
  bool Usable(const Collider* c) const;
  bool Moves(const Collider* c) const;

  using PairKey = std::pair<std::uint64_t, std::uint64_t>;
  struct Pair {
    Collider* a = nullptr;
    Collider* b = nullptr;
  };
  struct Notice {
    bool enter = false;
    Collider* a = nullptr;
    Collider* b = nullptr;
    PairKey key;
  };
  void Deliver(const std::vector<Notice>& notices);
  void Tell(Collider* to, Collider* other, bool enter);

  b2World _world;
  LiveSet<PhysicsBody> _bodies;
  LiveSet<Collider> _colliders;
  std::unordered_set<Collider*> _constructed;  // memory that may still be touched
  std::map<PairKey, Pair> _pairs;
  std::uint64_t _lastId = 0;
  int _hook = 0;
};

}  // namespace engine
