// Ear clipping: triangle count, facing, and exact cover of convex, concave and clockwise
// outlines; duplicates, straight stretches and degenerate input.
#include "engine/geometry/EarClipping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace engine {
namespace {

// Shoelace sum: positive for a counter-clockwise outline with y pointing up, negative for a
// clockwise one. The triangle (0,0), (4,0), (0,3) sums to 12 and gives 6. The products are taken
// in double because they nearly cancel for small outlines far from the origin.
double signedArea(const std::vector<Vec2>& outline) {
  double sum = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vec2& a = outline[i];
    const Vec2& b = outline[(i + 1) % outline.size()];
    sum += double(a.x) * b.y - double(b.x) * a.y;
  }
  return sum * 0.5;
}

// Even-odd test: counts the edges crossed by a ray from p towards +x. Comparing with > on both
// ends counts a corner at the height of the ray once, and skips level edges, so the division never
// meets b.y == a.y.
bool insidePolygon(const std::vector<Vec2>& outline, Vec2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const Vec2 a = outline[j], b = outline[i];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
  }
  return inside;
}

// Puts outline x, y on ground x, z at one constant height, so triangle normals are vertical and
// their y alone holds the area.
std::vector<Vec3> onGround(const std::vector<Vec2>& outline) {
  std::vector<Vec3> vertices;
  for (const Vec2& p : outline) vertices.emplace_back(p.x, 7.0f, p.y);
  return vertices;
}

// Turns the winding round while the covered area stays the same; point i moves to n - 1 - i.
std::vector<Vec2> reversed(std::vector<Vec2> outline) { return {outline.rbegin(), outline.rend()}; }

// Alternates outer and inner points counter-clockwise, starting with an outer one on the x axis.
// Five spikes give 10 points, 36 degrees apart, hence 8 triangles.
std::vector<Vec2> star(int spikes, float outer, float inner) {
  std::vector<Vec2> outline;
  for (int i = 0; i < spikes * 2; ++i) {
    const float angle = float(i) * std::numbers::pi_v<float> / float(spikes);
    const float r = i % 2 == 0 ? outer : inner;
    outline.emplace_back(r * std::cos(angle), r * std::sin(angle));
  }
  return outline;
}

/// Checks that the ground triangulation faces up everywhere and covers the outline exactly.
void expectUpFacingCover(const std::vector<Vec2>& outline, std::size_t expectedTriangles) {
  const std::vector<Vec3> vertices = onGround(outline);
  const std::vector<int> indices = triangulateGroundPolygon(vertices);
  // The loop below reads indices in threes, so a wrong count has to stop the helper here.
  ASSERT_EQ(indices.size(), expectedTriangles * 3);
  double area = 0;
  for (std::size_t t = 0; t < indices.size(); t += 3) {
    for (int k = 0; k < 3; ++k) ASSERT_LT(std::size_t(indices[t + k]), vertices.size());
    const Vec3 a = vertices[indices[t]], b = vertices[indices[t + 1]], c = vertices[indices[t + 2]];
    const Vec3 normal = glm::cross(b - a, c - a);
    EXPECT_GT(normal.y, 0.0f) << "triangle " << t / 3 << " faces down";
    // The cross product is twice the triangle's area, and at constant height all of it is in y.
    area += 0.5 * double(normal.y);
    const Vec3 centre = (a + b + c) / 3.0f;
    // Equal area alone could hide an overlap that makes up for a gap; a centre in a notch shows a
    // triangle that bridges it.
    EXPECT_TRUE(insidePolygon(outline, {centre.x, centre.z})) << "triangle " << t / 3 << " lies outside";
  }
  // The tolerance is relative because the outline in degrees covers less than 2e-6, where a fixed
  // tolerance would accept almost any result.
  EXPECT_NEAR(area, std::abs(signedArea(outline)), 1e-4 * std::abs(signedArea(outline)));
}

// The name becomes part of the test's name, so it has to be unique in the list and free of spaces
// and punctuation.
struct OutlineCase {
  std::string name;
  std::vector<Vec2> outline;
};

class EarClippingOutlines : public ::testing::TestWithParam<OutlineCase> {};

// A simple polygon of n distinct corners splits into n - 2 triangles, so the six-cornered lShape
// must give 4.
TEST_P(EarClippingOutlines, GivesNMinusTwoUpFacingTrianglesThatCoverTheArea) {
  const auto& outline = GetParam().outline;
  expectUpFacingCover(outline, outline.size() - 2);
}

