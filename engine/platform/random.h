#pragma once
// Random numbers with the same sequence for the same seed on every build and platform.
#include <cstdint>

namespace engine {

// One generator (xoshiro256**, seeded through splitmix64).
class Rng {
 public:
  explicit Rng(std::uint64_t seed);
  std::uint64_t Next();
  int UniformInt(int n);                    // [0, n); 0 when n <= 0
  float UniformFloat(float lo, float hi);   // [lo, hi] inclusive; lo when lo == hi
 private:
  std::uint64_t _s[4];
};

// The process-wide generator (seeded from the clock, or by --seed / tests).
class Random {
 public:
  static void Seed(std::uint64_t seed);
  static int UniformInt(int n);
  static float UniformFloat(float lo, float hi);
  static Rng& Global();
  static Rng Make();  // a fresh generator for one use, seeded from the global one
};

}  // namespace engine
