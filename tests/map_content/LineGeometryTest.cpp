// Terrain-hugging position lists: filler points, the sagging cable of high gondolas and zip
// lines, low-to-high ordering, the boundary clamp and the half-length point.
#include "ContentFixture.h"

#include <cmath>
#include <limits>

namespace skimap::testing {
namespace {

using engine::Vec3;
using Job = UpdateSlopesAndLiftsJob;

// (lat, lon, 0) triples as the filler rule takes them.
std::vector<Vec3> triples(std::initializer_list<std::pair<float, float>> points) {
  std::vector<Vec3> out;
  for (auto [lat, lon] : points) out.push_back({lat, lon, 0});
  return out;
}

std::vector<LatLonRo> latLon(std::initializer_list<std::pair<float, float>> points) {
  std::vector<LatLonRo> out;
  for (auto [lat, lon] : points) out.emplace_back(lat, lon);
  return out;
}

std::size_t filledCount(const std::vector<LatLonRo>& points) {
  std::vector<Vec3> asTriples;
  for (const LatLonRo& p : points) asTriples.push_back({p.lat, p.lon, 0});
  return Job::addPointsToAvoidLineCuttingTerrain(asTriples).size();
}

TEST(FillerPoints, PairsFartherThanTheGapGetEvenlySpacedPointsAndKeepTheirEnds) {
  const auto filled = Job::addPointsToAvoidLineCuttingTerrain(triples({{45.0f, 6.0f}, {45.0025f, 6.0f}}));
  ASSERT_EQ(filled.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(filled[i].x, 45.0f + 0.000625f * i, 1e-5f) << i;
  EXPECT_EQ(filled.back(), Vec3(45.0025f, 6.0f, 0));

  EXPECT_EQ(Job::addPointsToAvoidLineCuttingTerrain(triples({{45.0f, 6.0f}, {45.0f, 6.0009f}})).size(), 2u);
}

TEST(FillerPoints, EveryGapOfALongBentLineIsBelowTheLimit) {
  const auto filled =
      Job::addPointsToAvoidLineCuttingTerrain(triples({{45.0f, 6.0f}, {45.013f, 6.004f}, {45.0131f, 6.0f}, {45.0f, 5.99f}}));
  for (std::size_t k = 1; k < filled.size(); ++k) {
    EXPECT_LT(glm::distance(filled[k - 1], filled[k]), Job::kMaxPointGapDegrees) << k;
  }
  EXPECT_EQ(filled.front(), Vec3(45.0f, 6.0f, 0));
  EXPECT_EQ(filled.back(), Vec3(45.0f, 5.99f, 0));
}

TEST(FillerPoints, OnlyThePartOverTheBoxIsFilledSoFarPointsCostNothing) {
  const GeoBox box{45.0f, 45.01f, 6.0f, 6.01f};
  // Wholly inside: the plain rule.
  const auto inside = triples({{45.001f, 6.001f}, {45.009f, 6.001f}});
  EXPECT_EQ(Job::addPointsToAvoidLineCuttingTerrain(inside, box), Job::addPointsToAvoidLineCuttingTerrain(inside));

  // From inside to a point 2000 degrees away: filler points only up to the edge, then the far
  // point itself.
  const auto leaving = Job::addPointsToAvoidLineCuttingTerrain(triples({{45.005f, 6.005f}, {2000.0f, 6.005f}}), box);
  ASSERT_GE(leaving.size(), 3u);
  EXPECT_LT(leaving.size(), 10u);
  for (std::size_t k = 1; k + 1 < leaving.size(); ++k) {
    EXPECT_LE(leaving[k].x, 45.01f) << k;
    EXPECT_LT(glm::distance(leaving[k - 1], leaving[k]), Job::kMaxPointGapDegrees) << k;
  }
  EXPECT_EQ(leaving.back(), Vec3(2000.0f, 6.005f, 0));

  // Passing by outside: no filler points at all.
  EXPECT_EQ(Job::addPointsToAvoidLineCuttingTerrain(triples({{46.0f, 5.0f}, {46.0f, 7.0f}}), box).size(), 2u);
}

TEST(FillerPoints, HugeAndBrokenGapsStayBounded) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // Without a box a huge gap is capped per pair; NaN and infinite gaps get no filler points.
  EXPECT_EQ(Job::addPointsToAvoidLineCuttingTerrain(triples({{0.0f, 0.0f}, {2e6f, 0.0f}})).size(),
            std::size_t(Job::kMaxFillerPointsPerPair) + 3);
  EXPECT_EQ(Job::addPointsToAvoidLineCuttingTerrain(triples({{0.0f, 0.0f}, {kNaN, 0.0f}})).size(), 2u);
  EXPECT_EQ(Job::addPointsToAvoidLineCuttingTerrain(triples({{0.0f, 0.0f}, {1e38f, 0.0f}, {-1e38f, 0.0f}})).size(),
            2 * std::size_t(Job::kMaxFillerPointsPerPair) + 5);
  // A line of many long pairs stops at the positions limit.
  std::vector<Vec3> zigzag;
  for (int i = 0; i < 40; ++i) zigzag.push_back({i % 2 ? 5.0f : 0.0f, 0, 0});
  EXPECT_EQ(Job::addPointsToAvoidLineCuttingTerrain(zigzag).size(), kMaxPositionsPerLine);
}

TEST(MakePointsBetween, IncludesTheStartAndLeavesOutTheEnd) {
  const auto points = Job::MakePointsBetween({0, 0, 0}, {8, 4, 0}, 2);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0], Vec3(0, 0, 0));
  EXPECT_EQ(points[1], Vec3(2, 1, 0));
  EXPECT_EQ(points[3], Vec3(6, 3, 0));
}

