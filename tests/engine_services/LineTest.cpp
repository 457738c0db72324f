// Lines: the Catmull-Rom fill, the built geometry measured back on the screen (pixel width,
// dash repetition, squares of point lines, joins, near-plane cut, winding), per-segment
// colours and widths, and drawing over frames.
#include "ServicesFixture.h"

#include "engine/lines/Line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

class LineTest : public testing::EngineFixture {
 protected:
  Line& makeLine(std::vector<Vec3> points, float width) {
    Line& line = Line::create(engine(), "line", int(points.size()));
    line.setPoints(points);
    line.setWidth(width);
    return line;
  }
  Vec2 screen(const Vec3& world) const {
    const Vec3 p = const_cast<LineTest*>(this)->camera().worldToScreenPoint(world);
    return {p.x, p.y};
  }
  float depth(const Vec3& world) { return camera().worldToScreenPoint(world).z; }
  // The triangles the renderer draws for the line's last stroke and the main camera.
  LineMesh built(const Line& line) { return line.geometryFor(camera()); }

  // Every triangle turns clockwise on screen: the quads face the camera.
  void expectFrontFacing(const Line& line) {
    const auto v = built(line).vertices;
    const auto idx = built(line).indices;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
      const Vec2 a = screen(v[idx[t]].position), b = screen(v[idx[t + 1]].position), c = screen(v[idx[t + 2]].position);
      const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      EXPECT_LE(turn, 1e-3f) << "triangle " << t / 3 << " turns counter-clockwise";
    }
  }
};

// Lines seen at various depths and slants (the camera is at the origin looking along +z).
struct Shape {
  const char* what;
  std::vector<Vec3> points;
};
std::vector<Shape> shapes() {
  return {
      {"across the view", {{-4, 0, 20}, {0, 0, 20}, {4, 0, 20}}},
      {"receding", {{-2, -1, 5}, {0, -1.5f, 30}, {3, -2, 90}, {4, -2, 200}}},
      {"steep and zigzag", {{0, -5, 15}, {1, 0, 16}, {-1, 3, 18}, {2, 6, 25}}},
  };
}

TEST_F(LineTest, CatmullRomFillPassesThroughEveryPositionWithTwoNPlusOnePoints) {
  const std::vector<Vec3> positions{{0, 0, 0}, {3, 1, 0.5f}, {3.2f, 1, 7}, {10, -2, 8}, {10.1f, -2, 8.2f}};
  const int n = int(positions.size());
  Line& line = Line::create(engine(), "Slope", 2 * n + 1);
  line.makeCatmullRom(positions, 2 * n);
  ASSERT_EQ(line.pointCount(), 2 * n + 1);
  EXPECT_EQ(line.points().front(), positions.front());
  EXPECT_EQ(line.points().back(), positions.back());
  for (const Vec3& position : positions) {
    float nearest = 1e9f;
    for (const Vec3& p : line.points()) nearest = std::min(nearest, glm::distance(p, position));
    EXPECT_LT(nearest, 1e-5f) << "the curve misses (" << position.x << ", " << position.y << ", " << position.z << ")";
  }
  EXPECT_THROW(line.makeCatmullRom(positions, 0), std::invalid_argument);
  EXPECT_THROW(line.makeCatmullRom({}, 4), std::invalid_argument);
}

