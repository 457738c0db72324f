// What the area tool writes reads back through the map's own record mapper and point-list
// decoder exactly as the tool meant it.
#include <gtest/gtest.h>

#include "AreagenTestSupport.h"
#include "content/PointList.h"
#include "engine/io/JsonRecord.h"
#include "records/AreaRo.h"

namespace skimap::areagen {
namespace {

// Runs the area tool with a fixed seed, parses the file it writes with the engine's record mapper,
// and decodes the point lists of lifts, streets and slope segments twice. The map's own decoder
// and the test support's decoder must agree on the number of points and on their positions.
TEST(MapDecoderRoundTrip, SyntheticAreaParsesAsAnAreaAndEveryPointListDecodes) {
  test::TempDir dir;
  const test::Run run = test::runTool({"synth", "--out", (dir / "out").string(), "--seed", "3"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = test::readText(dir / "out/steyr.json");
  const AreaRo area = engine::parseRecord<AreaRo>(text);
  ASSERT_FALSE(area.lifts.empty());
  ASSERT_FALSE(area.streets.empty());

  // A failed ASSERT leaves only this lambda, so the remaining fields are still checked. The
  // tolerance of 1e-5 degrees is about one metre of latitude.
  const auto expectSame = [](const std::string& field) {
    const std::vector<LatLonRo> decoded = decompressPointList(field);
    const auto written = test::decodePoints(field);
    ASSERT_EQ(decoded.size(), written.size());
    ASSERT_GE(decoded.size(), 2u);
    for (std::size_t i = 0; i < decoded.size(); ++i) {
      EXPECT_NEAR(decoded[i].lat, written[i].first, 1e-5);
      EXPECT_NEAR(decoded[i].lon, written[i].second, 1e-5);
    }
  };
  for (const LiftRo& lift : area.lifts) expectSame(lift.points);
  for (const StreetRo& street : area.streets) expectSame(street.points);
  // Counted because a slope may have no segments, and the loops would then pass without comparing
  // anything.
  int segments = 0;
  for (const SlopeRo& slope : area.slopes)
    for (const std::string& segment : slope.segments) {
      expectSame(segment);
      ++segments;
    }
  EXPECT_GT(segments, 0);
}

}  // namespace
}  // namespace skimap::areagen
