// Physics steps of a level-sized world: 500 bodies moving through trigger zones, every
// overlap reported to a listener.
#include <benchmark/benchmark.h>

#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "engine/world/collider.h"
#include "engine/world/physics.h"
#include "engine/world/physics_body.h"
#include "engine/world/trigger_listener.h"

namespace {

using namespace engine;

// One total for every Counter in the world. It outlives a World, so each benchmark run has to zero
// it.
long gNotices = 0;

class Counter : public Component, public TriggerListener {
 public:
  void OnTriggerEnter(Collider&) override { ++gNotices; }
  void OnTriggerExit(Collider&) override { ++gNotices; }
};

struct World {
  std::vector<PhysicsBody*> bodies;
  // The fixed seed gives every run the same start positions and velocities. The draws sit in
  // braced lists, which evaluate left to right, so x is drawn before y with any compiler.
  Rng rng{7};

  // `bodiesAreTriggers`: every body carries a trigger too, so the bodies meet one another.
  World(int count, bool bodiesAreTriggers) {
    Runtime::Reset();
    // Without gravity the bodies keep crossing the zones instead of settling on the lower wall.
    Physics::SetGravity({0, 0});
    auto& rt = Runtime::Get();
    const float w = 40, h = 30;
    auto wall = [&](float x, float y, float sx, float sy) {
      Entity* e = rt.CreateEntity("Wall");
      e->GetTransform().SetPosition({x, y, 0});
      e->AddComponent<RectCollider>()->size = {sx, sy};
    };
    // Each wall's centre lies half its thickness outside the 40 × 30 field, so the inner faces are
    // exactly on its edge: the upper wall is centred at y = 15.5 and starts at 15. The extra 2 in
    // length closes the corners.
    wall(0, -h / 2 - 0.5f, w + 2, 1);
    wall(0, h / 2 + 0.5f, w + 2, 1);
    wall(-w / 2 - 0.5f, 0, 1, h + 2);
    wall(w / 2 + 0.5f, 0, 1, h + 2);
    for (int i = 0; i < 100; ++i) {  // zones on a 10 x 10 grid
      Entity* z = rt.CreateEntity("Zone");
      // The remainder picks the column and the quotient the row: zone 37 is column 7, row 3, at
      // (10, -4.5). Zones of 2 × 1.5 on a 4 × 3 pitch leave gaps, so bodies leave one before they
      // enter the next.
      z->GetTransform().SetPosition({-w / 2 + 2 + (i % 10) * 4.0f, -h / 2 + 1.5f + (i / 10) * 3.0f, 0});
      auto* c = z->AddComponent<RectCollider>();
      c->size = {2, 1.5f};
      c->SetTrigger(true);
      z->AddComponent<Counter>();
    }
    for (int i = 0; i < count; ++i) {
      Entity* e = rt.CreateEntity("Body");
      e->GetTransform().SetPosition(
          {rng.UniformFloat(-w / 2 + 1, w / 2 - 1), rng.UniformFloat(-h / 2 + 1, h / 2 - 1), 0});
      auto* rb = e->AddComponent<PhysicsBody>();
      rb->SetFixedRotation(true);
      e->AddComponent<CircleCollider>()->radius = 0.25f;
      e->AddComponent<Counter>();
      if (bodiesAreTriggers) {  // a trigger around the body, so that it stays inside the walls
        Entity* halo = rt.CreateEntity("Halo", e);
        auto* t = halo->AddComponent<CircleCollider>();
        // Two halos overlap once their centres are within 0.8, before the solid circles touch at
        // 0.5.
        t->radius = 0.4f;
        t->SetTrigger(true);
        halo->AddComponent<Counter>();
      }
      bodies.push_back(rb);
    }
    Shake();
  }
  ~World() { Runtime::Reset(); }
  void Shake() {
    for (auto* rb : bodies) rb->SetVelocity({rng.UniformFloat(-4, 4), rng.UniformFloat(-4, 4)});
  }
};

void BM_StepBodiesThroughTriggers(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  World world(static_cast<int>(state.range(0)), state.range(1) != 0);
  gNotices = 0;
  int n = 0;
  for (auto _ : state) {
    Physics::Step(1.0f / 60.0f);
    // A new push once per simulated second; its cost is part of the measured time.
    if (++n % 60 == 0) world.Shake();  // keep them moving (and awake)
  }
  state.counters["notices/step"] = benchmark::Counter(static_cast<double>(gNotices) / static_cast<double>(n));
  // An item is one body in one step, so the rate stays comparable when the body count changes.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepBodiesThroughTriggers)
    ->Args({500, 0})
    ->Args({500, 1})
    ->ArgNames({"bodies", "bodyTriggers"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
