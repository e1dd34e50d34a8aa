/*
 * Stretches a 64-bit seed into four state words, steps them for each raw draw, and maps draws to
 * bounded ints and floats. The Random functions share one generator, so every draw from it shifts
 * what later callers get.
 */
#include "engine/platform/random.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must be 1 to 63; 0 would shift by 64, which is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr std::uint32_t kFloatSteps = (1u << 24) - 1;

}  // namespace

Rng::Rng(std::uint64_t seed) {
  // SplitMix64 advances `seed` through its reference, so the words differ and cannot all be zero,
  // a state Next could never leave.
  for (std::uint64_t& word : _s) word = SplitMix64(seed);
}

std::uint64_t Rng::Next() {
  const std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
  const std::uint64_t t = _s[1] << 17;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = Rotl(_s[3], 45);
  return result;
}

int Rng::UniformInt(int n) {
  if (n <= 0) return 0;
  const auto range = static_cast<std::uint64_t>(n);
  // Draws below 2^64 mod n would favour the small results; they are drawn again.
  const std::uint64_t threshold = (0 - range) % range;
  // For n = 10 the threshold is 6: draws 0 to 5 are repeated, and the rest divides evenly by 10.
  for (;;) {
    std::uint64_t x = Next();
    if (x >= threshold) return static_cast<int>(x % range);
  }
}

float Rng::UniformFloat(float lo, float hi) {
  const auto step = static_cast<std::uint32_t>(Next() >> 40);
  // Both ends are returned as given, free of rounding.
  if (step == 0) return lo;
  if (step == kFloatSteps) return hi;
  const double t = static_cast<double>(step) / kFloatSteps;
  const double value = static_cast<double>(lo) + (static_cast<double>(hi) - lo) * t;
  // Rounding to float must not leave the range.
  return std::clamp(static_cast<float>(value), std::min(lo, hi), std::max(lo, hi));
}

namespace {

Rng& GlobalRng() {
  static Rng rng(static_cast<std::uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  return rng;
}

}  // namespace

void Random::Seed(std::uint64_t seed) { GlobalRng() = Rng(seed); }
int Random::UniformInt(int n) { return GlobalRng().UniformInt(n); }
float Random::UniformFloat(float lo, float hi) { return GlobalRng().UniformFloat(lo, hi); }
Rng& Random::Global() { return GlobalRng(); }
Rng Random::Make() { return Rng(GlobalRng().Next()); }

}  // namespace engine
