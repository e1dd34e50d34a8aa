#include "engine/world/physics_world.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/platform/log.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/time.h"
#include "engine/world/collider.h"
#include "engine/world/physics_body.h"
#include "engine/world/trigger_listener.h"

namespace engine {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box2D cannot hold a shape without area; a collider scaled to nothing keeps this much.
constexpr float kMinExtent = 0.001f;
// Box2D works in floats and asserts (ends the game) when a shape is so large or so far out that
// its sums lose their precision: a collider past this, in half size or place, is left out.
constexpr float kMaxExtent = 100000.0f;

bool Sensible(const Vec2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= kMaxExtent &&
         std::fabs(v.y) <= kMaxExtent;
}

float AngleOf(const Quat& q) {
  const Vec3 right = q.Rotate({1, 0, 0});
  return std::atan2(right.y, right.x);
}

bool Close(const Vec2& a, const Vec2& b) {
  return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f;
}
}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  // Never freed: components may outlive any static order at exit.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

PhysicsWorld::PhysicsWorld() : _world(b2Vec2(0, -9.81f)) {
  _world.SetContactListener(this);
  _world.SetContactFilter(this);
  _hook = Runtime::Get().AddPhaseHook(FramePhase::Physics, [] { Get().Step(Time::FixedDelta()); });
}

void PhysicsWorld::Step(float seconds) {
  if (!(seconds > 0)) return;
  SyncBeforeStep();
  _world.Step(seconds, kVelocityIterations, kPositionIterations);
  SyncAfterStep();
  if (_triggers > 0) {
    PlaceCarriers();
    // Box2D updates its contacts at the start of a step, from where things were at the end of
    // the last one. A step of no time does only that: the contacts as they are after this step.
    _world.Step(0, kVelocityIterations, kPositionIterations);
  }
  UpdateTriggers();
}

bool PhysicsWorld::Usable(const Collider* c) const {
  return c->IsAlive() && c->GetEntity().IsAlive() && c->IsActiveAndEnabled();
}

void PhysicsWorld::AddBody(PhysicsBody* body) {
  if (_bodies.Contains(body)) return;
  _bodies.Add(body);
  body->CreateBody();
  MarkAllShapesChanged();  // some colliders may belong to it now
}

void PhysicsWorld::RemoveBody(PhysicsBody* body) {
  _bodies.Remove(body);
  DetachAll(body);
  body->DestroyBody();
  MarkAllShapesChanged();
}

void PhysicsWorld::MarkAllShapesChanged() {
  _colliders.ForEach([](Collider& c) { c._shapeDirty = true; });
}

void PhysicsWorld::DetachAll(PhysicsBody* body) {
  if (!body->_body) return;
  // From the body itself: a collider whose destroy was asked for is out of the live set, but
  // its fixture is still here. The fixtures go with the body; forget them without touching them.
  for (b2Fixture* f = body->_body->GetFixtureList(); f; f = f->GetNext()) {
    Collider* c = Of(f);
    if (!c) continue;
    if (c->_fixture == f) {
      c->_fixture = nullptr;
      c->_fixtureBody = nullptr;
      c->_builtHeld = nullptr;
      c->_shapeDirty = true;
    }
    if (c->_weight == f) {  // a trigger's: it rides a body of its own, placed where this one was
      c->_weight = nullptr;
      c->_builtHeld = nullptr;
      c->_shapeDirty = true;
    }
  }
}

void PhysicsWorld::AddCollider(Collider* c) {
  _colliders.Add(c);
  c->_shapeDirty = true;
  c->_checkedVersion = ~0ull;
}

void PhysicsWorld::DestroyFixture(Collider* c) {
  if (c->_fixture && c->_fixtureBody) c->_fixtureBody->DestroyFixture(c->_fixture);
  if (c->_weight && c->_builtHeld) c->_builtHeld->DestroyFixture(c->_weight);
  c->_fixture = nullptr;
  c->_fixtureBody = nullptr;
  c->_weight = nullptr;
}

void PhysicsWorld::RemoveCollider(Collider* c, bool sendExits) {
  _colliders.Remove(c);
  DestroyFixture(c);
  if (c->_ownBody) {
    _world.DestroyBody(c->_ownBody);
    c->_ownBody = nullptr;
  }
  c->_builtHeld = nullptr;
  // Box2D ended its touching contacts as the fixture went; none may stay behind naming it.
  std::erase_if(_touching, [c](const auto& p) { return p.second.a == c || p.second.b == c; });
  std::vector<Notice> exits;
  for (auto p = _pairs.begin(); p != _pairs.end();) {
    if (p->second.a == c || p->second.b == c) {
      exits.push_back({false, p->first, p->second});
      p = _pairs.erase(p);
    } else {
      ++p;
    }
  }
  if (sendExits) Deliver(exits);
}

void PhysicsWorld::Destructed(Collider* c) {
  RemoveCollider(c, false);
  _constructed.erase(c);
}

