// What a decoding thread does for each of the largest pictures a scene starts with: the whole
// job (the PNG's pixels, which of them are not opaque, the coverage), and each step of it alone.
// The first frame of a scene waits for the slowest of these.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <fstream>
#include <iterator>
#include <string>

#include "bench/support.h"
#include "engine/render/coverage.h"
#include "engine/render/picture_decoding.h"
#include "engine/render/png_reader.h"

namespace {

const char* const kPictures[] = {"Sprites/World/river_far.png", "Sprites/World/trees_near.png",
                                 "Sprites/Home/background.png", "Rules/stress.png"};

std::string Bytes(int index) {
  std::ifstream in(bench::AssetsRoot() / kPictures[index], std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_DecodeJob(benchmark::State& state) {
  const std::string bytes = Bytes(static_cast<int>(state.range(0)));
  state.SetLabel(kPictures[state.range(0)]);
  for (auto _ : state) {
    engine::render_detail::DecodedPixels pixels = engine::render_detail::DecodePixels(bytes);
    if (!pixels.surface) state.SkipWithError(pixels.error.c_str());
    benchmark::DoNotOptimize(pixels.cover.data());
  }
}
BENCHMARK(BM_DecodeJob)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The PNG itself: its pixels, into their RGBA32 surface.
void BM_ReadPng(benchmark::State& state) {
  const std::string bytes = Bytes(static_cast<int>(state.range(0)));
  state.SetLabel(kPictures[state.range(0)]);
  std::string error;
  for (auto _ : state) {
    SDL_Surface* s = engine::render_detail::ReadPng(bytes, &error);
    if (!s) state.SkipWithError(error.c_str());
    SDL_FreeSurface(s);
  }
}
BENCHMARK(BM_ReadPng)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The steps after the PNG itself, on pixels decoded once.
void BM_FindOpacity(benchmark::State& state) {
  engine::render_detail::DecodedPixels pixels = engine::render_detail::DecodePixels(Bytes(static_cast<int>(state.range(0))));
  state.SetLabel(kPictures[state.range(0)]);
  bool whole = false;
  std::vector<std::uint64_t> bits;
  for (auto _ : state) {
    engine::render_detail::FindOpacity(pixels.surface, &whole, &bits);
    benchmark::DoNotOptimize(bits.data());
  }
}
BENCHMARK(BM_FindOpacity)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_CoverOf(benchmark::State& state) {
  engine::render_detail::DecodedPixels pixels = engine::render_detail::DecodePixels(Bytes(static_cast<int>(state.range(0))));
  state.SetLabel(kPictures[state.range(0)]);
  for (auto _ : state) {
    auto cover = engine::render_detail::CoverOf(pixels.surface);
    benchmark::DoNotOptimize(cover.data());
  }
}
BENCHMARK(BM_CoverOf)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
