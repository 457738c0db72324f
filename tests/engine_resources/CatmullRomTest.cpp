// Centripetal Catmull-Rom sampling: point counts, passing through every position, the curve's
// shape against the closed form, and repeated positions.
#include "engine/geometry/CatmullRom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

std::vector<Vec3> zigzag(int n) {
  std::vector<Vec3> positions;
  for (int i = 0; i < n; ++i) positions.emplace_back(float(i) * 3.0f, float(i % 3), (i % 2 == 0 ? 0.0f : 2.0f) + float(i * i) * 0.1f);
  return positions;
}

/// Index of `p` in `points` at or after `from`, or -1.
int findFrom(const std::vector<Vec3>& points, const Vec3& p, int from) {
  for (int i = from; i < int(points.size()); ++i) {
    if (points[i] == p) return i;
  }
  return -1;
}

void expectFinite(const std::vector<Vec3>& points) {
  for (const Vec3& p : points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST(CatmullRom, TwoNPlusOnePointsPassExactlyThroughEveryPositionInOrder) {
  for (int n : {2, 3, 4, 5, 10, 37}) {
    const std::vector<Vec3> positions = zigzag(n);
    const std::vector<Vec3> points = catmullRom(positions, 2 * n);
    ASSERT_EQ(points.size(), std::size_t(2 * n + 1)) << n;
    EXPECT_EQ(points.front(), positions.front());
    EXPECT_EQ(points.back(), positions.back());
    int from = 0;
    for (const Vec3& position : positions) {
      const int found = findFrom(points, position, from);
      EXPECT_GE(found, from) << "position missing, n = " << n;
      from = found + 1;
    }
    expectFinite(points);
  }
}

TEST(CatmullRom, SegmentsAreSpreadEvenlyOverThePieces) {
  // 12 segments over 4 pieces: three each, so the positions are every third point.
  const std::vector<Vec3> positions = zigzag(5);
  const std::vector<Vec3> points = catmullRom(positions, 12);
  ASSERT_EQ(points.size(), 13u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(points[3 * i], positions[i]);
}

TEST(CatmullRom, MatchesTheClosedFormWhereKnotsAreEvenlySpaced) {
  // Equal distances make centripetal knots uniform, where the curve has the classic cubic form.
  const std::vector<Vec3> positions{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {2, 0, 1}, {2, 0, 2}};
  const std::vector<Vec3> points = catmullRom(positions, 8);
  const Vec3 &p0 = positions[0], &p1 = positions[1], &p2 = positions[2], &p3 = positions[3];
  const float s = 0.5f;
  const Vec3 expected = 0.5f * (2.0f * p1 + (p2 - p0) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s * s +
                                (3.0f * p1 - p0 - 3.0f * p2 + p3) * s * s * s);
  EXPECT_NEAR(points[3].x, expected.x, 1e-5f);
  EXPECT_NEAR(points[3].z, expected.z, 1e-5f);
}

TEST(CatmullRom, StraightEvenlySpacedPositionsStayOnTheLine) {
  const std::vector<Vec3> positions{{0, 0, 0}, {1, 2, 3}, {2, 4, 6}, {3, 6, 9}};
  const std::vector<Vec3> points = catmullRom(positions, 9);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec3 expected = Vec3(1, 2, 3) * (float(i) / 3.0f);
    EXPECT_NEAR(glm::distance(points[i], expected), 0.0f, 1e-5f) << i;
  }
}

TEST(CatmullRom, UnevenSpacingDoesNotOvershoot) {
  // A long piece next to a very short one: centripetal knots keep the curve near its chords.
  const std::vector<Vec3> positions{{0, 0, 0}, {10, 0, 0}, {10.2f, 0, 0.1f}, {20, 0, 0}};
  const std::vector<Vec3> points = catmullRom(positions, 60);
  for (const Vec3& p : points) {
    EXPECT_GE(p.x, -0.01f);
    EXPECT_LE(p.x, 20.01f);
    EXPECT_LT(std::abs(p.z), 1.0f);
  }
}

TEST(CatmullRom, RepeatedPositionsGiveFinitePointsThroughEveryPosition) {
  const Vec3 a{0, 0, 0}, b{4, 1, 0}, c{4, 2, 5}, d{9, 0, 5};
  const std::vector<Vec3> positions{a, a, b, c, c, c, d};
  const std::vector<Vec3> points = catmullRom(positions, 12);
  ASSERT_EQ(points.size(), 13u);
  expectFinite(points);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(points[2 * i], positions[i]);
  // A piece between equal positions stays on that position.
  EXPECT_EQ(points[1], a);
}

TEST(CatmullRom, EdgeCounts) {
  const std::vector<Vec3> one{{1, 2, 3}};
  const std::vector<Vec3> fromOne = catmullRom(one, 2);
  ASSERT_EQ(fromOne.size(), 3u);
  for (const Vec3& p : fromOne) EXPECT_EQ(p, one[0]);
  EXPECT_TRUE(catmullRom({}, 4).empty());
  EXPECT_TRUE(catmullRom(one, 0).empty());

  // Fewer segments than pieces: the count and the ends still hold.
  const std::vector<Vec3> positions = zigzag(9);
  const std::vector<Vec3> coarse = catmullRom(positions, 3);
  ASSERT_EQ(coarse.size(), 4u);
  EXPECT_EQ(coarse.front(), positions.front());
  EXPECT_EQ(coarse.back(), positions.back());
  expectFinite(coarse);
}

TEST(CatmullRom, FillsGivenStorage) {
  const std::vector<Vec3> positions = zigzag(4);
  std::vector<Vec3> storage(9, Vec3(-1));
  fillCatmullRom(positions, storage);
  EXPECT_EQ(storage, catmullRom(positions, 8));
}

}  // namespace
}  // namespace engine
