// The tool's Base64 encoder, point lists and elevation payload, decoded by the engine.
#include <gtest/gtest.h>

#include "AreagenTestSupport.h"
#include "apps/areagen/convert/ElevationGrid.h"
#include "apps/areagen/convert/Encoding.h"
#include "apps/areagen/convert/PointList.h"

namespace skimap::areagen {
namespace {

using test::decodeField;
using test::decodePoints;

// Checks the text and number formats that the area tool writes: Base64, point lists, coded
// elevation samples and the grid payload. Expected values are written out by hand where the exact
// text or number matters, and decoders from the engine or the test support read the rest back. The
// payload test joins the parts, since it fills a grid, floods and plants single samples, encodes
// it and parses the decoded JSON. The tests share no state, so their order does not matter.
std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64Encoder, MatchesTheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : cases) EXPECT_EQ(base64Encode(bytesOf(plain)), encoded) << plain;
}

TEST(Base64Encoder, EveryByteValueSurvivesTheEnginesDecoder) {
  std::vector<std::uint8_t> bytes;
  // Lengths are 768, 769 and 770 bytes, which leave 0, 1 and 2 bytes after the last full group of
  // three. As 167 is odd, i * 167 + 13 takes each of the 256 byte values once in every 256 steps.
  for (int length = 0; length < 3; ++length) {  // all three padding cases
    bytes.clear();
    for (int i = 0; i < 256 * 3 + length; ++i) bytes.push_back(static_cast<std::uint8_t>((i * 167 + 13) & 0xff));
    EXPECT_EQ(engine::base64Decode(base64Encode(bytes)), bytes);
  }
}

TEST(PointList, TextHasSixDecimalsPairsAndNoTrailingComma) {
  // The tiny negative longitude must lose its minus sign when it rounds to zero, and 179.9999996
  // must carry over into 180.000000.
  const Path points{{45.26593, 6.59591}, {-45.2556749, -0.0000001}, {0.0000004, 179.9999996}};
  EXPECT_EQ(pointListText(points), "45.265930,6.595910,-45.255675,0.000000,0.000000,180.000000");
  EXPECT_EQ(pointListText({}), "");
}

TEST(PointList, RoundTripsThroughBase64AndGzip) {
  const Path points{{46.012345, 7.0001}, {46.1, 7.2}, {45.999999, 6.999999}};
  const auto decoded = decodePoints(encodePointList(points));
  ASSERT_EQ(decoded.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Six decimals leave an error of at most half the last digit, hence 5e-7.
    EXPECT_NEAR(decoded[i].first, points[i].lat, 5e-7);
    EXPECT_NEAR(decoded[i].second, points[i].lon, 5e-7);
  }
  EXPECT_EQ(decodeField(encodePointList(points)), pointListText(points));
}

TEST(PointList, RoundingDropsRepeatedPoints) {
  // Points are compared after rounding: the first two differ as given, but both become 1.0,2.0 and
  // leave one point.
  const Path rounded = roundedPath({{1.0000001, 2.0}, {1.0000002, 2.0000003}, {1.5, 2.5}, {1.5, 2.5}});
  EXPECT_EQ(rounded, (Path{{1.0, 2.0}, {1.5, 2.5}}));
}

TEST(ElevationCoding, ValuesSitOnTheLimitsOfTheTable) {
  // Open ground is coded as its metres, water as 20000 + metres, forest as 100000 + 10000 x
  // density + metres. So forest at 1150 m with density 9 gives 100000 + 90000 + 1150 = 191150.
  // Forest height is capped at 9999 and density at 10, which keeps a height from spilling into the
  // density digits.
  struct Case {
    double metres;
    LandCover cover;
    int density;
    std::int32_t coded;
  };
  const Case cases[] = {
      {1231, LandCover::Open, 0, 1231},        {20000, LandCover::Open, 0, 20000},
      {25000, LandCover::Open, 0, 20000},      {-12, LandCover::Open, 0, -12},
      {345, LandCover::Water, 0, 20345},       {0, LandCover::Water, 0, 20001},  // water needs 1 m
      {90000, LandCover::Water, 0, 100000},    {1150, LandCover::Forest, 9, 191150},
      {0, LandCover::Forest, 0, 100001},       {0, LandCover::Forest, 1, 110000},
      {12000, LandCover::Forest, 10, 209999},  {500, LandCover::Forest, 14, 200500},
      {1149.6, LandCover::Forest, 3, 131150},
  };
  for (const Case& c : cases) {
    const std::int32_t v = codeSample(c.metres, c.cover, c.density);
    EXPECT_EQ(v, c.coded) << c.metres << " m, density " << c.density;
    // The decoder's reading of the value gives back the cover.
    const LandCover read = v <= kWaterConstant ? LandCover::Open : v <= kForestMarker ? LandCover::Water : LandCover::Forest;
    // The ranges meet without overlapping: 20000 is still open and 20001 is water, 100000 is still
    // water and 100001 is forest. That is why water and density 0 forest need at least 1 m.
    EXPECT_EQ(read, c.cover) << v;
  }
}

TEST(ElevationPayload, DecodesToTheGridRowByRowFromTheNorthWest) {
  ElevationGrid grid(GeoBox{46, 7, 46.01, 7.01}, 3);
  for (int r = 0; r < 3; ++r) {
    // Every sample gets its own height, so a swapped row and column or a flipped grid shows up in
    // the expected list.
    for (int c = 0; c < 3; ++c) grid.metres[grid.indexOf(r, c)] = 1000 + 10 * r + c;
  }
  grid.flood(grid.indexOf(0, 2));
  grid.plantForest(grid.indexOf(2, 0), 7);
  grid.plantForest(grid.indexOf(0, 2), 5);  // water stays water
  // Sample (0, 2) is 1002 m and flooded, giving 21002 at index 2. Sample (2, 0) is 1020 m with
  // density 7, giving 100000 + 70000 + 1020 = 171020 at index 6.
  const nlohmann::json payload = nlohmann::json::parse(decodeField(encodeElevationPayload(grid)));
  EXPECT_EQ(payload.at("width"), 3);
  EXPECT_EQ(payload.at("height"), 3);
  EXPECT_EQ(payload.at("metres").get<std::vector<int>>(),
            (std::vector<int>{1000, 1001, 21002, 1010, 1011, 1012, 171020, 1021, 1022}));
}

TEST(ElevationGrid, SamplesLieWhereTheMapPutsThem) {
  // The step is the side divided by 4, not by 3: 0.4 / 4 = 0.1 degrees of latitude and 0.8 / 4 =
  // 0.2 of longitude. Column 3 therefore lies at 7 + 3 x 0.2 = 7.6.
  const ElevationGrid grid(GeoBox{46, 7, 46.4, 7.8}, 4);
  EXPECT_EQ(grid.positionOf(0, 0), (LatLon{46.4, 7}));  // north-west corner
  EXPECT_DOUBLE_EQ(grid.positionOf(1, 0).lat, 46.3);     // one step of height / W
  EXPECT_DOUBLE_EQ(grid.positionOf(0, 3).lon, 7.6);      // the last column is a step short of the east edge
}

}  // namespace
}  // namespace skimap::areagen
