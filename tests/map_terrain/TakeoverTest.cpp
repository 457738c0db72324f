// The bundled area taken over by the map scene: its payload becomes the 512 x 512 terrain, and
// the camera starts over the start view's point, startingCameraHeight above the ground (the
// end of the content build then only turns it towards the start lift).
#include "TerrainFixture.h"

#include "bridge/FakeDataSource.h"
#include "engine/core/Camera.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/UiServices.h"
#include "scene/MapScene.h"
#include "terrain/ElevationGrid.h"

#include <algorithm>

namespace skimap::testing {
namespace {

using engine::Vec3;

class BundledAreaTest : public ::testing::Test {
 protected:
  BundledAreaTest() {
    engine::Log::setEchoToStderr(false);
    engine::installUi(engine_);
    FakeDataSource::applicationDataPath = std::filesystem::path(SKIMAP_SOURCE_DIR) / "data";
    AppCommunication::useService(std::make_shared<FakeAppCommunicationServiceImpl>());
    engine_.loadScene(addMapScene(engine_));
    engine_.step(1.0 / 60);  // the first frame asks for the area and takes it over
  }
  ~BundledAreaTest() override { FakeDataSource::applicationDataPath.clear(); }

  CreateTerrain& hub() { return *CreateTerrain::Instance; }
  engine::Engine engine_{{.screenWidth = 1280, .screenHeight = 800, .clock = std::make_shared<engine::ManualClock>()}};
};

TEST_F(BundledAreaTest, ThePayloadBecomesTheTerrainOfTheBoundary) {
  ASSERT_NE(CreateTerrain::Instance, nullptr);
  ASSERT_TRUE(hub().readyForAction());
  const ElevationDataRo& grid = *hub().elevationDataRo;
  ASSERT_EQ(grid.width, 512);
  ASSERT_EQ(grid.height, 512);

  // Grandvalira: 0.185 degrees of longitude wide.
  EXPECT_NEAR(hub().stretchFactorTerrain, 0.185f / 0.14f, 1e-4f);
  const engine::TerrainData& data = *hub().terrainData;
  EXPECT_EQ(data.heightmapResolution(), 513);
  EXPECT_NEAR(data.size().x, 512 * hub().stretchFactorTerrain, 1e-2f);

  // The grid's own range, decoded here, sets the vertical scale, and its highest sample is the
  // terrain's top.
  std::vector<float> metres;
  for (std::int32_t v : grid.metres) metres.push_back(elevationFromCode(v, 20000, 100000));
  const auto [low, high] = std::minmax_element(metres.begin(), metres.end());
  EXPECT_NEAR(hub().startingCameraHeight, (*high - *low) / 15, 1e-3f);
  const auto top = static_cast<std::size_t>(high - metres.begin());
  EXPECT_NEAR(data.height(static_cast<int>(top / 512), static_cast<int>(top % 512)), hub().startingCameraHeight, 1e-3f);
}

TEST_F(BundledAreaTest, TheCameraStartsAtTheStartViewAboveTheGround) {
  ASSERT_NE(CreateTerrain::Instance, nullptr);
  ASSERT_TRUE(hub().readyForAction());
  const CreateTerrain::StartViewChoice view = hub().StartView();
  const engine::Transform& camera = engine_.mainCamera()->transform();
  const Vec3 expected = hub().GetMapVectorFromLatLon(view.lat, view.lon, hub().startingCameraHeight);
  EXPECT_NEAR(glm::distance(camera.position(), expected), 0, 1e-3f);
  EXPECT_GE(camera.position().y, hub().startingCameraHeight);
}

}  // namespace
}  // namespace skimap::testing