TEST(MiddleOfLine, LiesAtHalfThePathLengthBetweenTheTwoPointsAroundIt) {
  struct Case {
    std::vector<Vec3> points;
    Vec3 start, end, middle;
  };
  const Case cases[] = {
      {{{0, 0, 0}, {4, 2, 0}}, {0, 0, 0}, {4, 2, 0}, {2, 1, 0}},
      {{{0, 0, 0}, {3, 0, 0}, {4, 0, 0}}, {0, 0, 0}, {3, 0, 0}, {2, 0, 0}},
      {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 0, 4}}, {1, 0, 1}, {1, 0, 4}, {1, 0, 1.5f}},
      {{{0, 0, 0}, {1, 0, 0}, {1, 5, 0}}, {1, 0, 0}, {1, 5, 0}, {1, 2, 0}},
      {{{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}},
  };
  for (const Case& c : cases) {
    const auto result = Job::middleOfLine(c.points);
    EXPECT_EQ(result.start, c.start);
    EXPECT_EQ(result.end, c.end);
    EXPECT_NEAR(glm::distance(result.middle, c.middle), 0, 1e-5f) << c.points.size();
  }
}

class LineGeometry : public ContentTest {};

TEST_F(LineGeometry, MapsTheBoundaryOntoTheTerrainAndClampsOnlyWhenAsked) {
  setGround([](float x, float z) { return 0.1f * x + 0.2f * z; });
  // North-west corner at the origin, x grows southwards, z eastwards.
  EXPECT_NEAR(glm::distance(job.GetMapVectorFromLatLon(1, 0, 0, false), Vec3(0, 0, 0)), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(job.GetMapVectorFromLatLon(0.25f, 0.5f, 2, false), Vec3(75, 7.5f + 10 + 2, 50)), 0, 1e-3f);

  // Outside the boundary: clamped onto the edge, or kept outside with the edge's height.
  const Vec3 clamped = job.GetMapVectorFromLatLon(0.5f, 1.5f, 0, false);
  const Vec3 outside = job.GetMapVectorFromLatLon(0.5f, 1.5f, 0, true);
  EXPECT_NEAR(glm::distance(clamped, Vec3(50, 25, 100)), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(outside, Vec3(50, 25, 150)), 0, 1e-3f);
}

