// addTerrainWithHeightMap: heights and vertical scale from the coded grid, the orientation and
// spacing of the samples, the terrain object and its parts, flat and rejected grids, rebuilds.
#include "TerrainFixture.h"

#include "engine/physics/Physics.h"
#include "engine/resources/Material.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"

namespace skimap::testing {
namespace {

using engine::Vec3;
using TerrainBuildTest = HubTest;

// A 4 x 4 grid from 858 m (row 0, column 0) to 2616 m (forest, row 1, column 2) with water at
// 1737 m in row 2, column 1; 1000 m elsewhere.
ElevationDataRo valleyGrid() {
  return squareGrid(4, [](int r, int c) {
    if (r == 0 && c == 0) return 858;
    if (r == 1 && c == 2) return 182616;
    if (r == 2 && c == 1) return 21737;
    return 1000;
  });
}

// Where a ray straight down onto the terrain layer meets the terrain at (x, z).
std::optional<engine::RaycastHit> hitFromAbove(engine::Engine& engine, float x, float z) {
  const std::uint32_t mask = engine.layers().mask({"LayerWithHeight"});
  return engine.physics().raycast(engine::Ray{{x, 5000, z}, {0, -1, 0}}, 10000, mask);
}

TEST_F(TerrainBuildTest, HeightsRunFromTheLowestElevationAtZeroToAFifteenthOfTheRange) {
  setBoundary(47.45f, 47.31f, 10.80f, 10.94f);  // 0.14 degrees wide: one world unit per step
  buildTerrain(valleyGrid());

  EXPECT_NEAR(hub().startingCameraHeight, 117.2f, 1e-3f);
  EXPECT_NEAR(hub().OneHeightMeter, 1.0f / 15, 1e-7f);
  EXPECT_NEAR(hub().GetOneHeightMeter(), 1.0f / 15, 1e-7f);
  const engine::TerrainData& data = *hub().terrainData;
  EXPECT_NEAR(data.size().y, 117.2f, 1e-3f);
  EXPECT_FLOAT_EQ(data.height(0, 0), 0);
  EXPECT_NEAR(data.height(1, 2), 117.2f, 1e-3f);
  EXPECT_NEAR(data.height(2, 1), 58.6f, 1e-3f);
  EXPECT_NEAR(data.height(3, 3), (1000 - 858) / 15.0f, 1e-3f);
}

TEST_F(TerrainBuildTest, RowsRunSouthAlongXAndColumnsEastAlongZOneStepApart) {
  setBoundary(47.45f, 47.31f, 10.80f, 11.08f);  // 0.28 degrees wide: two world units per step
  buildTerrain(valleyGrid());
  const float s = hub().stretchFactorTerrain;
  ASSERT_NEAR(s, 2, 1e-4f);

  const engine::TerrainData& data = *hub().terrainData;
  EXPECT_EQ(data.heightmapResolution(), 5);
  EXPECT_NEAR(data.size().x, 4 * s, 1e-4f);
  EXPECT_NEAR(data.size().z, 4 * s, 1e-4f);
  EXPECT_NEAR(data.sampleSpacing().x, s, 1e-5f);
  EXPECT_EQ(data.alphamapResolution(), 4);

  // The forest peak of row 1, column 2 stands at x = 1 step, z = 2 steps; the water of row 2,
  // column 1 at x = 2 steps, z = 1 step.
  EXPECT_NEAR(data.interpolatedHeight(1 * s, 2 * s), 117.2f, 1e-3f);
  EXPECT_NEAR(data.interpolatedHeight(2 * s, 1 * s), 58.6f, 1e-3f);
  // Rays onto the terrain layer meet that surface.
  const std::optional<engine::RaycastHit> nearPeak = hitFromAbove(engine(), 1.1f * s, 2.05f * s);
  ASSERT_TRUE(nearPeak);
  EXPECT_NEAR(nearPeak->point.y, data.interpolatedHeight(1.1f * s, 2.05f * s), 1e-3f);

  // The heightmap's last row and column lie beyond the grid and stay at the lowest height.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(data.height(4, k), 0) << k;
    EXPECT_EQ(data.height(k, 4), 0) << k;
  }
}

TEST_F(TerrainBuildTest, MakesTheTerrainObjectOnTheHeightLayerAndStartsLoading) {
  engine::Material material;
  hub().terrainMaterial = &material;
  setBoundary(47.45f, 47.31f, 10.80f, 10.94f);
  buildTerrain(valleyGrid());

  engine::SceneObject* object = engine().find("TerrainObj");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->layer(), engine().layers().index("LayerWithHeight"));
  const auto* shown = object->getComponent<engine::Terrain>();
  const auto* collider = object->getComponent<engine::TerrainCollider>();
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(hub().terrain.get(), shown);
  EXPECT_EQ(shown->terrainData(), hub().terrainData);
  EXPECT_EQ(collider->terrainData(), hub().terrainData);
  EXPECT_EQ(shown->materialTemplate, &material);
  EXPECT_FALSE(shown->castShadows);
  // Loading: the terrain is hidden until the content is built, but rays still meet it.
  EXPECT_TRUE(hub().IsLoadingInProgress());
  EXPECT_FALSE(shown->enabled());
  EXPECT_TRUE(hitFromAbove(engine(), 2.5f, 1.5f).has_value());
}

TEST_F(TerrainBuildTest, AGridOfOneElevationBuildsAFlatTerrain) {
  setBoundary(47.45f, 47.31f, 10.80f, 10.94f);
  buildTerrain(squareGrid(8, [](int, int) { return 101500; }));  // forest at 1500 m throughout

  const engine::TerrainData& data = *hub().terrainData;
  for (const float h : data.samples()) EXPECT_EQ(h, 0);
  EXPECT_NEAR(hub().OneHeightMeter, 1.0f / 15, 1e-7f);
  EXPECT_TRUE(std::isfinite(hub().startingCameraHeight));
  const std::optional<engine::RaycastHit> hit = hitFromAbove(engine(), 3.3f, 4.7f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->point.y, 0);
}

TEST_F(TerrainBuildTest, ANewGridReplacesTheTerrain) {
  setBoundary(47.45f, 47.31f, 10.80f, 10.94f);
  buildTerrain(valleyGrid());
  engine::SceneObject* first = engine().find("TerrainObj");
  buildTerrain(squareGrid(6, [](int r, int c) { return 1000 + r + c; }));
  EXPECT_TRUE(first->destroyed());
  engine().step(1.0 / 60);

  EXPECT_EQ(engine().findObjectsOfType<engine::Terrain>(true).size(), 1u);
  EXPECT_EQ(hub().terrainData->heightmapResolution(), 7);
  EXPECT_NEAR(hub().startingCameraHeight, 10 / 15.0f, 1e-5f);
}

TEST_F(TerrainBuildTest, AGridThatIsNotSquareIsRefusedAndTheTerrainStays) {
  setBoundary(47.45f, 47.31f, 10.80f, 10.94f);
  buildTerrain(valleyGrid());
  const std::shared_ptr<engine::TerrainData> kept = hub().terrainData;

  const LogRecorder log;
  hub().addTerrainWithHeightMap(ElevationDataRo{3, 2, {1, 2, 3, 4, 5, 6}});
  hub().addTerrainWithHeightMap(ElevationDataRo{3, 3, {1, 2, 3}});
  EXPECT_EQ(log.texts(engine::LogType::Error).size(), 2u);
  EXPECT_EQ(hub().terrainData, kept);
  EXPECT_FALSE(engine().find("TerrainObj")->destroyed());
}

}  // namespace
}  // namespace skimap::testing
