// A seedable random source, so that tests and replays are repeatable.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// Seedable pseudo-random numbers.
class Random {
 public:
  /// A source seeded with the given value.
  explicit Random(std::uint64_t seed = 0x5eed) : generator_(seed) {}
  /// Starts the sequence again from a seed.
  void seed(std::uint64_t value) { generator_.seed(value); }
  /// Uniform float in [0, 1).
  float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator_); }
  /// Uniform float in [min, max).
  float range(float min, float max) { return min + (max - min) * value(); }
  /// Uniform integer in [min, max) (max exclusive); min when the range is empty.
  int range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(generator_);
  }

 private:
  std::mt19937_64 generator_;
};

}  // namespace engine