void PhysicsWorld::SyncBeforeStep() {
  _bodies.ForEach([](PhysicsBody& body) {
    PhysicsBody* rb = &body;
    if (!rb->_body) return;
    const Transform& t = rb->GetTransform();
    if (t.Version() == rb->_syncedVersion) return;
    // Someone placed the object: the body jumps there and keeps its velocity.
    const Vec3 p = t.Position();
    const float angle = AngleOf(t.Rotation());
    rb->_body->SetTransform(b2Vec2(p.x, p.y), angle);
    rb->_body->SetAwake(true);
    rb->_syncedVersion = t.Version();
    rb->_syncedAngle = angle;
  });
  _triggers = 0;
  _colliders.ForEach([this](Collider& c) {
    SyncCollider(&c);
    if (c._fixture && c._builtTrigger) ++_triggers;
  });
}

void PhysicsWorld::PlaceCarriers() {
  _colliders.ForEach([](Collider& c) {
    if (c._ownBody && c._builtHeld && c._fixtureBody == c._ownBody) Place(c._ownBody, *c._builtHeld);
  });
}

void PhysicsWorld::Place(b2Body* carrier, const b2Body& body) {
  if (!(carrier->GetPosition() == body.GetPosition()) || carrier->GetAngle() != body.GetAngle())
    carrier->SetTransform(body.GetPosition(), body.GetAngle());
}

