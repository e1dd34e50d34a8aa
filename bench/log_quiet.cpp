// The cost of a log line when nobody listens (standard error off, no sink), against one
// that a capture collects.
#include <benchmark/benchmark.h>

#include "engine/platform/log.h"
#include "engine/platform/number_text.h"

namespace {

// Standard error goes off before the loop, so terminal output is not part of the timing.
void BM_LogNobodyListening(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  for (auto _ : state) engine::Log::Info("[Bench] A line nobody reads", "BenchObject");
  engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_LogNobodyListening);

void BM_LogIntoCapture(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  for (auto _ : state) {
    // A new capture per iteration keeps records from piling up over the run. Its construction and
    // destruction are timed too, spread over 100 lines.
    engine::LogCapture capture;
    for (int i = 0; i < 100; ++i) engine::Log::Info("[Bench] A captured line", "BenchObject");
    benchmark::DoNotOptimize(capture.Records().data());
  }
  engine::Log::SetStderrEnabled(true);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_LogIntoCapture);

void BM_FormatFixed1(benchmark::State& state) {
  double value = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::FormatFixed1(value));
    // A changing input (0, 0.37, 0.74 and on) avoids timing one number over and over.
    value += 0.37;
  }
}
BENCHMARK(BM_FormatFixed1);

void BM_FormatGeneral(benchmark::State& state) {
  double value = 1.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::FormatGeneral(value));
    value *= 1.37;
    // Growth by 1.37 takes the value through many magnitudes; the 220th step passes 1e30 and
    // starts again at 1, well before infinity.
    if (value > 1e30) value = 1.0;
  }
}
BENCHMARK(BM_FormatGeneral);

}  // namespace
