// A frame of 200 animated objects: each runs a two-state machine whose clips drive position,
// scale, rotation and the colour of a child's sprite, with an event per pass.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/animation_player.h"
#include "engine/platform/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/world/sprite.h"

namespace {

using namespace engine;

// Times one frame of many animated entities that share a single state machine. Clip and Machine
// build the Idle and Walk clips and the transitions between them. The benchmark then gives each
// entity a sprite, a "Body" child, a Footstep and a player. In the timed loop StepFrame does the
// work, while every 90th frame flips the walking flag on half the players.
class Footstep : public Component {
 public:
  int steps = 0;
  void Step(int n) { steps += n; }
  static void DescribeMethods(MethodList<Footstep>& m) { m.Method("Step", &Footstep::Step); }
};
NMT_REGISTER_COMPONENT(Footstep);

std::shared_ptr<AnimationClip> Clip(float length, float height) {
  auto c = std::make_shared<AnimationClip>();
  c->length = length;
  c->loop = true;
  auto curve = [&](std::string path, std::string prop, std::vector<CurveKey> keys) {
    PropertyCurve k;
    k.path = std::move(path);
    k.property = std::move(prop);
    k.keys = std::move(keys);
    c->curves.push_back(std::move(k));
  };
  curve("", "position.y", {{0, 0}, {length / 2, height}, {length, 0}});
  curve("", "scale.x", {{0, 1}, {length / 2, 1.2f}, {length, 1}});
  // Unlike the other curves, this one ends away from where it began, so each loop jumps from 5
  // back to -5.
  curve("", "rotation.z", {{0, -5}, {length, 5}});
  curve("Body", "color.a", {{0, 1}, {length / 2, 0.5f}, {length, 1}});
  ClipEvent e;
  e.time = length / 2;
  // Must match the name Footstep registers in DescribeMethods.
  e.method = "Step";
  e.argument.value = 1;
  c->events.push_back(e);
  return c;
}

std::shared_ptr<StateMachine> Machine() {
  auto m = std::make_shared<StateMachine>();
  m->parameters.push_back({"IsWalking", "bool", 0, false});
  AnimationLayerDefinition layer;
  layer.name = "Base";
  layer.defaultState = "Idle";
  layer.states.push_back({"Idle", Clip(1.0f, 0.1f), 1, {}});
  layer.states.push_back({"Walk", Clip(0.5f, 0.3f), 1, {}});
  StateTransition toWalk;
  toWalk.from = "Idle";
  toWalk.to = "Walk";
  toWalk.duration = 0.2f;
  toWalk.conditions.push_back({"IsWalking", "if", 0});
  // The copy keeps the 0.2 duration and the IsWalking condition; only the ends and the mode are
  // changed below.
  StateTransition toIdle = toWalk;
  toIdle.from = "Walk";
  toIdle.to = "Idle";
  toIdle.conditions[0].mode = "ifNot";
  layer.transitions = {toWalk, toIdle};
  m->layers.push_back(std::move(layer));
  return m;
}

void BM_FrameOfAnimatedObjects(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  Runtime::Reset();
  auto& rt = Runtime::Get();
  auto machine = Machine();
  std::vector<AnimationPlayer*> animators;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    Entity* e = rt.CreateEntity("Npc");
    e->AddComponent<Sprite>();
    // The child's name has to equal the "Body" path of the colour curve.
    rt.CreateEntity("Body", e)->AddComponent<Sprite>();
    e->AddComponent<Footstep>();
    auto* a = e->AddComponent<AnimationPlayer>();
    a->stateMachine = machine;
    // Speeds run from 0.8 to about 1.2 for 200 objects, so their clips drift apart instead of
    // looping and firing events on the same frame.
    a->speed = 0.8f + 0.002f * static_cast<float>(i);
    animators.push_back(a);
  }
  // One frame before the loop keeps first-frame work out of the timing.
  rt.StepFrame(1.0f / 60);
  int frame = 0;
  for (auto _ : state) {
    // With n = frame / 90, n picks odd or even objects and the flag is off when n divides by 3: n
    // = 1 starts the odd ones walking, n = 2 the even ones, n = 3 stops the odd ones.
    if (++frame % 90 == 0)  // every second and a half, half of them change their walk
      for (int i = frame / 90 % 2; i < count; i += 2)
        animators[static_cast<std::size_t>(i)]->SetBool("IsWalking", (frame / 90) % 3 != 0);
    rt.StepFrame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * count);
  Runtime::Reset();
}
BENCHMARK(BM_FrameOfAnimatedObjects)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
