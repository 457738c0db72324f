// Entry point of skimap_bench; benchmark files add cases only.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
