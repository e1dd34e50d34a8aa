#pragma once
// Inside the world module: the one Box2D world, the enabled bodies and colliders, and the
// trigger overlaps that Box2D's contacts report. Game code uses physics.h and the components.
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

class PhysicsWorld : b2ContactListener, b2ContactFilter {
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
  void PlaceCarriers();
  static void Place(b2Body* carrier, const b2Body& body);
  void MarkAllShapesChanged();
  void DestroyFixture(Collider* c);
  bool Usable(const Collider* c) const;

  using PairKey = std::pair<std::uint64_t, std::uint64_t>;
  struct Pair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    // Which side was told of the enter: only those hear of the exit. A listener may end an
    // overlap before the enter reached everyone.
    bool toldA = false;
    bool toldB = false;
  };
  struct Notice {
    bool enter = false;
    PairKey key;
    Pair pair;
  };
  void Deliver(const std::vector<Notice>& notices);
  void Tell(Collider* to, Collider* other, bool enter);

  // Box2D's calls, during a step or as a fixture or body goes: who may meet whom, and which
  // trigger contacts touch. They change nothing else.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  static Collider* Of(const b2Fixture* f);
  static PairKey KeyOf(const Collider* a, const Collider* b);

  b2World _world;
  LiveSet<PhysicsBody> _bodies;
  LiveSet<Collider> _colliders;
  // Memory that may still be touched. Not a live set of handles: a handle reads empty from the
  // destroy request on, and the exits a collider sends as it goes still name it.
  std::unordered_set<Collider*> _constructed;
  std::map<PairKey, Pair> _touching;  // trigger contacts that Box2D reports touching now
  std::map<PairKey, Pair> _pairs;     // overlaps reported to listeners
  int _triggers = 0;                  // trigger fixtures at the last step
  std::uint64_t _lastId = 0;
  int _hook = 0;
};

}  // namespace engine
