// Fuzzes the point-list decoder: the input as the Base64 text itself, and as the inner text of
// comma-separated numbers packed the way hosts pack it. Beyond crashes it checks what callers
// rely on: every decoded coordinate is finite, and a list that decodes packs and decodes again
// to the same points.
#include "content/PointList.h"
#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

std::string packed(std::string_view text) { return engine::base64Encode(engine::gzipCompress(text)); }

void checkPoints(const std::vector<skimap::LatLonRo>& points) {
  for (const skimap::LatLonRo& p : points) check(std::isfinite(p.lat) && std::isfinite(p.lon), "finite coordinates");
}

// The decoded points written out with every digit a float needs decode to the same points.
void checkRoundTrip(const std::vector<skimap::LatLonRo>& points) {
  if (points.empty()) return;
  std::string text;
  for (const skimap::LatLonRo& p : points) {
    char pair[64];
    std::snprintf(pair, sizeof pair, "%s%.9g,%.9g", text.empty() ? "" : ",", double(p.lat), double(p.lon));
    text += pair;
  }
  const std::vector<skimap::LatLonRo> again = skimap::decompressPointList(packed(text));
  check(again.size() == points.size(), "round trip keeps the count");
  for (std::size_t i = 0; i < points.size(); ++i)
    check(again[i].lat == points[i].lat && again[i].lon == points[i].lon, "round trip keeps the points");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::vector<skimap::LatLonRo> points =
      data[0] % 2 == 0 ? skimap::decompressPointList(text) : skimap::decompressPointList(packed(text));
  checkPoints(points);
  checkRoundTrip(points);
  return 0;
}
