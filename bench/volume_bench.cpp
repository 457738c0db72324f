// The takeover of areas at the content build's volume limits: how long the worst accepted input
// takes and how much memory it needs. Each case is an area with a small grid and many short
// lines of every kind, or a few lines long enough to fill the positions budget; the peak
// resident memory of the process is reported with it, so run one case per process:
//   skimap_bench --benchmark_filter='volume_takeover/lines_per_kind:20000'
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

#include "bridge/AppCommunication.h"
#include "content/ContentBuildReport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"
#include "engine/io/JsonRecord.h"
#include "records/AreaRo.h"
#include "scene/MapScene.h"
#include "terrain/CreateTerrain.h"
#include "tests/map_bridge/FreshMapProcess.h"

namespace {

constexpr double kTop = 42.64, kBottom = 42.50, kLeft = 1.44, kRight = 1.63;  // about the bundled area

std::string packed(const std::string& text) { return engine::base64Encode(engine::gzipCompress(text)); }

// A point list of `count` points zigzagging over the area, `step` degrees apart.
std::string zigzag(int count, double step, int seed) {
  std::string text;
  const double lat0 = kBottom + 0.01 + 0.0003 * (seed % 400), lon0 = kLeft + 0.01 + 0.00041 * (seed % 400);
  for (int i = 0; i < count; ++i) {
    const double lat = lat0 + step * (i % 2), lon = lon0 + 0.0001 * i;
    text += (i ? "," : "") + std::to_string(lat) + "," + std::to_string(lon);
  }
  return packed(text);
}

skimap::LiftRo lift(const std::string& id, std::string points) {
  skimap::LiftRo record;
  record.id = id;
  record.liftType = "CHAIRLIFT";
  record.points = std::move(points);
  return record;
}

skimap::StreetRo street(const std::string& id, std::string points) {
  skimap::StreetRo record;
  record.id = id;
  record.points = std::move(points);
  return record;
}

// An area of `lines` lifts, slopes and streets each (two points `step` degrees apart, a
// position per 0.001 degree), with `entries` entry points and `longLines` streets that each
// fill the per-line positions limit.
std::string volumeArea(int lines, int entries, int longLines, double step = 0.004) {
  skimap::AreaRo area;
  area.id = "volume";
  area.name = "Volume";
  area.boundary = {kTop, kBottom, kLeft, kRight};
  std::string grid = "{\"width\":64,\"height\":64,\"metres\":[";
  for (int i = 0; i < 64 * 64; ++i) grid += (i ? "," : "") + std::to_string(1500 + (i * 37) % 900);
  area.elevation = packed(grid + "]}");
  for (int i = 0; i < lines; ++i) {
    const std::string id = std::to_string(i);
    area.lifts.push_back(lift("lift-" + id, zigzag(2, step, i)));
    skimap::SlopeRo slope;
    slope.id = "slope-" + id;
    slope.rating = i % 5;
    slope.segments = {zigzag(2, step, i + 7)};
    area.slopes.push_back(slope);
    area.streets.push_back(street("street-" + id, zigzag(2, step, i + 13)));
  }
  for (int i = 0; i < entries; ++i) {
    skimap::EntryPointRo entry;
    entry.id = "entry-" + std::to_string(i);
    entry.liftId = "lift-" + std::to_string(i % std::max(lines, 1));
    area.entrypoints.push_back(entry);
  }
  // Pairs 0.1 degree apart: a hundred filler points each.
  const int pairs = static_cast<int>(skimap::kMaxPositionsPerLine / 100) + 1;
  for (int i = 0; i < longLines; ++i) area.streets.push_back(street("long-" + std::to_string(i), zigzag(pairs, 0.1, i)));
  return engine::recordToJson(area);
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void takeOver(benchmark::State& state, const std::string& json) {
  engine::Log::setEchoToStderr(false);
  for (auto _ : state) {
    engine::Engine engine({.screenWidth = 1080, .screenHeight = 1920, .dpi = 420,
                           .clock = std::make_shared<engine::ManualClock>()});
    auto host = std::make_shared<skimap::testing::ScriptedHost>(&engine);
    skimap::testing::prepareFreshMap(engine, host);
    host->areaJson = json;
    host->entryPointRadius = 400;  // the desktop data's radius, metres: the largest patches
    engine.loadScene(skimap::addMapScene(engine));
    engine.step(1.0 / 60);  // the takeover and the content build at the end of the frame
    const skimap::CreateTerrain* hub = skimap::CreateTerrain::Instance;
    if (!hub || !hub->terrainData || hub->IsLoadingInProgress()) state.SkipWithError("the area was not built");
    state.counters["lines"] = static_cast<double>(hub ? hub->allLines.size() : 0);
    skimap::AppCommunication::useService(nullptr);
  }
  state.counters["peak_MB"] = peakMegabytes();
  state.counters["json_MB"] = static_cast<double>(json.size()) / 1e6;
}

void volume_takeover(benchmark::State& state) {
  takeOver(state, volumeArea(static_cast<int>(state.range(0)), 0, 0));
}
BENCHMARK(volume_takeover)->ArgName("lines_per_kind")->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kSecond)->Iterations(1);

// Everything at its limit at once: lines of every kind up to their count, long enough to use up
// the positions budget, and the most entry points.
void volume_takeover_worst_accepted(benchmark::State& state) {
  const int lines = static_cast<int>(skimap::kMaxLinesPerKind);
  takeOver(state, volumeArea(lines, static_cast<int>(skimap::kMaxEntryPoints), 0, 0.0075));
}
BENCHMARK(volume_takeover_worst_accepted)->Unit(benchmark::kSecond)->Iterations(1);

void volume_takeover_entry_points(benchmark::State& state) {
  takeOver(state, volumeArea(10, static_cast<int>(skimap::kMaxEntryPoints), 0));
}
BENCHMARK(volume_takeover_entry_points)->Unit(benchmark::kSecond)->Iterations(1);

void volume_takeover_positions(benchmark::State& state) {
  takeOver(state, volumeArea(0, 0, static_cast<int>(skimap::kMaxPositionsPerBuild / skimap::kMaxPositionsPerLine)));
}
BENCHMARK(volume_takeover_positions)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
