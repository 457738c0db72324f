// Codec speed: JSON to records (an area-like record with nested arrays of records, and an
// elevation grid), Base64 decoding, gzip inflation, UTF-8 validation, and the whole
// elevation payload chain (Base64 -> gzip -> UTF-8 -> JSON), each on about 1-1.5 MB.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/Utf8.h"

namespace bench_records {

struct PointRo {
  float lat = 0;
  float lon = 0;
};
SKIMAP_RECORD(PointRo, lat, lon)

struct PolygonRo {
  std::string outer;
  std::vector<std::string> inners;
};
SKIMAP_RECORD(PolygonRo, outer, inners)

struct SlopeRo {
  std::string id;
  std::string name;
  std::string shortName;
  std::int32_t rating = 0;
  bool isConnector = false;
  std::vector<std::string> segments;
  std::vector<PolygonRo> polygons;
};
SKIMAP_RECORD(SlopeRo, id, name, shortName, rating, isConnector, segments, polygons)

struct PoiRo {
  std::string id;
  std::string name;
  std::string type;
  float lat = 0;
  float lon = 0;
  bool hasDetails = false;
};
SKIMAP_RECORD(PoiRo, id, name, type, lat, lon, hasDetails)

struct AreaRo {
  // Has no fields for the extras, createdTime and region keys that makeAreaJson adds to the text,
  // so parsing into it also covers keys without a destination.
  std::string id;
  std::string name;
  PointRo cameraStartPosition;
  std::vector<SlopeRo> slopes;
  std::vector<PoiRo> pois;
  std::vector<PointRo> track;
};
SKIMAP_RECORD(AreaRo, id, name, cameraStartPosition, slopes, pois, track)

struct ElevationDataRo {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Row by row: the cell at row r and column c is at index r * width + c. The ground's kind is
  // coded into the value as an offset.
  std::vector<std::int32_t> metres;
};
SKIMAP_RECORD(ElevationDataRo, width, height, metres)

}  // namespace bench_records

