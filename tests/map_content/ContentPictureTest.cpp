// The picture of a built area, drawn by the headless renderer: a small synthetic area whose
// forest, water, slope surface, slope, lift and street lines and settlement polygon each lie
// in their own place, seen from above; each shows in its own colour where it lies.
#include "ContentFixture.h"

#include "engine/core/Camera.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/OffscreenTarget.h"
#include "engine/gl/Renderer.h"
#include "engine/io/ImageCodec.h"
#include "engine/resources/ResourceStore.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"

#include <algorithm>
#include <array>

namespace skimap::testing {
namespace {

using engine::Vec3;
using Rgb = std::array<int, 3>;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kGrid = 64;  // grid cells per side; the heightmap has 65 samples

// A geographic point of the unit boundary at a heightmap row and column.
LatLonRo at(float row, float column) { return {1 - row / (kGrid + 1), column / (kGrid + 1)}; }

std::string pointList(std::initializer_list<LatLonRo> points) {
  std::string text;
  for (const LatLonRo& p : points) text += (text.empty() ? "" : ",") + std::to_string(p.lat) + "," + std::to_string(p.lon);
  return encodePointList(text);
}

class ContentPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    context_ = std::make_unique<engine::gl::HeadlessContext>();
    store_ = std::make_unique<engine::ResourceStore>();
  }
  static void TearDownTestSuite() {
    store_.reset();
    context_.reset();
  }

  ContentPicture() {
    engine::Log::setEchoToStderr(false);
    target_ = std::make_unique<engine::gl::OffscreenTarget>(kWidth, kHeight);
    eng_ = std::make_unique<engine::Engine>(engine::EngineConfig{
        .screenWidth = kWidth, .screenHeight = kHeight, .dpi = 320, .clock = std::make_shared<engine::ManualClock>()});
    eng_->addSystem<engine::gl::Renderer>(*eng_, *target_);
  }
  ~ContentPicture() override {
    eng_.reset();
    target_.reset();
  }

  // A flat terrain of 64 x 64 units on the height layer, as the hub makes it.
  std::shared_ptr<engine::TerrainData> addTerrain() {
    auto data = std::make_shared<engine::TerrainData>();
    data->setHeightmapResolution(kGrid + 1);
    data->setSize({kGrid, 1, kGrid});
    data->setAlphamapResolution(kGrid);
    engine::SceneObject& object = eng_->createObject("TerrainObj");
    object.setLayer(eng_->layers().define("LayerWithHeight"));
    object.addComponent<engine::Terrain>(data);
    object.addComponent<engine::TerrainCollider>(data);
    return data;
  }

  // Forest in the western half, a lake in the south-east, open ground elsewhere; a slope
  // surface cut into the forest; a slope in the forest, a lift, a road and a railway on open
  // ground, and a village in the north-east.
  std::shared_ptr<AreaRo> makeArea() {
    auto area = std::make_shared<AreaRo>();
    SlopeRo slope;
    slope.id = "S";
    slope.name = "Red";
    slope.rating = 2;
    slope.segments = {pointList({at(44, 4), at(44, 28)})};
    PolygonRo surface;
    surface.outer = pointList({at(8, 8), at(8, 24), at(24, 24), at(24, 8)});
    slope.polygons = {surface};
    area->slopes = {slope};
    LiftRo lift;
    lift.id = "L";
    lift.name = "Chair";
    lift.points = pointList({at(6, 38), at(40, 38)});
    area->lifts = {lift};
    StreetRo road;
    road.id = "R";
    road.name = "Road";
    road.points = pointList({at(30, 42), at(30, 62)});
    StreetRo railway;
    railway.id = "T";
    railway.name = "Rack railway";
    railway.category = "Eisenbahn";
    railway.points = pointList({at(38, 40), at(38, 62)});
    area->streets = {road, railway};
    SettlementAreaRo village;
    village.name = "Village";
    village.polygon.outer = pointList({at(4, 46), at(4, 60), at(16, 60), at(16, 46)});
    area->settlementAreas = {village};
    return area;
  }

  static ElevationDataRo makeGrid() {
    ElevationDataRo grid{kGrid, kGrid, {}};
    for (int r = 0; r < kGrid; ++r)
      for (int c = 0; c < kGrid; ++c) {
        const bool forest = c < 32;
        const bool lake = r >= 48 && c >= 44;
        grid.metres.push_back(forest ? 201000 : lake ? 21000 : 1000);
      }
    return grid;
  }

