#pragma once
// Inside the world module: the one Box2D world, the enabled bodies and colliders, and the
// trigger overlaps found after each step. Game code uses physics2d.h and the components.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  b2World& World() { return _world; }
  void Step(float seconds);

  void AddBody(Rigidbody2D* body);
  void RemoveBody(Rigidbody2D* body);
  void AddCollider(Collider2D* collider);
  // With sendExits the collider's current overlaps end now and are reported.
  void RemoveCollider(Collider2D* collider, bool sendExits);
  void Constructed(Collider2D* collider) { _constructed.insert(collider); }
  void Destructed(Collider2D* collider);
  // The body's fixtures are about to go with it.
  void DetachAll(Rigidbody2D* body);

  const std::vector<Collider2D*>& Colliders() const { return _colliders; }
  std::uint64_t NextId() { return ++_lastId; }

 private:
  PhysicsWorld();
  void SyncBeforeStep();
  void SyncAfterStep();
  void UpdateTriggers();
  void SyncCollider(Collider2D* c);
  void DestroyFixture(Collider2D* c);
  bool Usable(const Collider2D* c) const;
  bool Moves(const Collider2D* c) const;

  using PairKey = std::pair<std::uint64_t, std::uint64_t>;
  struct Pair {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
  };
  struct Notice {
    bool enter = false;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    PairKey key;
  };
  void Deliver(const std::vector<Notice>& notices);
  void Tell(Collider2D* to, Collider2D* other, bool enter);

  b2World _world;
  std::vector<Rigidbody2D*> _bodies;
  std::vector<Collider2D*> _colliders;
  std::unordered_set<Collider2D*> _constructed;  // memory that may still be touched
  std::map<PairKey, Pair> _pairs;
  std::uint64_t _lastId = 0;
  int _hook = 0;
};

}  // namespace engine