TEST_F(LineTest, BuiltEdgesProjectToTheWidthInPixels) {
  for (const float width : {10.0f, 3.5f}) {
    for (const Shape& shape : shapes()) {
      Line& line = makeLine(shape.points, width);
      line.draw3D();
      const auto v = built(line).vertices;
      ASSERT_EQ(v.size(), 4 * (shape.points.size() - 1)) << shape.what;
      for (std::size_t q = 0; q < v.size(); q += 4) {
        const std::size_t segment = q / 4;
        const Vec2 along = glm::normalize(screen(shape.points[segment + 1]) - screen(shape.points[segment]));
        for (std::size_t end = 0; end < 2; ++end) {
          const Vec3& right = v[q + 2 * end].position;
          const Vec3& left = v[q + 2 * end + 1].position;
          const Vec2 across = screen(left) - screen(right);
          EXPECT_NEAR(glm::length(across), width, 2e-3f * width) << shape.what << " segment " << segment;
          EXPECT_NEAR(glm::dot(across, along), 0, 1e-2f) << shape.what << " segment " << segment;
          // The corners keep the depth of their point, so the depth test sees the line where it lies.
          const Vec3& point = shape.points[segment + end];
          EXPECT_NEAR(depth(left), depth(point), 1e-3f * depth(point));
          EXPECT_NEAR(depth(right), depth(point), 1e-3f * depth(point));
        }
      }
      expectFrontFacing(line);
      line.destroyLine();
    }
  }
}

TEST_F(LineTest, DashTextureScaleOfSixRepeatsEverySixWidths) {
  for (const Shape& shape : shapes()) {
    const float width = 4;
    Line& line = makeLine(shape.points, width);
    line.textureScale = 6;
    line.draw3D();
    const auto v = built(line).vertices;
    float screenLength = 0;
    for (std::size_t q = 0; q < v.size(); q += 4) {
      const std::size_t segment = q / 4;
      EXPECT_NEAR(v[q].uv.x, screenLength / (6 * width), 1e-3f) << shape.what << " segment " << segment;
      screenLength += glm::distance(screen(shape.points[segment]), screen(shape.points[segment + 1]));
      EXPECT_NEAR(v[q + 3].uv.x, screenLength / (6 * width), 1e-3f) << shape.what << " segment " << segment;
      EXPECT_EQ(v[q].uv.y, 0);  // v runs across: right edge 0, left edge 1
      EXPECT_EQ(v[q + 1].uv.y, 1);
    }
    line.destroyLine();
  }

  // Without a scale the texture is stretched once over the line's length.
  Line& line = makeLine({{0, 0, 10}, {1, 0, 10}, {4, 0, 10}}, 4);
  line.draw3D();
  const auto v = built(line).vertices;
  EXPECT_FLOAT_EQ(v[0].uv.x, 0);
  EXPECT_NEAR(v[3].uv.x, 0.25f, 1e-6f);
  EXPECT_NEAR(v[7].uv.x, 1, 1e-6f);
}

TEST_F(LineTest, ColoursAndWidthsAreKeptPerSegmentAndShownAtTheNextDraw) {
  Line& line = makeLine({{-3, 0, 20}, {-1, 0, 20}, {1, 0, 20}, {3, 0, 20}}, 4);
  line.setColor(Color{0.7529412f, 0.05490196f, 0.05490196f, 1});
  line.setColor(Color{0, 0, 1, 0.7f}, 2);
  line.setWidth(8, 1);
  EXPECT_EQ(Color32::from(line.color(0)), (Color32{192, 14, 14, 255}));  // kept as 8-bit RGBA
  EXPECT_EQ(Color32::from(line.color(2)), (Color32{0, 0, 255, 179}));
  EXPECT_EQ(line.width(0), 4);
  EXPECT_EQ(line.width(1), 8);
  EXPECT_THROW((void)line.color(3), std::out_of_range);
  EXPECT_THROW(line.setWidth(2, -1), std::out_of_range);

  EXPECT_TRUE(built(line).vertices.empty());  // nothing is built before a draw
  line.draw3D();
  const auto v = built(line).vertices;
  ASSERT_EQ(v.size(), 12u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[std::size_t(i)].color, (Color32{192, 14, 14, 255}));
    EXPECT_EQ(v[std::size_t(8 + i)].color, (Color32{0, 0, 255, 179}));
  }
  EXPECT_NEAR(glm::distance(screen(v[4].position), screen(v[5].position)), 8, 0.02f);

  // A colour change shows only after the next draw.
  const std::uint64_t version = line.geometryVersion();
  line.setColor(Color{1, 1, 1, 1});
  EXPECT_EQ(built(line).vertices[0].color, (Color32{192, 14, 14, 255}));
  line.draw3D();
  EXPECT_GT(line.geometryVersion(), version);
  EXPECT_EQ(built(line).vertices[8].color, (Color32{255, 255, 255, 255}));
}

