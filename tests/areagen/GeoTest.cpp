// Boundaries, clipping to the boundary and filling outlines on the grid.
#include <gtest/gtest.h>

#include "apps/areagen/convert/ElevationGrid.h"
#include "apps/areagen/convert/Geo.h"
#include "apps/areagen/convert/PointList.h"

namespace skimap::areagen {
namespace {

// Checks the geometry below the converter: parsing and squaring a boundary box, clipping lines and
// outlines to it, filling rings on the sample grid, and moving by heading and distance. The shapes
// are small and use round coordinates, so the expected points and counts can be worked out by
// hand. Points are written latitude first, and boxes south, west, north, east.
TEST(Boundary, ParsesSouthWestNorthEast) {
  const GeoBox box = parseBox("42.51,1.56,42.6,1.745");
  EXPECT_EQ(box.south, 42.51);
  EXPECT_EQ(box.west, 1.56);
  EXPECT_EQ(box.north, 42.6);
  EXPECT_EQ(box.east, 1.745);
}

TEST(Boundary, RejectsMalformedBoxes) {
  // The cases cover wrong counts, text that is not a number, trailing characters, south above
  // north, west beyond east and an empty box. The last box is complete and in order, so its
  // refusal shows that the parser checks more than syntax and order.
  for (const char* text : {"", "1,2,3", "1,2,3,4,5", "a,1,2,3", "1,2,3,4x", "3,1,2,4", "1,4,2,3", "1,1,1,1", "-90,0,-86,1"}) {
    EXPECT_THROW(parseBox(text), std::invalid_argument) << text;
  }
}

TEST(Boundary, SquaringWidensTheShorterSideAboutTheCentre) {
  const GeoBox wide{46.0, 7.0, 46.02, 7.06};  // wider than high
  // At 46 degrees a degree of longitude is only about 0.69 as long as one of latitude, so the
  // sides must be compared in metres, not degrees.
  const GeoBox tall{46.0, 7.0, 46.10, 7.01};  // higher than wide
  for (const GeoBox& box : {wide, tall}) {
    const GeoBox square = squareInMetres(box);
    EXPECT_NEAR(square.widthMetres(), square.heightMetres(), 0.01);
    // The side that is kept may move by a rounding error, so the square is grown a little before
    // the containment check.
    EXPECT_TRUE(square.grownBy(0.001).contains(box));
    EXPECT_NEAR(square.centre().lat, box.centre().lat, 1e-12);
    EXPECT_NEAR(square.centre().lon, box.centre().lon, 1e-12);
    EXPECT_NEAR(std::max(square.widthMetres(), square.heightMetres()), std::max(box.widthMetres(), box.heightMetres()), 0.01);
  }
  EXPECT_NEAR(squareInMetres(wide).west, wide.west, 1e-12);  // the longer side is kept
  EXPECT_NEAR(squareInMetres(tall).south, tall.south, 1e-12);
}

TEST(Clipping, ALineLeavingAndReenteringTheBoxSplitsIntoPieces) {
  const GeoBox box{0, 0, 1, 1};
  // The line enters from the west at (0.5, 0), leaves through the north edge at (1, 0.5) and comes
  // back half way along the next leg, at about (1, 0.65). Each crossing becomes an end point of a
  // piece.
  const Path line{{0.5, -0.5}, {0.5, 0.5}, {1.5, 0.5}, {0.5, 0.8}, {0.2, 0.8}};
  const std::vector<Path> pieces = clipLine(line, box);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], (Path{{0.5, 0.0}, {0.5, 0.5}, {1.0, 0.5}}));
  ASSERT_EQ(pieces[1].size(), 3u);
  EXPECT_DOUBLE_EQ(pieces[1][0].lat, 1.0);
  EXPECT_EQ(pieces[1].back(), (LatLon{0.2, 0.8}));
  EXPECT_TRUE(clipLine({{2, 2}, {3, 3}}, box).empty());
  EXPECT_EQ(clipLine({{0.1, 0.1}, {0.9, 0.9}}, box).front(), (Path{{0.1, 0.1}, {0.9, 0.9}}));
}

TEST(Clipping, AnOutlineIsCutAtTheBoxEdges) {
  const GeoBox box{0, 0, 1, 1};
  const Path clipped = clipOutline({{-1, 0.25}, {0.5, 0.25}, {0.5, 0.75}, {-1, 0.75}}, box);
  // Comparing the bounds leaves open at which corner the clipped ring starts and in which
  // direction it runs.
  const GeoBox bounds = boundsOf(clipped);
  EXPECT_EQ(bounds.south, 0);
  EXPECT_EQ(bounds.north, 0.5);
  EXPECT_EQ(bounds.west, 0.25);
  EXPECT_EQ(bounds.east, 0.75);
  EXPECT_TRUE(clipOutline({{2, 2}, {3, 2}, {3, 3}}, box).empty());
}

TEST(OutlineFill, InnerRingsCutHolesAndSamplesOnTheLeftEdgeCount) {
  // Sample (r, c) lies at latitude 10 - r and longitude c, so column 2 falls exactly on the outer
  // ring's left edge at longitude 2.
  ElevationGrid grid(GeoBox{0, 0, 10, 10}, 10);  // one degree per sample
  const Path outer{{9.5, 2}, {9.5, 8.5}, {1.5, 8.5}, {1.5, 2}};
  const Path hole{{6.5, 4.5}, {6.5, 6.5}, {4.5, 6.5}, {4.5, 4.5}};
  std::vector<std::pair<int, int>> filled;
  forEachSampleInside(grid, {outer, hole}, [&](int r, int c) { filled.emplace_back(r, c); });
  // Rows 1..8 (lat 9..2) and columns 2..8 (lon 2..8), less rows 4..5 x columns 5..6.
  EXPECT_EQ(filled.size(), 8u * 7u - 4u);
  const auto has = [&](int r, int c) { return std::find(filled.begin(), filled.end(), std::pair{r, c}) != filled.end(); };
  EXPECT_TRUE(has(1, 2));
  EXPECT_TRUE(has(8, 8));
  EXPECT_FALSE(has(0, 5));
  EXPECT_FALSE(has(1, 9));
  EXPECT_FALSE(has(4, 5));
  EXPECT_TRUE(has(4, 4));
}

TEST(Geometry, HeadingsAndMovesAgree) {
  const LatLon start{42.55, 1.65};
  // Heading 0 must come back near 0, not near 360, because the comparison does not wrap round. 270
  // and 333 likewise rule out negative results.
  for (double heading : {0.0, 45.0, 90.0, 180.0, 270.0, 333.0}) {
    const LatLon end = moveBy(start, heading, 1000);
    EXPECT_NEAR(distanceMetres(start, end), 1000, 0.5) << heading;
    EXPECT_NEAR(headingDegrees(start, end), heading, 0.05) << heading;
  }
}

}  // namespace
}  // namespace skimap::areagen