TEST_F(LineGeometry, AMissedRayGivesHeightZeroPlusTheOffset) {
  EXPECT_EQ(job.GetMapVectorFromLatLon(0.5f, 0.5f, 0.3f, false), Vec3(50, 0.3f, 50));
}

TEST_F(LineGeometry, SlopesAndLiftsRunUphillWhileStreetsKeepTheirOrder) {
  setGround([](float x, float) { return x; });  // rises southwards
  const auto uphill = latLon({{0.9f, 0.5f}, {0.1f, 0.5f}});    // north to south: rising
  const auto downhill = latLon({{0.1f, 0.5f}, {0.9f, 0.5f}});  // south to north: falling

  for (const auto& line : {uphill, downhill}) {
    const auto slope = job.getPointsWithFillerPointsIfNeeded(line, 0.3f, "");
    EXPECT_LT(slope.front().y, slope.back().y);
    EXPECT_NEAR(slope.front().x, 10, 1e-3f);
    EXPECT_NEAR(slope.front().y, 10.3f, 1e-3f);
  }
  const auto street = job.getPointsForStreets(downhill, 0.9f);
  EXPECT_NEAR(street.front().x, 90, 1e-3f);
  EXPECT_NEAR(street.back().x, 10, 1e-3f);
  EXPECT_EQ(street.size(), filledCount(downhill));
}

TEST_F(LineGeometry, OnlyTheExactCableTypesHangAsTwentyOnePoints) {
  const auto threePoints = latLon({{0.2f, 0.2f}, {0.5f, 0.3f}, {0.8f, 0.4f}});
  EXPECT_EQ(job.getPointsWithFillerPointsIfNeeded(threePoints, 0.2f, "ZIP").size(), 21u);
  EXPECT_EQ(job.getPointsWithFillerPointsIfNeeded(latLon({{0.2f, 0.2f}, {0.2f, 0.2001f}}), 0.2f, "HIGHGONDOLA").size(), 21u);
  const std::size_t ordinary = filledCount(threePoints);
  EXPECT_EQ(job.getPointsWithFillerPointsIfNeeded(threePoints, 0.2f, "zip").size(), ordinary);
  EXPECT_EQ(job.getPointsWithFillerPointsIfNeeded(threePoints, 0.2f, "CHAIR").size(), ordinary);
}

TEST_F(LineGeometry, ACableSagsOverAValleyAndFollowsARidgeThatRisesAboveIt) {
  // Two station hills 50 high, a valley at 0 between them, and a ridge of 48 just south of
  // the middle. The cable runs north to south along z = 50.
  setGround([](float x, float) {
    if (x < 15 || x > 85) return 50.0f;
    if (x > 52 && x < 56) return 48.0f;
    return 0.0f;
  });
  const auto cable = job.getPointsWithFillerPointsIfNeeded(latLon({{0.9f, 0.5f}, {0.1f, 0.5f}}), 0.2f, "ZIP");
  ASSERT_EQ(cable.size(), 21u);
  EXPECT_NEAR(cable.front().y, 50.2f, 1e-3f);
  EXPECT_NEAR(cable.back().y, 50.2f, 1e-3f);
  for (int i = 0; i <= 20; ++i) {
    const float t = i / 20.0f;
    const float sagged = 50.2f - 7.0f * std::sqrt(std::min(t, 1 - t));
    const float x = 10 + 80 * t;
    const bool onHill = x < 15 || x > 85;
    const bool onRidge = x > 52 && x < 56;
    const float expected = onHill ? 50.2f : onRidge ? 48.2f : sagged;
    EXPECT_NEAR(cable[i].x, x, 1e-3f) << i;
    EXPECT_NEAR(cable[i].y, expected, 1e-3f) << i;
  }
  EXPECT_NEAR(cable[10].y, 50.2f - 7.0f * std::sqrt(0.5f), 1e-3f);
}

}  // namespace
}  // namespace skimap::testing