// The triangles must still face up when the input runs the other way round, so the result may not
// simply inherit the input's winding.
TEST_P(EarClippingOutlines, ClockwiseOutlineGivesTheSameCover) {
  const auto outline = reversed(GetParam().outline);
  expectUpFacingCover(outline, outline.size() - 2);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EarClippingOutlines,
    ::testing::Values(
        OutlineCase{"triangle", {{0, 0}, {4, 0}, {0, 3}}},
        OutlineCase{"convexHexagon", {{2, 0}, {1, 1.7f}, {-1, 1.7f}, {-2, 0}, {-1, -1.7f}, {1, -1.7f}}},
        OutlineCase{"lShape", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 5}, {0, 5}}},
        OutlineCase{"star", star(5, 10.0f, 3.5f)},
        OutlineCase{"manySpikedStar", star(60, 10.0f, 9.0f)},
        OutlineCase{"comb", {{0, 0}, {7, 0}, {7, 3}, {6, 3}, {6, 1}, {5, 1}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3},
                             {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        OutlineCase{"spiralNotch", {{0, 0}, {6, 0}, {6, 6}, {1, 6}, {1, 2}, {4, 2}, {4, 4}, {3, 4}, {3, 3}, {2, 3},
                                    {2, 5}, {5, 5}, {5, 1}, {0, 1}}},
        // A settlement outline in degrees of latitude and longitude: tiny extents, large offsets.
        OutlineCase{"degrees", {{46.5001f, 8.1002f}, {46.5012f, 8.1001f}, {46.5013f, 8.1015f}, {46.5006f, 8.1008f},
                                {46.5002f, 8.1014f}}}),
    [](const auto& info) { return info.param.name; });

// Crosses both input directions with both requested windings, so the request has to decide and not
// the input. Here the cross product is taken in x, y, where positive means counter-clockwise.
TEST(EarClipping, TwoDimensionalWindingIsTheOneAskedFor) {
  const std::vector<Vec2> outline{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 5}, {0, 5}};
  for (const auto& points : {outline, reversed(outline)}) {
    for (Winding winding : {Winding::CounterClockwise, Winding::Clockwise}) {
      const std::vector<int> indices = triangulatePolygon(points, winding);
      ASSERT_EQ(indices.size(), 12u);
      for (std::size_t t = 0; t < indices.size(); t += 3) {
        const Vec2 a = points[indices[t]], b = points[indices[t + 1]], c = points[indices[t + 2]];
        const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_EQ(cross > 0, winding == Winding::CounterClockwise);
      }
    }
  }
}

// Points in the middle of a side still count as corners: the square's 8 points need 6 triangles.
// Clipping three points in a line would give zero area, which the helper's normal.y > 0 check
// refuses.
TEST(EarClipping, PointsOnStraightStretchesGiveNoSliverTriangles) {
  // A square with a point in the middle of every side, and an L with a straight run of three.
  const std::vector<Vec2> square{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
  expectUpFacingCover(square, square.size() - 2);
  expectUpFacingCover(reversed(square), square.size() - 2);
  const std::vector<Vec2> lShape{{0, 0}, {2, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {1, 5}, {0, 5}, {0, 2}};
  expectUpFacingCover(lShape, lShape.size() - 2);
}

// Repeats lower the triangle count: the ring has 7 points but 6 distinct ones, so 4 triangles, and
// the doubled corner leaves 4 distinct points, so 2. Index 6 is the ring's closing copy; index 0
// stands for that corner.
TEST(EarClipping, RepeatedPointsAreSkipped) {
  // A closed ring (last point repeats the first) and a doubled corner.
  const std::vector<Vec2> closed{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 5}, {0, 5}, {0, 0}};
  const std::vector<int> indices = triangulateGroundPolygon(onGround(closed));
  EXPECT_EQ(indices.size(), 4u * 3);
  for (int index : indices) EXPECT_NE(index, 6) << "the closing duplicate is not used";

  const std::vector<Vec2> doubled{{0, 0}, {4, 0}, {4, 0}, {4, 3}, {0, 3}};
  // The zero-length edge adds nothing to the helper's area sum or crossing count, so the outline
  // can be passed with its duplicate.
  expectUpFacingCover(doubled, 2);
}

TEST(EarClipping, DegenerateInputGivesNoTriangles) {
  EXPECT_TRUE(triangulateGroundPolygon({}).empty());
  const std::vector<Vec3> two{{0, 0, 0}, {1, 0, 1}};
  EXPECT_TRUE(triangulateGroundPolygon(two).empty());
  // Only x and z decide: the last point is 5 higher, yet seen from above all four lie on one line.
  const std::vector<Vec3> straight{{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 5, 3}};
  EXPECT_TRUE(triangulateGroundPolygon(straight).empty());
  const std::vector<Vec3> samePoint{{1, 0, 1}, {1, 0, 1}, {1, 0, 1}};
  EXPECT_TRUE(triangulateGroundPolygon(samePoint).empty());
}

}  // namespace
}  // namespace engine