void PhysicsWorld::SyncCollider(Collider* c) {
  if (!Usable(c)) return;
  PhysicsBody* rb = c->AttachedBody();
  b2Body* held = (rb && rb->_body) ? rb->_body : nullptr;  // the body the shape belongs to
  const Transform& t = c->GetTransform();
  const unsigned long long version = t.Version();
  // A trigger rides a body of its own (see collider.h); a solid collider has one only when no
  // PhysicsBody holds it.
  const bool ownNeeded = c->trigger || !held;
  const b2BodyType ownType = c->trigger ? b2_dynamicBody : b2_staticBody;
  if (c->_ownBody && (!ownNeeded || c->_ownBody->GetType() != ownType)) {
    DestroyFixture(c);
    _world.DestroyBody(c->_ownBody);
    c->_ownBody = nullptr;
  }
  if (ownNeeded && !c->_ownBody) {
    b2BodyDef def;
    def.type = ownType;
    def.gravityScale = 0;
    def.allowSleep = false;  // asleep, it would not see what comes to rest on it or is placed there
    c->_ownBody = _world.CreateBody(&def);
    c->_checkedVersion = ~0ull;
  }
  b2Body* body = held ? held : c->_ownBody;               // the frame the shape is built in
  b2Body* target = c->trigger ? c->_ownBody : body;       // the body that carries the fixture
  if (held && c->trigger) {
    Place(c->_ownBody, *held);
  } else if (!held && version != c->_checkedVersion) {
    const Vec3 p = t.Position();
    body->SetTransform(b2Vec2(p.x, p.y), AngleOf(t.Rotation()));
  }
  const std::uint64_t bodyId = held ? rb->_bodyId : c->_id;
  const bool moves = held && held->GetType() != b2_staticBody;
  const bool same = c->_fixture && c->_fixtureBody == target && c->_builtTrigger == c->trigger &&
                    c->_builtHeld == held && c->_bodyId == bodyId && c->_moves == moves && !c->_shapeDirty;
  if (version == c->_checkedVersion && same) return;

  // The shape in the body's frame.
  const Collider::Shape world = c->WorldShape();
  const b2Vec2 bp = body->GetPosition();
  const float ba = body->GetAngle();
  const float cs = std::cos(-ba), sn = std::sin(-ba);
  const Vec2 d = world.center - Vec2(bp.x, bp.y);
  Collider::Shape local = world;
  local.center = {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
  local.angle = world.angle * kDegToRad - ba;
  c->_checkedVersion = version;
  if (same && local.circle == c->_builtShape.circle && Close(local.center, c->_builtShape.center) &&
      Close(local.half, c->_builtShape.half) && std::fabs(local.angle - c->_builtShape.angle) < 1e-5f)
    return;

  DestroyFixture(c);
  if (!Sensible(world.center) || !Sensible(local.center) || !Sensible(local.half) ||
      !std::isfinite(local.angle)) {
    // A broken scene file's collider: one line, and the world goes on without it until its
    // shape is sensible again.
    if (!c->_refusedShape)
      Log::Error("[Physics] " + c->GetEntity().Name() +
                 ": the collider is too large, too far out or not a number; it is left out");
    c->_refusedShape = true;
    return;
  }
  c->_refusedShape = false;
  b2FixtureDef def;
  b2PolygonShape box;
  b2CircleShape circle;
  if (local.circle) {
    circle.m_p.Set(local.center.x, local.center.y);
    circle.m_radius = std::max(kMinExtent, local.half.x);
    def.shape = &circle;
  } else {
    box.SetAsBox(std::max(kMinExtent, local.half.x), std::max(kMinExtent, local.half.y),
                 b2Vec2(local.center.x, local.center.y), local.angle);
    def.shape = &box;
  }
  def.isSensor = c->trigger;
  def.density = 1;
  def.friction = 0.4f;
  def.userData.pointer = reinterpret_cast<uintptr_t>(c);
  // Read by ShouldCollide as Box2D pairs the new fixture.
  c->_bodyId = bodyId;
  c->_moves = moves;
  c->_builtHeld = held;
  c->_fixture = target->CreateFixture(&def);
  c->_fixtureBody = target;
  if (target != body) {
    // The trigger's weight stays with its body, as it would if it were built there; it meets
    // nothing.
    def.filter.maskBits = 0;
    c->_weight = body->CreateFixture(&def);
  }
  c->_builtShape = local;
  c->_builtTrigger = c->trigger;
  c->_shapeDirty = false;
}

void PhysicsWorld::SyncAfterStep() {
  _bodies.ForEach([](PhysicsBody& body) {
    PhysicsBody* rb = &body;
    b2Body* b = rb->_body;
    if (!b || b->GetType() == b2_staticBody || !b->IsAwake()) return;
    Transform& t = rb->GetTransform();
    const b2Vec2 p = b->GetPosition();
    const Vec3 now = t.Position();
    if (now.x != p.x || now.y != p.y) t.SetPosition({p.x, p.y, now.z});
    const float angle = b->GetAngle();
    if (angle != rb->_syncedAngle) {
      t.SetRotation(Quat::AxisAngle({0, 0, 1}, angle * kRadToDeg));
      rb->_syncedAngle = angle;
    }
    rb->_syncedVersion = t.Version();
  });
}

Collider* PhysicsWorld::Of(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider* a, const Collider* b) {
  return {std::min(a->_id, b->_id), std::max(a->_id, b->_id)};
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  if (!b2ContactFilter::ShouldCollide(fa, fb)) return false;
  const Collider* a = Of(fa);
  const Collider* b = Of(fb);
  if (!a || !b) return true;
  // Parts of one body never meet (a trigger riding a body of its own included), nor do two
  // things that never move.
  return a->_bodyId != b->_bodyId && (a->_moves || b->_moves);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  if (!fa->IsSensor() && !fb->IsSensor()) return;
  Collider* a = Of(fa);
  Collider* b = Of(fb);
  if (!a || !b) return;
  _touching[KeyOf(a, b)] = a->_id < b->_id ? Pair{a, b} : Pair{b, a};
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  const Collider* a = Of(contact->GetFixtureA());
  const Collider* b = Of(contact->GetFixtureB());
  if (a && b) _touching.erase(KeyOf(a, b));
}

void PhysicsWorld::UpdateTriggers() {
  // A collider whose destroy was asked for meets nothing from now on, though its fixture stays
  // until it goes.
  std::map<PairKey, Pair> now;
  for (const auto& [key, pair] : _touching)
    if (Usable(pair.a) && Usable(pair.b)) now.emplace(key, pair);
  std::vector<Notice> notices;
  for (auto& [key, pair] : _pairs)
    if (!now.count(key)) notices.push_back({false, key, pair});
  for (auto& [key, pair] : now) {
    if (auto was = _pairs.find(key); was != _pairs.end())
      pair = was->second;
    else
      notices.push_back({true, key, pair});
  }
  _pairs = std::move(now);
  Deliver(notices);
}

void PhysicsWorld::Deliver(const std::vector<Notice>& notices) {
  for (const Notice& n : notices) {
    Collider* a = n.pair.a;
    Collider* b = n.pair.b;
    if (!_constructed.count(a) || !_constructed.count(b)) continue;
    if (n.enter) {
      // A listener earlier in the queue may have ended this overlap already.
      auto p = _pairs.find(n.key);
      if (p == _pairs.end()) continue;
      p->second.toldA = true;
      Tell(a, b, true);
      p = _pairs.find(n.key);
      if (p == _pairs.end() || !_constructed.count(b) || !_constructed.count(a)) continue;
      p->second.toldB = true;
      Tell(b, a, true);
    } else {
      if (n.pair.toldA) Tell(a, b, false);
      if (!_constructed.count(b) || !_constructed.count(a)) continue;
      if (n.pair.toldB) Tell(b, a, false);
    }
  }
}

void PhysicsWorld::Tell(Collider* to, Collider* other, bool enter) {
  std::vector<Handle<Component>> listeners;
  for (Component* c : to->GetEntity().GetComponents<Component>())
    if (dynamic_cast<TriggerListener*>(c)) listeners.emplace_back(c);
  for (auto& h : listeners) {
    Component* c = h.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    if (!_constructed.count(other)) return;
    auto* l = dynamic_cast<TriggerListener*>(c);
    try {
      if (enter)
        l->OnTriggerEnter(*other);
      else
        l->OnTriggerExit(*other);
    } catch (const std::exception& e) {
      Log::Error(
          std::string("[Physics] ") + (enter ? "OnTriggerEnter" : "OnTriggerExit") + " failed: " + e.what(),
          c->DisplayName());
    } catch (...) {
      Log::Error(std::string("[Physics] ") + (enter ? "OnTriggerEnter" : "OnTriggerExit") + " failed",
                 c->DisplayName());
    }
  }
}

}  // namespace engine
