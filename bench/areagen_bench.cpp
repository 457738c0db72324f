// Speed of the area tool: the synthetic valley, the elevation payload and, where the real
// Andorra extract lies next to the repository, the whole OpenStreetMap conversion.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "apps/areagen/convert/AreaJson.h"
#include "apps/areagen/convert/OsmConverter.h"
#include "apps/areagen/convert/SyntheticArea.h"

namespace {

using namespace skimap::areagen;

// The area is generated anew inside the loop, so the time covers generation and JSON writing
// together. The arguments 7 and 0 are fixed, which leaves the grid size as the one difference
// between the two runs.
void BM_SyntheticAreaToJson(benchmark::State& state) {
  const int grid = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const AreaModel area = makeSyntheticArea(7, grid, 0);
    benchmark::DoNotOptimize(writeAreaJson(area));
  }
}
BENCHMARK(BM_SyntheticAreaToJson)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_ElevationPayload512(benchmark::State& state) {
  // Made once before the loop, so generating the area is not timed.
  const AreaModel area = makeSyntheticArea(7, 512, 0);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string payload = encodeElevationPayload(area.elevation);
    bytes = payload.size();
    benchmark::DoNotOptimize(payload.data());
  }
  // In units of 1000 bytes: a payload of 250000 bytes reads as 250.
  state.counters["payload_kB"] = double(bytes) / 1000;
}
BENCHMARK(BM_ElevationPayload512)->Unit(benchmark::kMillisecond);

void BM_OsmConversionGrandvalira(benchmark::State& state) {
  const std::filesystem::path data = std::filesystem::path(SKIMAP_SOURCE_DIR) / "../shared/realdata/andorra";
  OsmOptions options;
  options.osmFile = data / "andorra-2021-10-28.osm.pbf";
  options.demFiles = {data / "N42E001.hgt"};
  // SkipWithError only marks the run and does not leave the function, so the return is needed to
  // keep the conversion from starting without its input files.
  if (!std::filesystem::exists(options.osmFile) || !std::filesystem::exists(options.demFiles.front())) {
    state.SkipWithError("the Andorra extract is not next to the repository");
    return;
  }
  // The box lies inside the one-degree tile N42E001, so a single elevation file covers it.
  options.bbox = GeoBox{42.51, 1.56, 42.60, 1.745};
  for (auto _ : state) {
    // A fresh report for each pass, so nothing recorded by one conversion carries into the next.
    ConversionReport report;
    const AreaModel area = convertOsm(options, report);
    benchmark::DoNotOptimize(writeAreaJson(area));
  }
}
BENCHMARK(BM_OsmConversionGrandvalira)->Unit(benchmark::kMillisecond);

}  // namespace