TEST_F(LineTest, PointLinesDrawOneUprightSquareOfTheWidthPerPoint) {
  const std::vector<Vec3> stations{{-3, 1, 12}, {2, -1, 40}, {0, 0, -5}, {5, 3, 150}};  // the third is behind the camera
  Line& line = makeLine(stations, 5.6f);
  line.kind = LineKind::Points;
  line.setColor(Color{1, 0, 0, 1}, 1);
  line.draw3D();
  const auto v = built(line).vertices;
  ASSERT_EQ(v.size(), 12u);
  ASSERT_EQ(built(line).indices.size(), 18u);
  const std::size_t shown[] = {0, 1, 3};
  for (std::size_t s = 0; s < 3; ++s) {
    const Vec2 centre = screen(stations[shown[s]]);
    const Vec2 lowerLeft = screen(v[4 * s].position), upperRight = screen(v[4 * s + 3].position);
    EXPECT_NEAR(upperRight.x - lowerLeft.x, 5.6f, 0.01f);
    EXPECT_NEAR(upperRight.y - lowerLeft.y, 5.6f, 0.01f);
    EXPECT_LT(glm::distance((lowerLeft + upperRight) * 0.5f, centre), 1e-3f);
    // The picture stands upright: v runs up the square.
    EXPECT_EQ(v[4 * s].uv, Vec2(0, 0));
    EXPECT_EQ(v[4 * s + 1].uv, Vec2(0, 1));
    EXPECT_EQ(v[4 * s + 3].uv, Vec2(1, 1));
  }
  EXPECT_EQ(v[4].color, (Color32{255, 0, 0, 255}));
  expectFrontFacing(line);
}

TEST_F(LineTest, FilledJoinsCloseTheOuterGapAndWeldedJoinsShareMitreCorners) {
  // A right-angle bend in the image plane, then a gentle bend the other way.
  const std::vector<Vec3> bent{{-4, 0, 20}, {0, 0, 20}, {0, 4, 20}, {3, 6, 20}};
  const float width = 10;

  Line& filled = makeLine(bent, width);
  filled.joins = LineJoins::Fill;
  filled.draw3D();
  // Three quads plus one triangle at each of the two bends.
  EXPECT_EQ(built(filled).indices.size(), 3 * 6 + 2 * 3u);
  const auto fv = built(filled).vertices;
  ASSERT_EQ(fv.size(), 3 * 4 + 2u);
  // The first bend turns left, so the gap opens on the right: its triangle (after the first two
  // quads) spans the bend point and the corners half a width below and right of it on screen.
  const Vec2 bend = screen(bent[1]);
  std::vector<Vec2> corners;
  for (std::size_t k = 12; k < 15; ++k) corners.push_back(screen(fv[built(filled).indices[k]].position) - bend);
  const auto has = [&](Vec2 expected) {
    return std::any_of(corners.begin(), corners.end(), [&](Vec2 c) { return glm::distance(c, expected) < 1e-2f; });
  };
  EXPECT_TRUE(has({0, 0}));
  EXPECT_TRUE(has({width / 2, 0}));
  EXPECT_TRUE(has({0, -width / 2}));
  expectFrontFacing(filled);

  Line& welded = makeLine(bent, width);
  welded.joins = LineJoins::Weld;
  welded.draw3D();
  const auto wv = built(welded).vertices;
  ASSERT_EQ(wv.size(), 12u);
  for (std::size_t q = 0; q < 8; q += 4) {
    EXPECT_LT(glm::distance(wv[q + 2].position, wv[q + 4].position), 1e-5f) << "right corners of bend " << q / 4;
    EXPECT_LT(glm::distance(wv[q + 3].position, wv[q + 5].position), 1e-5f) << "left corners of bend " << q / 4;
  }
  // The outer mitre corner of a right angle lies sqrt(2) half widths from the bend.
  EXPECT_NEAR(glm::distance(screen(wv[2].position), bend), std::sqrt(2.0f) * width / 2, 1e-2f);
  expectFrontFacing(welded);
}