namespace {

using namespace bench_records;

// An area of about 1.5 MB of JSON: slopes with segment texts and polygons, points of
// interest, and a long track of points (unknown keys included, as hosts send them).
std::string makeAreaJson() {
  // The fixed seed gives the same coordinates in every run, which keeps timings comparable.
  std::mt19937 random(42);
  AreaRo area;
  area.id = "7f9c1c1e-2b1d-4c55-9f8e-0d5c0a1b2c3d";
  area.name = "Bench Valley";
  area.cameraStartPosition = {45.3f, 6.6f};
  // Each slope holds this text three times, twice as a segment and once as a polygon's outer ring.
  // Over 300 slopes that makes 540000 characters of long strings.
  const std::string segment(600, 'Q');
  for (int s = 0; s < 300; ++s) {
    // The remainders vary the records: ratings run from 0 to 4, every seventh slope is a
    // connector, and short names repeat after 40 slopes.
    SlopeRo slope{"slope-" + std::to_string(s), "Slope " + std::to_string(s), std::to_string(s % 40),
                  s % 5, s % 7 == 0, {segment, segment}, {{segment, {"x", "y"}}}};
    area.slopes.push_back(slope);
  }
  for (int p = 0; p < 2000; ++p) {
    area.pois.push_back({"poi-" + std::to_string(p), "Hut " + std::to_string(p), "hut",
                         45.0f + float(random() % 10000) / 1e5f, 6.0f + float(random() % 10000) / 1e5f, p % 2 == 0});
  }
  // Steps of 1e-5 degrees are still larger than a float's spacing near 45 (about 4e-6), so
  // neighbouring points stay distinct.
  for (int t = 0; t < 22000; ++t) area.track.push_back({45.0f + float(t) * 1e-5f, 6.5f - float(t) * 1e-5f});
  std::string text = engine::recordToJson(area);
  // Position 1 is just behind the opening brace. The inserted text ends in a comma because the
  // record's own first key follows it. It gives the parser a nested object, a number too large for
  // 32 bits and a string to pass over.
  text.insert(1, R"("extras":{},"createdTime":1700000000000,"region":"Savoie",)");
  return text;
}

// A 512 x 512 elevation grid with forest and water codes: about 1.5 MB of JSON.
std::string makeElevationJson() {
  ElevationDataRo grid{512, 512, {}};
  grid.metres.resize(512 * 512);
  for (int r = 0; r < 512; ++r) {
    for (int c = 0; c < 512; ++c) {
      // Heights run from 858 to 2615; the remainder wraps them, as r * 7 + c * 3 reaches 5110.
      const int metres = 858 + (r * 7 + c * 3) % 1758;
      // Squares of 32 x 32 cells cycle through three kinds. Row 0, column 32 has kind 1 and height
      // 858 + 96 = 954, stored as 20954. The three value ranges do not overlap, so a value still
      // tells its kind.
      const int kind = (r / 32 + c / 32) % 3;
      grid.metres[std::size_t(r) * 512 + c] = kind == 0 ? metres : kind == 1 ? 20000 + metres : 190000 + metres;
    }
  }
  return engine::recordToJson(grid);
}

// Built on the first call and then shared by the benchmarks that use it. Callers fetch it before
// their timed loop, so the building is not measured.
const std::string& areaJson() {
  static const std::string text = makeAreaJson();
  return text;
}

const std::string& elevationJson() {
  static const std::string text = makeElevationJson();
  return text;
}

// The byte rate counts JSON text read, not the size of the records made from it.
void JsonParseAreaRecord(benchmark::State& state) {
  const std::string& text = areaJson();
  for (auto _ : state) benchmark::DoNotOptimize(engine::parseRecord<AreaRo>(text));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
  state.counters["json_bytes"] = double(text.size());
}
BENCHMARK(JsonParseAreaRecord)->Unit(benchmark::kMillisecond);

// The same text handed over as the hub hands the host's text: shared, with the parser's room,
// so that the elevation payload is not copied out of it.
void JsonParseAreaRecordShared(benchmark::State& state) {
  // The copy is made once, before the loop, so the time is for parsing alone and can be set
  // against JsonParseAreaRecord.
  const engine::SharedText text(engine::jsonTextCopy(areaJson()));
  for (auto _ : state) benchmark::DoNotOptimize(engine::parseRecord<AreaRo>(text));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
  state.counters["json_bytes"] = double(text.size());
}
BENCHMARK(JsonParseAreaRecordShared)->Unit(benchmark::kMillisecond);

// Nearly all of this text is one flat array of integers, where the area text is mostly strings and
// small nested records.
void JsonParseElevationGrid(benchmark::State& state) {
  const std::string& text = elevationJson();
  for (auto _ : state) benchmark::DoNotOptimize(engine::parseRecord<ElevationDataRo>(text));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
  state.counters["json_bytes"] = double(text.size());
}
BENCHMARK(JsonParseElevationGrid)->Unit(benchmark::kMillisecond);

void Base64Decode1MB(benchmark::State& state) {
  std::mt19937 random(1);
  // 1048576 random bytes become about 1.4 million Base64 characters. The rate below counts those
  // characters, not the decoded bytes.
  std::vector<std::uint8_t> bytes(1 << 20);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  const std::string text = engine::base64Encode(bytes);
  for (auto _ : state) benchmark::DoNotOptimize(engine::base64Decode(text));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(Base64Decode1MB)->Unit(benchmark::kMicrosecond);

void GzipInflateElevation(benchmark::State& state) {
  const std::string& text = elevationJson();
  const std::vector<std::uint8_t> member = engine::gzipCompress(text, 9);
  for (auto _ : state) benchmark::DoNotOptimize(engine::gunzip(member));
  // Counts the inflated bytes, so the rate is output produced rather than compressed input read.
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
  state.counters["gzip_bytes"] = double(member.size());
}
BENCHMARK(GzipInflateElevation)->Unit(benchmark::kMicrosecond);

void GzipInflate1MBText(benchmark::State& state) {
  // The cut may fall in the middle of a JSON value, which does not matter here because the text is
  // only inflated, never parsed.
  const std::string text = areaJson().substr(0, 1 << 20);
  const std::vector<std::uint8_t> member = engine::gzipCompress(text, 6);
  for (auto _ : state) benchmark::DoNotOptimize(engine::gunzip(member));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
  state.counters["gzip_bytes"] = double(member.size());
}
BENCHMARK(GzipInflate1MBText)->Unit(benchmark::kMicrosecond);

void Utf8Validate(benchmark::State& state) {
  // The phrase is 32 bytes long, so 32768 repeats give exactly 1 MiB. It mixes ASCII with a
  // two-byte and a three-byte character. Its literal is split after the first of these because the
  // following e would otherwise be read as another hex digit of the escape.
  std::string text;
  while (text.size() < (1 << 20)) text += "Piste de la Vall\xC3\xA9" "e Blanche \xE2\x80\x93 ";
  // The text is valid throughout, so there is no early find to end the scan.
  for (auto _ : state) benchmark::DoNotOptimize(engine::findInvalidUtf8(text));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(Utf8Validate)->Unit(benchmark::kMicrosecond);

// The whole elevation payload as an area load decodes it.
void ElevationPayloadDecode(benchmark::State& state) {
  // Packed in the reverse order of the decoding below: gzip first, then Base64. This happens once,
  // outside the timing.
  const std::string payload = engine::base64Encode(engine::gzipCompress(elevationJson(), 9));
  for (auto _ : state) {
    // The intermediate buffers live inside the loop, so allocating and freeing them counts towards
    // the time of each pass.
    const std::vector<std::uint8_t> packed = engine::base64Decode(payload);
    const std::string json = engine::decodeUtf8(engine::gunzip(packed));
    benchmark::DoNotOptimize(engine::parseRecord<ElevationDataRo>(json));
  }
  state.counters["base64_bytes"] = double(payload.size());
}
BENCHMARK(ElevationPayloadDecode)->Unit(benchmark::kMillisecond);

}  // namespace
