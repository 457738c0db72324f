// Terrain speed: decoding the elevation payload of a 512 x 512 grid next to plain zlib
// inflation of the same gzip bytes (the yardstick the whole decoder must not exceed), for a
// generated grid and for the bundled area's; building the terrain from the decoded grid; and
// the takeover of the bundled area up to the start view.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/AppCommunication.h"
#include "bridge/FakeAppCommunicationServiceImpl.h"
#include "bridge/FakeDataSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"
#include "engine/io/JsonRecord.h"
#include "engine/ui/UiServices.h"
#include "records/AreaRo.h"
#include "scene/MapScene.h"
#include "terrain/CreateTerrain.h"
#include "terrain/ElevationPayload.h"

namespace {

constexpr int kGridSide = 512;

// A 512 x 512 grid JSON as hosts send it: a valley between ridges with a few metres of noise,
// water on the valley floor and forest of every density on the lower slopes. About 1.5 MB.
std::string makeGridJson() {
  std::mt19937 random(7);
  std::string json = "{\"width\":" + std::to_string(kGridSide) + ",\"height\":" + std::to_string(kGridSide) +
                     ",\"metres\":[";
  for (int r = 0; r < kGridSide; ++r) {
    for (int c = 0; c < kGridSide; ++c) {
      const double metres = 1500 + 600 * std::sin(r * 0.013) * std::cos(c * 0.017) +
                            300 * std::sin(r * 0.05 + c * 0.03) + static_cast<double>(random() % 7);
      int value = static_cast<int>(metres);
      if (metres < 1100) {
        value += 20000;
      } else if (metres < 1600 && (r / 20 + c / 17) % 3 != 0) {
        value += 100000 + 10000 * ((r + c) % 11);
      }
      if (r + c > 0) json += ',';
      json += std::to_string(value);
    }
  }
  return json + "]}";
}

const std::string& gridJson() {
  static const std::string json = makeGridJson();
  return json;
}

const std::vector<std::uint8_t>& gridGzip() {
  static const std::vector<std::uint8_t> member = engine::gzipCompress(gridJson(), 6);
  return member;
}

const std::string& gridPayload() {
  static const std::string payload = engine::base64Encode(gridGzip());
  return payload;
}

std::filesystem::path bundledDataPath() { return std::filesystem::path(SKIMAP_SOURCE_DIR) / "data"; }

// The bundled area's JSON, or nullopt when the data folder is missing.
const std::optional<std::string>& bundledAreaJson() {
  static const std::optional<std::string> json = []() -> std::optional<std::string> {
    std::ifstream in(bundledDataPath() / "Editor/FakeDataSource/steyr.json", std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }();
  return json;
}

// The bundled area's elevation payload (empty without the data folder).
const std::string& bundledPayload() {
  static const std::string payload =
      bundledAreaJson() ? std::string(engine::parseRecord<skimap::AreaRo>(*bundledAreaJson()).elevation.view()) : std::string();
  return payload;
}

// A headless engine with the hub on its object, outside any scene.
class HubBench {
 public:
  HubBench() {
    engine::Log::setEchoToStderr(false);
    skimap::AppCommunication::useService(std::make_shared<skimap::FakeAppCommunicationServiceImpl>());
    engine_.construct([this] {
      auto& comms = engine_.createObject("AppCommunication").addComponent<skimap::AppCommunication>();
      hub_ = &engine_.createObject("Map").addComponent<skimap::CreateTerrain>();
      hub_->comms = &comms;
    });
  }
  engine::Engine& engine() { return engine_; }
  skimap::CreateTerrain& hub() { return *hub_; }

 private:
  engine::Engine engine_{{.clock = std::make_shared<engine::ManualClock>()}};
  skimap::CreateTerrain* hub_ = nullptr;
};

// zlib's inflate of the gzip member alone, in one call into a buffer of the right size: the
// fastest use of zlib, without Base64 or JSON. The output buffer is made per run, as the
// decoder makes its own.
void inflateWithZlib(benchmark::State& state, std::vector<std::uint8_t> member, std::size_t inflatedSize) {
  for (auto _ : state) {
    std::vector<std::uint8_t> out(inflatedSize);
    z_stream stream{};
    inflateInit2(&stream, 15 + 16);
    stream.next_in = member.data();  // zlib reads through a non-const pointer
    stream.avail_in = static_cast<uInt>(member.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (result != Z_STREAM_END) state.SkipWithError("zlib inflate failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["gzip_bytes"] = static_cast<double>(member.size());
  state.counters["json_bytes"] = static_cast<double>(inflatedSize);
}

// The whole decompress: trimming, the Base64 test and decoding, gzip, the grid JSON, the record.
void decompressPayload(benchmark::State& state, const std::string& payload) {
  HubBench bench;
  for (auto _ : state) {
    std::shared_ptr<skimap::ElevationDataRo> grid = bench.hub().decompress(payload);
    if (!grid) state.SkipWithError("payload refused");
    benchmark::DoNotOptimize(grid.get());
  }
  state.counters["base64_bytes"] = static_cast<double>(payload.size());
}

void zlib_inflate_512(benchmark::State& state) { inflateWithZlib(state, gridGzip(), gridJson().size()); }
BENCHMARK(zlib_inflate_512)->Unit(benchmark::kMillisecond);

void decompress_512(benchmark::State& state) { decompressPayload(state, gridPayload()); }
BENCHMARK(decompress_512)->Unit(benchmark::kMillisecond);

void zlib_inflate_bundled(benchmark::State& state) {
  if (bundledPayload().empty()) return state.SkipWithError("no bundled area");
  const std::vector<std::uint8_t> member = engine::base64Decode(bundledPayload());
  inflateWithZlib(state, member, engine::gunzip(member).size());
}
BENCHMARK(zlib_inflate_bundled)->Unit(benchmark::kMillisecond);

void decompress_bundled(benchmark::State& state) {
  if (bundledPayload().empty()) return state.SkipWithError("no bundled area");
  decompressPayload(state, bundledPayload());
}
BENCHMARK(decompress_bundled)->Unit(benchmark::kMillisecond);

// The grid reader alone on the bundled area's inflated grid JSON: the share of decompress that
// is not Base64 or inflate.
void readPlainElevationGrid_bundled(benchmark::State& state) {
  if (bundledPayload().empty()) return state.SkipWithError("no bundled area");
  const std::vector<std::uint8_t> inflated = engine::gunzip(engine::base64Decode(bundledPayload()));
  const std::string_view json(reinterpret_cast<const char*>(inflated.data()), inflated.size());
  for (auto _ : state) {
    std::optional<skimap::PlainElevationGrid> grid = skimap::readPlainElevationGrid(json);
    if (!grid) state.SkipWithError("not the plain form");
    benchmark::DoNotOptimize(grid);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(json.size()));
}
BENCHMARK(readPlainElevationGrid_bundled)->Unit(benchmark::kMillisecond);

// The terrain of the bundled area's 512 x 512 grid (the generated grid without the data).
// Each run replaces the terrain of the run before, as a second area load would.
void addTerrainWithHeightMap_512(benchmark::State& state) {
  HubBench bench;
  const std::string& payload = bundledPayload().empty() ? gridPayload() : bundledPayload();
  const std::shared_ptr<skimap::ElevationDataRo> grid = bench.hub().decompress(payload);
  bench.hub().stretchFactorTerrain = 1.3214f;
  for (auto _ : state) {
    bench.hub().addTerrainWithHeightMap(*grid);
    state.PauseTiming();
    bench.engine().step(1.0 / 60);  // frees the terrain of the run before
    state.ResumeTiming();
  }
}
BENCHMARK(addTerrainWithHeightMap_512)->Unit(benchmark::kMillisecond);

// The takeover of the bundled area up to the start view, as the map scene's hub runs it on the
// host's area JSON: the area record, the payload, the terrain, the camera. The content build
// that follows at the end of that frame is measured by content_takeover_bundled. Each run
// starts on a freshly loaded scene (not timed).
void takeover_bundled(benchmark::State& state) {
  if (!bundledAreaJson()) return state.SkipWithError("no bundled area");
  engine::Log::setEchoToStderr(false);
  skimap::FakeDataSource::applicationDataPath = bundledDataPath();
  skimap::AppCommunication::useService(std::make_shared<skimap::FakeAppCommunicationServiceImpl>());
  engine::Engine engine({.clock = std::make_shared<engine::ManualClock>()});
  engine::installUi(engine);
  const int scene = skimap::addMapScene(engine);
  for (auto _ : state) {
    state.PauseTiming();
    engine.loadScene(scene);
    skimap::CreateTerrain& hub = *skimap::CreateTerrain::Instance;
    state.ResumeTiming();
    hub.UpdateTerrainFromElevation(bundledAreaJson());
    if (!hub.terrainData) state.SkipWithError("the area was not taken over");
  }
  skimap::FakeDataSource::applicationDataPath.clear();
}
BENCHMARK(takeover_bundled)->Unit(benchmark::kMillisecond);

}  // namespace