TEST_F(LineTest, GeometryNearerThanTheNearPlaneIsCutOff) {
  Line& crossing = makeLine({{1, 0, -10}, {1, 0, 30}}, 6);  // from behind the camera to in front
  crossing.draw3D();
  ASSERT_EQ(built(crossing).vertices.size(), 4u);
  for (const LineVertex& v : built(crossing).vertices) {
    EXPECT_GE(depth(v.position), camera().nearClipPlane - 1e-4f);
    EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
  }
  Line& behind = makeLine({{1, 0, -10}, {1, 0, -3}}, 6);
  behind.draw3D();
  EXPECT_TRUE(built(behind).vertices.empty());
}

TEST_F(LineTest, LinesFollowTheirParentAndRedrawThemselvesWhenAuto) {
  SceneObject& group = engine().createObject("Lifts");
  group.transform().setPosition({0, 2, 0});
  Line& line = Line::create(engine(), "lift", 2, &group);
  line.setPoints(std::vector<Vec3>{{-1, 0, 10}, {1, 0, 10}});
  EXPECT_EQ(line.name(), "lift");
  EXPECT_EQ(line.worldPoint(0), Vec3(-1, 2, 10));
  line.draw3D();
  EXPECT_NEAR((built(line).vertices[0].position.y + built(line).vertices[1].position.y) / 2, 2, 1e-5f);

  // A moving camera needs no redraw: the stroke is the same, the built triangles follow.
  const std::uint64_t drawn = line.geometryVersion();
  camera().transform().setPosition({0, 0, -10});
  engine().step(0.02);
  EXPECT_EQ(line.geometryVersion(), drawn);
  const float widthAfterMove = glm::distance(screen(built(line).vertices[0].position), screen(built(line).vertices[1].position));
  EXPECT_NEAR(widthAfterMove, 1, 1e-3f);  // the default width, at the new distance
  line.draw3D();
  EXPECT_EQ(line.geometryVersion(), drawn);  // drawn again unchanged: the stroke is kept
  EXPECT_EQ(line.drawCount(), 2u);

  // Redrawn in every frame while active, so it follows a moving parent from the next frame.
  line.draw3DAuto();
  engine().step(0.02);
  const std::uint64_t autoDraws = line.drawCount();
  group.transform().setPosition({0, 3, 0});
  engine().step(0.02);
  EXPECT_EQ(line.drawCount(), autoDraws + 1);
  EXPECT_EQ(line.geometryVersion(), drawn + 1);
  EXPECT_NEAR(line.stroke().points[0].y, 3, 1e-5f);
  line.setActive(false);
  engine().step(0.02);
  EXPECT_EQ(line.drawCount(), autoDraws + 1);  // hidden lines are not redrawn
  line.setActive(true);
  line.stopDrawing3DAuto();
  engine().step(0.02);
  engine().step(0.02);
  EXPECT_EQ(line.drawCount(), autoDraws + 1);

  // Without a main camera a draw still builds the stroke.
  camera().sceneObject().setActive(false);
  line.setWidth(3);
  line.draw3D();
  EXPECT_EQ(line.geometryVersion(), drawn + 2);
  EXPECT_EQ(line.stroke().widths[0], 3);

  // Destroying hides the line at once and frees it at the end of the frame.
  Ref<Line> ref(line);
  line.destroyLine();
  EXPECT_FALSE(ref->sceneObject().activeInHierarchy());
  engine().step(0.02);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace engine
