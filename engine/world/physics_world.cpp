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
  _hook = Runtime::Get().AddPhaseHook(FramePhase::Physics, [] { Get().Step(Time::FixedDelta()); });
}

void PhysicsWorld::Step(float seconds) {
  if (!(seconds > 0)) return;
  SyncBeforeStep();
  _world.Step(seconds, kVelocityIterations, kPositionIterations);
  SyncAfterStep();
  UpdateTriggers();
}

bool PhysicsWorld::Usable(const Collider* c) const {
  return c->IsAlive() && c->GetEntity().IsAlive() && c->IsActiveAndEnabled();
}

bool PhysicsWorld::Moves(const Collider* c) const {
  return c->_fixtureBody && c->_fixtureBody->GetType() != b2_staticBody;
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
  // its fixture is still here.
  for (b2Fixture* f = body->_body->GetFixtureList(); f; f = f->GetNext()) {
    auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
    if (!c || c->_fixture != f) continue;
    // The fixture goes with the body; forget it without touching it.
    c->_fixture = nullptr;
    c->_fixtureBody = nullptr;
    c->_shapeDirty = true;
  }
}

void PhysicsWorld::AddCollider(Collider* c) {
  _colliders.Add(c);
  c->_shapeDirty = true;
  c->_checkedVersion = ~0ull;
}

void PhysicsWorld::DestroyFixture(Collider* c) {
  if (c->_fixture && c->_fixtureBody) c->_fixtureBody->DestroyFixture(c->_fixture);
  c->_fixture = nullptr;
  c->_fixtureBody = nullptr;
}

void PhysicsWorld::RemoveCollider(Collider* c, bool sendExits) {
  _colliders.Remove(c);
  DestroyFixture(c);
  if (c->_ownBody) {
    _world.DestroyBody(c->_ownBody);
    c->_ownBody = nullptr;
  }
  std::vector<Notice> exits;
  for (auto p = _pairs.begin(); p != _pairs.end();) {
    if (p->second.a == c || p->second.b == c) {
      exits.push_back({false, p->second.a, p->second.b, p->first});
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
  _colliders.ForEach([this](Collider& c) { SyncCollider(&c); });
}

void PhysicsWorld::SyncCollider(Collider* c) {
  if (!Usable(c)) return;
  PhysicsBody* rb = c->AttachedBody();
  b2Body* body = (rb && rb->_body) ? rb->_body : nullptr;
  const Transform& t = c->GetTransform();
  const unsigned long long version = t.Version();
  if (body) {
    if (c->_ownBody) {
      DestroyFixture(c);
      _world.DestroyBody(c->_ownBody);
      c->_ownBody = nullptr;
    }
  } else {
    if (!c->_ownBody) {
      b2BodyDef def;
      def.type = b2_staticBody;
      c->_ownBody = _world.CreateBody(&def);
      c->_checkedVersion = ~0ull;
    }
    body = c->_ownBody;
    if (version != c->_checkedVersion) {
      const Vec3 p = t.Position();
      body->SetTransform(b2Vec2(p.x, p.y), AngleOf(t.Rotation()));
    }
  }
  if (version == c->_checkedVersion && !c->_shapeDirty && c->_fixture && c->_fixtureBody == body &&
      c->_builtTrigger == c->trigger)
    return;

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
  if (c->_fixture && c->_fixtureBody == body && c->_builtTrigger == c->trigger && !c->_shapeDirty &&
      local.circle == c->_builtShape.circle && Close(local.center, c->_builtShape.center) &&
      Close(local.half, c->_builtShape.half) && std::fabs(local.angle - c->_builtShape.angle) < 1e-5f)
    return;

  DestroyFixture(c);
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
  c->_fixture = body->CreateFixture(&def);
  c->_fixtureBody = body;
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

void PhysicsWorld::UpdateTriggers() {
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  };
  std::map<PairKey, Pair> now;
  Query query;
  _colliders.ForEach([&](Collider& trigger) {
    Collider* t = &trigger;
    if (!t->trigger || !t->_fixture || !Usable(t)) return;
    query.found.clear();
    _world.QueryAABB(&query, t->_fixture->GetAABB(0));
    for (b2Fixture* f : query.found) {
      auto* o = reinterpret_cast<Collider*>(f->GetUserData().pointer);
      if (!o || o == t || o->_fixture != f || !Usable(o)) continue;
      if (f->GetBody() == t->_fixture->GetBody()) continue;  // parts of one body
      if (!Moves(t) && !Moves(o)) continue;                  // two things that never move never meet
      const PairKey key{std::min(t->_id, o->_id), std::max(t->_id, o->_id)};
      if (now.count(key)) continue;
      if (!b2TestOverlap(t->_fixture->GetShape(), 0, f->GetShape(), 0, t->_fixture->GetBody()->GetTransform(),
                         f->GetBody()->GetTransform()))
        continue;
      now[key] = t->_id < o->_id ? Pair{t, o} : Pair{o, t};
    }
  });
  std::vector<Notice> notices;
  for (auto& [key, pair] : _pairs)
    if (!now.count(key)) notices.push_back({false, pair.a, pair.b, key});
  for (auto& [key, pair] : now)
    if (!_pairs.count(key)) notices.push_back({true, pair.a, pair.b, key});
  _pairs = std::move(now);
  Deliver(notices);
}

void PhysicsWorld::Deliver(const std::vector<Notice>& notices) {
  for (const Notice& n : notices) {
    if (!_constructed.count(n.a) || !_constructed.count(n.b)) continue;
    if (n.enter) {
      // A listener earlier in the queue may have ended this overlap already.
      if (!_pairs.count(n.key)) continue;
      Tell(n.a, n.b, true);
      if (!_pairs.count(n.key) || !_constructed.count(n.b) || !_constructed.count(n.a)) continue;
      Tell(n.b, n.a, true);
    } else {
      Tell(n.a, n.b, false);
      if (!_constructed.count(n.b) || !_constructed.count(n.a)) continue;
      Tell(n.b, n.a, false);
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
