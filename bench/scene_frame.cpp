// Frame cost of a headless scene: 10,000 entities, each with a per-frame component.
#include <benchmark/benchmark.h>

#include "engine/platform/log.h"
#include "engine/scene/runtime.h"

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0;
  void OnFrame() override { angle += 0.5f; }
};

void BM_FrameWithPerFrameComponents(benchmark::State& state) {
  engine::Runtime::Reset();
  auto& rt = engine::Runtime::Get();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) rt.CreateEntity("e")->AddComponent<Spinner>();
  rt.StepFrame(1.0f / 60);  // first-frame callbacks out of the way
  for (auto _ : state) rt.StepFrame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * count);
  engine::Runtime::Reset();
}
BENCHMARK(BM_FrameWithPerFrameComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNestedHierarchy(benchmark::State& state) {
  // The same count as chains of 10: look-ups and activation walk deeper trees.
  engine::Runtime::Reset();
  auto& rt = engine::Runtime::Get();
  for (int i = 0; i < 1000; ++i) {
    engine::Entity* parent = nullptr;
    for (int d = 0; d < 10; ++d) {
      parent = rt.CreateEntity("e", parent);
      parent->AddComponent<Spinner>();
    }
  }
  rt.StepFrame(1.0f / 60);
  for (auto _ : state) {
    rt.StepFrame(1.0f / 60);
    benchmark::DoNotOptimize(rt.FindAll<Spinner>().size());
  }
  engine::Runtime::Reset();
}
BENCHMARK(BM_FrameWithNestedHierarchy)->Unit(benchmark::kMicrosecond);

}  // namespace