  engine::gl::FramePixels buildAndDraw() {
    engine::SceneObject& cameraObject = eng_->createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({34, 70, 32});
    cameraObject.transform().lookAt({32, 0, 32});
    camera_ = &cameraObject.addComponent<engine::Camera>();

    UpdateSlopesAndLiftsJob job(*eng_);
    job.area = makeArea();
    job.elevationDataRo = std::make_shared<ElevationDataRo>(makeGrid());
    job.terrainData = addTerrain();
    job.topLat = 1;
    job.bottomLat = 0;
    job.leftLon = 0;
    job.rightLon = 1;
    job.terrainAlphaMapWidth = job.terrainAlphaMapHeight = kGrid;
    job.terrainHeightMapWidth = job.terrainHeightMapHeight = kGrid + 1;
    job.stretchFactor = 1;
    job.resources = store_.get();
    job.snowTexture = &store_->texture("snow");
    job.snowTextureNrm = &store_->texture("snow_NRM2");
    job.forestTexture = &store_->texture("forest_texture3");
    job.forestTextureNrm = &store_->texture("forest_texture_NRM");
    job.waterTexture = &store_->texture("water");
    job.waterTextureNrm = &store_->texture("water_NRM");
    job.cityTexture = &store_->texture("city");
    job.lineTexture = &store_->texture("lines/solid");
    job.dashTexture = &store_->texture("lines/dash");
    job.liftLineEnd = &store_->texture("lines/station");
    job.StartLoad();

    eng_->step(1.0 / 60);
    return target_->readPixels();
  }

  // The mean colour of the (2 reach + 1)^2 pixels around where a world point shows.
  Rgb colourAt(const engine::gl::FramePixels& frame, const Vec3& world, int reach = 1) const {
    const Vec3 screen = camera_->worldToScreenPoint(world);
    int sum[3] = {0, 0, 0};
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        const std::uint8_t* p = frame.at(int(screen.x) + dx, int(screen.y) + dy);
        for (int i = 0; i < 3; ++i) sum[i] += p[i];
      }
    const int n = (2 * reach + 1) * (2 * reach + 1);
    return {sum[0] / n, sum[1] / n, sum[2] / n};
  }

  static inline std::unique_ptr<engine::gl::HeadlessContext> context_;
  static inline std::unique_ptr<engine::ResourceStore> store_;
  std::unique_ptr<engine::gl::OffscreenTarget> target_;
  std::unique_ptr<engine::Engine> eng_;
  engine::Camera* camera_ = nullptr;
};

int brightness(const Rgb& c) { return (c[0] + c[1] + c[2]) / 3; }
int spread(const Rgb& c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

bool isSnow(const Rgb& c) { return brightness(c) > 180 && spread(c) < 50; }
bool isForest(const Rgb& c) { return c[1] == std::max({c[0], c[1], c[2]}) && brightness(c) < 130; }
bool isWater(const Rgb& c) { return c[2] == std::max({c[0], c[1], c[2]}) && c[2] - c[0] > 30; }
bool isRed(const Rgb& c) { return c[0] - std::max(c[1], c[2]) > 70; }
bool isDark(const Rgb& c) { return brightness(c) < 60; }
bool isGrey(const Rgb& c) { return spread(c) < 30 && brightness(c) > 50 && brightness(c) < 170; }
// A warm wash over the ground: redder against blue than the plain snow beside it.
bool isWarmerThan(const Rgb& c, const Rgb& snow) { return c[0] - c[2] > snow[0] - snow[2] + 10; }

std::string text(const Rgb& c) { return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]); }

TEST_F(ContentPicture, EachKindOfContentShowsInItsColourWhereItLies) {
  const auto frame = buildAndDraw();
  EXPECT_TRUE(isForest(colourAt(frame, {40, 0, 12}))) << "forest";
  EXPECT_TRUE(isSnow(colourAt(frame, {16, 0, 16}))) << "slope surface in the forest";
  EXPECT_TRUE(isSnow(colourAt(frame, {24, 0, 52}))) << "open ground";
  EXPECT_TRUE(isWater(colourAt(frame, {56, 0, 56}))) << "lake";
  EXPECT_TRUE(isRed(colourAt(frame, {44, 0.3f, 16}))) << "red slope line";
  EXPECT_TRUE(isDark(colourAt(frame, {24, 0.2f, 38}))) << "black lift line";
  EXPECT_TRUE(isGrey(colourAt(frame, {30, 0.9f, 52}))) << "grey road";
  // The railway's dashes alternate with the ground between them.
  int dashes = 0, gaps = 0;
  for (float z = 42; z < 60; z += 0.5f) {
    const Rgb c = colourAt(frame, {38, 0.9f, z}, 0);
    dashes += isDark(c);
    gaps += isSnow(c);
  }
  EXPECT_GT(dashes, 4) << "railway dashes";
  EXPECT_GT(gaps, 4) << "gaps between the dashes";

  const Rgb village = colourAt(frame, {10, 1, 53});
  const Rgb snow = colourAt(frame, {24, 0, 52});
  EXPECT_TRUE(isWarmerThan(village, snow)) << "village polygon " << text(village) << " beside " << text(snow);
  if (HasFailure()) engine::writePng("ContentPicture.png", frame.width, frame.height, frame.rgba, true);
}

}  // namespace
}  // namespace skimap::testing
