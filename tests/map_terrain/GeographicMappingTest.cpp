// The conversions of the hub: the nearest-sample form scaled by the grid, the ray-cast form
// scaled by the heightmap resolution, the boundary tests, the downhill search and the screen.
#include "TerrainFixture.h"

#include "engine/core/Camera.h"
#include "engine/terrain/Terrain.h"

#include <cmath>

namespace skimap::testing {
namespace {

using engine::Vec3;
using MappingTest = HubTest;

constexpr float kTop = 47.45352f;
constexpr float kBottom = 47.32528f;
constexpr float kLeft = 10.79417f;
constexpr float kRight = 10.93877f;

// Elevation 1000 m + 3 m per row + 1 m per column: every sample has its own height.
int rampMetres(int r, int c) { return 1000 + 3 * r + c; }

class SampleAreaTest : public HubTest {
 protected:
  SampleAreaTest() {
    setBoundary(kTop, kBottom, kLeft, kRight);
    buildTerrain(squareGrid(512, rampMetres));
  }
  const engine::TerrainData& data() { return *hub().terrainData; }
};

TEST_F(SampleAreaTest, CornersOfTheBoundaryMapOntoTheTerrainsCorners) {
  EXPECT_NEAR(hub().stretchFactorTerrain, 1.0329f, 1e-4f);

  const Vec3 northWest = hub().GetMapVectorFromLatLon(kTop, kLeft, 0);
  EXPECT_EQ(northWest.x, 0);
  EXPECT_EQ(northWest.z, 0);
  EXPECT_EQ(northWest.y, data().height(0, 0));

  // The south-east corner reads sample index R = 513, clamped to the heightmap's last one.
  const Vec3 southEast = hub().GetMapVectorFromLatLon(kBottom, kRight, 2);
  EXPECT_NEAR(southEast.x, 528.8f, 0.05f);
  EXPECT_NEAR(southEast.z, 528.8f, 0.05f);
  EXPECT_EQ(southEast.y, data().height(512, 512) + 2);
}

TEST_F(SampleAreaTest, OutsideTheBoundaryTheNearestSampleFormExtrapolatesAndClampsTheLookup) {
  const Vec3 north = hub().GetMapVectorFromLatLon(kTop + 0.01f, kLeft + 0.01f, 1);
  EXPECT_LT(north.x, 0);
  const float fLon = ((kLeft + 0.01f) - kLeft) / (kRight - kLeft);
  const int column = static_cast<int>(std::nearbyint(fLon * 513));
  EXPECT_NEAR(north.y, data().height(0, column) + 1, 1e-4f);

  const Vec3 farEast = hub().GetMapVectorFromLatLon(kBottom - 1, kRight + 1, 0);
  EXPECT_GT(farEast.z, 528.9f);
  EXPECT_EQ(farEast.y, data().height(512, 512));
}

TEST_F(SampleAreaTest, TheRayCastFormIsScaledByTheHeightmapResolutionAndHitsTheDrawnSurface) {
  const float lat = 47.4001f;
  const float lon = 10.8337f;
  const float fLat = (lat - kBottom) / (kTop - kBottom);
  const float fLon = (lon - kLeft) / (kRight - kLeft);
  const float s = hub().stretchFactorTerrain;

  const Vec3 onGround = hub().GetWorldPosFromLatLon(lat, lon, 0.5f);
  EXPECT_NEAR(onGround.x, (1 - fLat) * 513 * s, 1e-3f);
  EXPECT_NEAR(onGround.z, fLon * 513 * s, 1e-3f);
  // The ray starts 15000 units up, where a float resolves about a thousandth.
  EXPECT_NEAR(onGround.y - 0.5f, data().interpolatedHeight(onGround.x, onGround.z), 1e-3f);

  // The nearest-sample form of the same point lies W / R of the way from the north-west corner.
  const Vec3 bySample = hub().GetMapVectorFromLatLon(lat, lon, 0);
  EXPECT_NEAR(bySample.x / onGround.x, 512.0f / 513.0f, 1e-5f);
  EXPECT_NEAR(bySample.z / onGround.z, 512.0f / 513.0f, 1e-5f);
}

TEST_F(SampleAreaTest, TheBoundaryBelongsToTheAreaButHasNoRayCastPosition) {
  const float midLat = (kTop + kBottom) / 2;
  const float midLon = (kLeft + kRight) / 2;
  struct Case {
    float lat, lon;
    bool inArea;
  };
  const Case cases[] = {
      {kTop, midLon, true},         {kBottom, midLon, true},      {midLat, kLeft, true},
      {midLat, kRight, true},       {kTop, kLeft, true},          {kBottom, kRight, true},
      {kTop + 0.001f, midLon, false}, {kBottom - 0.001f, midLon, false},
      {midLat, kLeft - 0.001f, false}, {midLat, kRight + 0.001f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lat) + ", " + std::to_string(c.lon));
    EXPECT_EQ(hub().pointInArea(c.lat, c.lon), c.inArea);
    EXPECT_EQ(hub().GetWorldPosFromLatLon(c.lat, c.lon, 3), Vec3(0));
  }
  EXPECT_TRUE(hub().pointInArea(midLat, midLon));
  EXPECT_NE(hub().GetWorldPosFromLatLon(midLat, midLon, 3), Vec3(0));
}

TEST_F(SampleAreaTest, TheCentreAndPointsAreLiftedOntoTheTerrain) {
  EXPECT_EQ(hub().GetMapCenterPoint(4), hub().GetMapVectorFromLatLon((kTop + kBottom) / 2, (kLeft + kRight) / 2, 4));

  const Vec3 point{123.4f, -7, 321.9f};
  const Vec3 lifted = hub().GetMapVectorFromPoint(point);
  EXPECT_EQ(lifted.x, point.x);
  EXPECT_EQ(lifted.z, point.z);
  EXPECT_NEAR(lifted.y, -7 + data().interpolatedHeight(point.x, point.z), 1e-4f);
}

TEST_F(SampleAreaTest, HeightsOfLocalPointsComeFromTheNearestSampleAndAre10000OffTheTerrain) {
  const float s = hub().stretchFactorTerrain;
  EXPECT_EQ(hub().getHeightFromLocalPoint({10.4f * s, 0, 20.6f * s}), data().height(10, 21));
  EXPECT_EQ(hub().getHeightFromLocalPoint({512.6f * s, 0, 0}), data().height(512, 0));  // index R, clamped
  EXPECT_EQ(hub().getHeightFromLocalPoint({513.5f * s, 0, 0}), 10000);
  EXPECT_EQ(hub().getHeightFromLocalPoint({0, 0, 600 * s}), 10000);
  EXPECT_EQ(hub().getHeightFromLocalPoint({-40 * s, 0, 3 * s}), data().height(0, 3));
}

TEST_F(SampleAreaTest, DownhillPicksTheLowestOfTheNineNeighbours) {
  const float s = hub().stretchFactorTerrain;
  const Vec3 point{100 * s, 55, 200 * s};
  const float o = 2 * s;
  // Heights fall towards the north-west, so the candidate (x - o, z - o) is the lowest.
  EXPECT_EQ(hub().downHillPointFrom(point, o), Vec3(point.x - o, 55, point.z - o));
  // Off the terrain every candidate reads 10000, and the point comes back.
  const Vec3 away{2000 * s, 1, 2000 * s};
  EXPECT_EQ(hub().downHillPointFrom(away, s), away);
}

TEST_F(MappingTest, DownhillOnAFlatTerrainKeepsThePoint) {
  setBoundary(kTop, kBottom, kLeft, kRight);
  buildTerrain(squareGrid(16, [](int, int) { return 1500; }));
  const Vec3 point{7.3f, 12, 5.1f};
  EXPECT_EQ(hub().downHillPointFrom(point, 2), point);
}

// A grid of side W on a boundary one degree square; the nearest-sample form then reads sample
// index fraction x R, where halves go to the even neighbour.
TEST_F(MappingTest, SampleIndicesRoundHalvesToEven) {
  struct Case {
    int side;           // W; R = W + 1
    float fraction;     // of the boundary, from the north and from the west
    int expectedIndex;  // nearest of fraction x R
  };
  const Case cases[] = {{4, 0.5f, 2}, {6, 0.5f, 4}, {4, 0.25f, 1}, {4, 0.75f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE("W = " + std::to_string(c.side) + ", fraction " + std::to_string(c.fraction));
    setBoundary(1, 0, 0, 1);
    buildTerrain(squareGrid(c.side, rampMetres));
    const Vec3 position = hub().GetMapVectorFromLatLon(1 - c.fraction, c.fraction, 0);
    EXPECT_EQ(position.y, hub().terrainData->height(c.expectedIndex, c.expectedIndex));
  }
}

TEST_F(SampleAreaTest, ScreenPositionsProjectTheRayCastPosition) {
  engine::SceneObject& cameraObject = engine().createObject("Main Camera");
  cameraObject.setTag("MainCamera");
  engine::Camera& camera = cameraObject.addComponent<engine::Camera>();
  cameraObject.transform().setPosition({-50, 200, 260});
  cameraObject.transform().lookAt({260, 0, 260});

  const float lat = 47.4001f;
  const float lon = 10.8337f;
  EXPECT_EQ(hub().GetScreenPosFromLatLon(lat, lon, 1), camera.worldToScreenPoint(hub().GetWorldPosFromLatLon(lat, lon, 1)));
  // Outside the area the ray-cast form is the zero vector, so the world origin is projected.
  EXPECT_EQ(hub().GetScreenPosFromLatLon(kTop + 1, lon, 1), camera.worldToScreenPoint(Vec3(0)));
}

}  // namespace
}  // namespace skimap::testing
