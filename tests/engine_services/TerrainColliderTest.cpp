// The heightfield collider: downward and slanted ray casts through the physics world, checked
// against the interpolated height and against every drawn triangle; ridges, misses, layers.
#include "ServicesFixture.h"

#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace engine {
namespace {

using testing::makeTerrain;

// The nearest hit of a ray with any drawn triangle met from above (Moeller-Trumbore in double
// precision over the triangle list the renderer draws): the reference for the DDA walk.
std::optional<double> bruteForceHit(const TerrainData& data, const Ray& ray) {
  std::vector<std::uint32_t> indices;
  data.appendTriangleIndices(indices);
  const int r = data.heightmapResolution();
  const auto vertex = [&](std::uint32_t i) { return glm::dvec3(data.samplePosition(int(i) / r, int(i) % r)); };
  const glm::dvec3 origin(ray.origin), direction(ray.direction);
  std::optional<double> best;
  for (std::size_t t = 0; t < indices.size(); t += 3) {
    const glm::dvec3 a = vertex(indices[t]), b = vertex(indices[t + 1]), c = vertex(indices[t + 2]);
    const glm::dvec3 e1 = b - a, e2 = c - a;
    if (glm::dot(glm::cross(e1, e2), direction) >= 0) continue;  // met from below or edge-on
    const glm::dvec3 p = glm::cross(direction, e2);
    const double det = glm::dot(e1, p);
    const glm::dvec3 s = origin - a;
    const double u = glm::dot(s, p) / det;
    const glm::dvec3 q = glm::cross(s, e1);
    const double v = glm::dot(direction, q) / det;
    const double distance = glm::dot(e2, q) / det;
    const double slack = 1e-9;
    if (u < -slack || v < -slack || u + v > 1 + slack || distance < 0) continue;
    if (!best || distance < *best) best = distance;
  }
  return best;
}

// A terrain object on the layer "LayerWithHeight" with a Terrain and a TerrainCollider.
class TerrainColliderTest : public testing::EngineFixture {
 protected:
  Terrain& addTerrain(std::shared_ptr<TerrainData> data, const Vec3& position = Vec3{0}) {
    SceneObject& object = engine().createObject("TerrainObj");
    object.setLayer(engine().layers().define("LayerWithHeight"));
    object.transform().setPosition(position);
    Terrain& terrain = object.addComponent<Terrain>(data);
    object.addComponent<TerrainCollider>(data);
    return terrain;
  }
  std::optional<RaycastHit> cast(const Ray& ray, float maxDistance = 20000) {
    return engine().physics().raycast(ray, maxDistance, engine().layers().mask({"LayerWithHeight"}));
  }
};

std::shared_ptr<TerrainData> hills() {
  return makeTerrain(33, {64, 40, 48}, [](int ix, int iz) {
    return 0.5f + 0.3f * std::sin(float(ix) * 0.45f) * std::cos(float(iz) * 0.6f) + 0.15f * std::sin(float(ix + 2 * iz));
  });
}

TEST_F(TerrainColliderTest, DownwardRaysHitTheInterpolatedSurface) {
  const Vec3 corner{100, 5, -20};
  Terrain& terrain = addTerrain(hills(), corner);
  Random random(7);
  for (int i = 0; i < 200; ++i) {
    const Vec3 above{corner.x + random.range(0.0f, 64.0f), 10000, corner.z + random.range(0.0f, 48.0f)};
    const auto hit = cast({above, {0, -1, 0}});
    ASSERT_TRUE(hit) << "no hit at " << above.x << ", " << above.z;
    const float surface = terrain.surfaceY(above);
    EXPECT_NEAR(hit->point.y, surface, 2e-3f);
    EXPECT_NEAR(hit->distance, 10000 - surface, 2e-3f);
    EXPECT_FLOAT_EQ(hit->point.x, above.x);
    const Vec3 local = above - corner;
    EXPECT_LT(glm::distance(hit->normal, terrain.terrainData()->surfaceNormal(local.x, local.z)), 1e-4f);
  }
}

TEST_F(TerrainColliderTest, RaysMissOffTheTerrainBelowItAndOnOtherLayers) {
  addTerrain(hills());
  struct Case {
    const char* what;
    Ray ray;
    float maxDistance;
  };
  const Case cases[] = {
      {"beside the terrain", {{-0.5f, 100, 10}, {0, -1, 0}}, 20000},
      {"beyond the far edge", {{64.5f, 100, 10}, {0, -1, 0}}, 20000},
      {"up from below", {{30, -10, 20}, {0, 1, 0}}, 20000},
      {"up and away from above", {{30, 100, 20}, glm::normalize(Vec3{1, 1, 0})}, 20000},
      {"too short", {{30, 100, 20}, {0, -1, 0}}, 50},
      {"passing over", {{-10, 45, 20}, {1, 0, 0}}, 20000},
  };
  for (const Case& c : cases) EXPECT_FALSE(cast(c.ray, c.maxDistance)) << c.what;

  const Ray down{{30, 100, 20}, {0, -1, 0}};
  ASSERT_TRUE(cast(down));
  engine().layers().define("DraggableSurface");
  EXPECT_FALSE(engine().physics().raycast(down, 20000, engine().layers().mask({"DraggableSurface"})));
  engine().findObjectOfType<TerrainCollider>()->setEnabled(false);
  EXPECT_FALSE(cast(down));
}

TEST_F(TerrainColliderTest, RaysOfBrokenNumbersHitNothingAndReadNothingOutsideTheGrid) {
  // A boundary without extent makes NaN positions; NaN fails every bounds test, so the cast
  // must refuse such rays before any of them becomes a cell index.
  const TerrainData& data = *addTerrain(hills()).terrainData();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const Ray rays[] = {
      {{kNaN, 100, 10}, {0, -1, 0}},  {{10, 100, kNaN}, {0, -1, 0}},     {{10, kNaN, 10}, {0, -1, 0}},
      {{kInf, 100, 10}, {0, -1, 0}},  {{10, 100, -kInf}, {0, -1, 0}},    {{10, 100, 10}, {kNaN, -1, 0}},
      {{10, 100, 10}, {0, kNaN, 0}},  {{-kInf, 30, 10}, {1, 0, 0}},      {{kNaN, 30, kNaN}, {0.6f, -0.8f, 0}},
  };
  for (const Ray& ray : rays) {
    EXPECT_FALSE(cast(ray)) << ray.origin.x << ", " << ray.origin.y << ", " << ray.origin.z;
    EXPECT_FALSE(raycastHeightfield(data, ray, 20000));
    EXPECT_TRUE(engine().physics().raycastAll(ray, 20000, ~0u).empty());
  }
  EXPECT_FALSE(raycastHeightfield(data, {{10, 100, 10}, {0, -1, 0}}, kNaN));
}

TEST_F(TerrainColliderTest, SlantedRaysHitTheNearestDrawnTriangle) {
  const auto data = hills();
  addTerrain(data);
  Random random(11);
  int hits = 0;
  for (int i = 0; i < 300; ++i) {
    // Origins above and around the terrain, looking down at every slant, some from outside the box.
    const Vec3 origin{random.range(-30.0f, 94.0f), random.range(5.0f, 80.0f), random.range(-30.0f, 78.0f)};
    const Vec3 aim{random.range(0.0f, 64.0f), random.range(0.0f, 30.0f), random.range(0.0f, 48.0f)};
    const Ray ray{origin, glm::normalize(aim - origin)};
    const auto expected = bruteForceHit(*data, ray);
    const auto hit = cast(ray);
    ASSERT_EQ(hit.has_value(), expected.has_value()) << "ray " << i;
    if (!hit) continue;
    ++hits;
    EXPECT_NEAR(hit->distance, *expected, 1e-3 * std::max(1.0, *expected)) << "ray " << i;
    EXPECT_NEAR(hit->point.y, data->interpolatedHeight(hit->point.x, hit->point.z), 2e-3f) << "ray " << i;
  }
  EXPECT_GT(hits, 200);  // the set exercises hits, not only misses
}

// Rays that run exactly along a crest line between cells, or along the cells' diagonals, must
// not slip through the seam between neighbouring triangles.
TEST_F(TerrainColliderTest, RaysAlongARidgeLandOnItsCrest) {
  struct Case {
    const char* what;
    std::function<float(int, int)> height;
    Vec3 origin, through;  // the ray runs from origin towards a point on the crest
  };
  const Case cases[] = {
      {"crest along x on a sample line", [](int, int iz) { return 1.0f - std::abs(iz - 8) / 8.0f; }, {-5, 40, 8},
       {12, 16, 8}},
      {"crest along the cells' diagonals", [](int ix, int iz) { return 1.0f - std::abs(ix - iz) / 16.0f; },
       {-5, 40, -5}, {10, 20, 10}},
      {"flat plateau, grazing", [](int, int) { return 0.5f; }, {-4, 10.5f, 3}, {14, 10, 9}},
  };
  float shift = 0;  // each case's terrain lies apart from the others
  for (const Case& c : cases) {
    const auto data = makeTerrain(17, {16, 20, 16}, c.height);
    const Vec3 corner{shift, 0, 0};
    shift += 1000;
    addTerrain(data, corner);
    const Ray local{c.origin, glm::normalize(c.through - c.origin)};
    const auto hit = cast({local.origin + corner, local.direction});
    ASSERT_TRUE(hit) << c.what;
    const auto expected = bruteForceHit(*data, local);
    ASSERT_TRUE(expected) << c.what;
    EXPECT_NEAR(hit->distance, *expected, 1e-3) << c.what;
    const Vec3 onTerrain = hit->point - corner;
    EXPECT_NEAR(onTerrain.y, data->interpolatedHeight(onTerrain.x, onTerrain.z), 1e-3f) << c.what;
  }
}

TEST_F(TerrainColliderTest, AHorizontalRayStopsAtTheFlankThatReachesItsHeight) {
  // A wall-like rise along x: height 0 up to ix = 10, then 1 from ix = 11.
  const auto data = makeTerrain(21, {20, 10, 20}, [](int ix, int) { return ix <= 10 ? 0.0f : 1.0f; });
  addTerrain(data);
  const auto hit = cast({{-5, 4, 7.3f}, {1, 0, 0}});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 10.4f, 1e-4f);  // 4 of the 10 units climbed in the cell from x = 10 to 11
  EXPECT_NEAR(hit->point.y, 4, 1e-5f);
  EXPECT_NEAR(hit->point.z, 7.3f, 1e-5f);
  EXPECT_LT(hit->normal.x, 0);  // the flank faces the ray
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(TerrainColliderTest, DownwardRayOntoAnIsolatedPeakVertexHitsItsTop) {
  // Sample (1, 2) is a lone peak; a ray straight down onto its vertex meets the top.
  addTerrain(makeTerrain(5, {8, 117.2f, 8}, [](int ix, int iz) { return ix == 1 && iz == 2 ? 1.0f : 0.1f; }));
  for (const Vec3 origin : {Vec3{2, 5000, 4}, Vec3{2, 200, 4}}) {
    const auto hit = cast({origin, {0, -1, 0}});
    ASSERT_TRUE(hit) << origin.y;
    EXPECT_NEAR(hit->point.y, 117.2f, 1e-3f);
  }
}

}  // namespace
}  // namespace engine
