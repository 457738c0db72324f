// Instruction sets chosen at run time. The build targets each architecture's baseline (x86-64
// without AVX), so the few decoders that gain from wider vectors compile a second version of
// their inner loop for that target and take it only where the processor runs it.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
/// 1 where functions may be compiled for AVX2 beside the baseline.
#define SKIMAP_HAS_AVX2_TARGET 1
/// Compiles a function for AVX2 with the bit-manipulation and population-count instructions
/// that every AVX2 processor has; call it only when cpuHasAvx2() is true.
#define SKIMAP_TARGET_AVX2 __attribute__((target("avx2,bmi,popcnt")))
#else
#define SKIMAP_HAS_AVX2_TARGET 0
#endif

namespace engine {

/// True when the processor runs the code of SKIMAP_TARGET_AVX2 functions.
inline bool cpuHasAvx2() {
#if SKIMAP_HAS_AVX2_TARGET
  static const bool has =
      __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
  return has;
#else
  return false;
#endif
}

}  // namespace engine
