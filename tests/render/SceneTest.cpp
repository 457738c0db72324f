// The 3D view: a terrain painted half snow and half forest shows both grounds where they lie;
// a red line on the terrain shows from above and hides behind a ridge; meshes show their
// material's tint and blend when transparent; a still scene uploads nothing.
#include "RenderFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/lines/Line.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/resources/Material.h"
#include "engine/resources/ResourceStore.h"
#include "engine/terrain/Terrain.h"

#include <algorithm>

namespace engine::gl::testing {
namespace {

namespace names = resource_names;

/// One store for the program: the ground textures take a moment to make.
ResourceStore& store() {
  static ResourceStore resources;
  return resources;
}

/// The average colour of a 5 x 5 pixel patch around a screen point.
Rgb patch(const FramePixels& frame, Vec2 screen) {
  int sum[3] = {0, 0, 0};
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const Rgb c = rgb(frame, int(screen.x) + dx, int(screen.y) + dy);
      for (int i = 0; i < 3; ++i) sum[i] += c[i];
    }
  return {sum[0] / 25, sum[1] / 25, sum[2] / 25};
}

bool isSnow(const Rgb& c) { return c[0] > 170 && c[1] > 170 && c[2] > 170; }
bool isForest(const Rgb& c) { return c[1] > c[0] && c[1] >= c[2] && c[0] + c[1] + c[2] < 3 * 140; }
bool isRed(const Rgb& c) { return c[0] > 150 && c[1] < 90 && c[2] < 90; }

int countPixels(const FramePixels& frame, bool (*match)(const Rgb&)) {
  int count = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) count += match(rgb(frame, x, y)) ? 1 : 0;
  return count;
}

class SceneTest : public RenderFixture {
 protected:
  static constexpr float kSide = 64;  // terrain extent along x and z

  /// A 65 x 65 terrain of 64 x 64 units with forest (layer 0) and snow (layer 1), painted by
  /// `forestAt(column, row)` on a 32 x 32 alphamap; heights by `height(ix, iz)` in [0, 1].
  Terrain& addTerrain(const std::function<bool(int, int)>& forestAt, const std::function<float(int, int)>& height) {
    auto data = std::make_shared<TerrainData>();
    data->setHeightmapResolution(65);
    data->setSize({kSide, 20, kSide});
    std::vector<float> heights(65 * 65);
    for (int ix = 0; ix < 65; ++ix)
      for (int iz = 0; iz < 65; ++iz) heights[std::size_t(ix) * 65 + iz] = height(ix, iz);
    data->setHeights(0, 0, 65, 65, heights);
    data->setSplatLayers({
        {&store().texture(names::kForest), &store().texture(names::kForestNormal), {12, 12}, {0, 0}},
        {&store().texture(names::kSnow), &store().texture(names::kSnowNormal), {12, 12}, {0, 0}},
    });
    data->setAlphamapResolution(32);
    std::vector<float> weights(32 * 32 * 2);
    for (int c = 0; c < 32; ++c)
      for (int r = 0; r < 32; ++r) {
        const bool forest = forestAt(c, r);
        weights[(std::size_t(c) * 32 + r) * 2 + 0] = forest ? 1.0f : 0.0f;
        weights[(std::size_t(c) * 32 + r) * 2 + 1] = forest ? 0.0f : 1.0f;
      }
    data->setAlphamaps(0, 0, 32, 32, weights);
    return engine->createObject("TerrainObj").addComponent<Terrain>(data);
  }

  static float flat(int, int) { return 0.0f; }

  /// A red line lying on the terrain along z at the given x.
  Line& addRedLine(float x) {
    Line& line = Line::create(*engine, "red line", 9);
    for (int i = 0; i < 9; ++i) line.points()[std::size_t(i)] = {x, 0, 8 + i * 6.0f};
    line.setWidth(6);
    line.setColor(Color::fromBytes(230, 20, 20));
    line.draw3DAuto();
    return line;
  }

  Camera& lookDownAt(Vec3 point, float height) {
    // A little south of vertical, so that the view has a well-defined up direction: north
    // (-x) is up on screen and east (+z) to the right.
    return addCamera(point + Vec3{0.01f * height, height, 0}, point);
  }
};

TEST_F(SceneTest, TerrainPaintedHalfSnowHalfForestShowsBothWhereTheyLie) {
  // Columns 0..15 (z below 32) forest, the eastern half snow.
  addTerrain([](int column, int) { return column < 16; }, flat);
  Camera& camera = lookDownAt({32, 0, 32}, 70);
  const FramePixels frame = stepAndRead();

  const Rgb forest = patch(frame, Vec2(camera.worldToScreenPoint({32, 0, 14})));
  const Rgb snow = patch(frame, Vec2(camera.worldToScreenPoint({32, 0, 50})));
  EXPECT_TRUE(isForest(forest)) << forest[0] << "," << forest[1] << "," << forest[2];
  EXPECT_TRUE(isSnow(snow)) << snow[0] << "," << snow[1] << "," << snow[2];
  // North and south of the centre line alike: the split follows z, not x.
  EXPECT_TRUE(isForest(patch(frame, Vec2(camera.worldToScreenPoint({12, 0, 14})))));
  EXPECT_TRUE(isSnow(patch(frame, Vec2(camera.worldToScreenPoint({52, 0, 50})))));
  if (HasFailure()) keep(frame);
}

TEST_F(SceneTest, RedLineShowsFromAboveAndHidesBehindARidge) {
  // A ridge 20 units high across the terrain at x = 28..36; snow everywhere.
  addTerrain([](int, int) { return false; }, [](int ix, int) { return ix >= 28 && ix <= 36 ? 1.0f : 0.0f; });
  Line& behind = addRedLine(48);  // beyond the ridge seen from the low camera
  Line& before = addRedLine(12);  // on the near side
  before.setActive(false);

  Camera& above = lookDownAt({48, 0, 32}, 60);
  FramePixels frame = stepAndRead();
  EXPECT_TRUE(isRed(patch(frame, Vec2(above.worldToScreenPoint({48, 0, 32})))));

  // Low in the west, looking east over the ridge: the ground beyond it is out of sight.
  above.sceneObject().destroy();
  engine->step(1.0 / 60);
  addCamera({-20, 8, 32}, {48, 0, 32});
  frame = stepAndRead();
  EXPECT_EQ(countPixels(frame, isRed), 0);
  if (HasFailure()) keep(frame);

  // The same view with the line in front of the ridge: it lies on the ground and shows.
  behind.setActive(false);
  before.setActive(true);
  frame = stepAndRead();
  EXPECT_GT(countPixels(frame, isRed), 50);
  if (HasFailure()) keep(frame);
}

TEST_F(SceneTest, TexturedLineRepeatsItsTextureAlongItsLength) {
  // A dash texture: opaque on the first half of u, transparent on the second.
  Texture dash = Texture::blank("test/dash", 8, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) std::fill_n(dash.pixel(x, y), 4, std::uint8_t(255));
  dash.mipmaps = false;
  addTerrain([](int, int) { return false; }, flat);
  Camera& camera = lookDownAt({32, 0, 32}, 70);
  Line& line = Line::create(*engine, "dashed", 2);
  line.points()[0] = {32, 0, 4};
  line.points()[1] = {32, 0, 60};
  line.setWidth(6);
  line.setColor(Color::fromBytes(230, 20, 20));
  line.texture = &dash;
  line.textureScale = 3;  // one dash and one gap every three widths: 18 pixels
  line.draw3D();
  const FramePixels frame = stepAndRead();

  // Along the line's centre on screen: red dashes alternating with the snow between them.
  const Vec3 from = camera.worldToScreenPoint({32, 0, 10}), to = camera.worldToScreenPoint({32, 0, 54});
  int changes = 0, red = 0, samples = 0;
  bool wasRed = false;
  for (float t = 0; t <= 1; t += 0.005f, ++samples) {
    const Vec3 p = from + (to - from) * t;
    const bool isRedHere = isRed(rgb(frame, int(p.x), int(p.y)));
    red += isRedHere ? 1 : 0;
    if (t > 0 && isRedHere != wasRed) ++changes;
    wasRed = isRedHere;
  }
  const float length = glm::length(Vec2(to - from));
  EXPECT_NEAR(changes, 2 * length / 18, 3);   // a dash and a gap every 18 pixels
  EXPECT_NEAR(float(red) / samples, 0.5f, 0.1f);
  if (HasFailure()) keep(frame);
}

TEST_F(SceneTest, MeshShowsItsMaterialTintAndBlendsWhenTransparent) {
  addTerrain([](int, int) { return false; }, flat);
  Material opaque;
  opaque.name = "test/opaque";
  opaque.setColor(Material::kColor, Color::fromBytes(20, 40, 220));
  Material glass;
  glass.name = "test/glass";
  glass.transparent = true;
  glass.setColor(Material::kColor, Color{1, 0, 0, 0.5f});

  const auto square = [&](float x0, float z0, Material& material) {
    const std::vector<Vec3> outline{{x0, 0, z0}, {x0 + 16, 0, z0}, {x0 + 16, 0, z0 + 16}, {x0, 0, z0 + 16}};
    engine->createObject(material.name)
        .addComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::groundPolygon(outline)), &material);
  };
  square(8, 8, opaque);
  square(40, 40, glass);
  Camera& camera = lookDownAt({32, 0, 32}, 70);
  const FramePixels frame = stepAndRead();

  const Rgb blue = patch(frame, Vec2(camera.worldToScreenPoint({16, 0, 16})));
  const Rgb pink = patch(frame, Vec2(camera.worldToScreenPoint({48, 0, 48})));
  const Rgb snow = patch(frame, Vec2(camera.worldToScreenPoint({16, 0, 48})));
  EXPECT_TRUE(blue[2] > 150 && blue[0] < 60 && blue[1] < 80) << blue[0] << "," << blue[1] << "," << blue[2];
  // Half red over snow: red stays high, green and blue drop to about half the snow's.
  EXPECT_GT(pink[0], 170);
  EXPECT_NEAR(pink[1], snow[1] / 2, 25);
  EXPECT_NEAR(pink[2], snow[2] / 2, 25);
  if (HasFailure()) keep(frame);
}

// A terrain hidden while its area loads has its mesh made on a worker thread; shown, it draws
// the heights it has then, also when they changed while it was hidden.
TEST_F(SceneTest, ATerrainShownAfterLoadingDrawsItsCurrentHeights) {
  for (const bool flattenedWhileHidden : {false, true}) {
    SCOPED_TRACE(flattenedWhileHidden ? "flattened while hidden" : "unchanged while hidden");
    TearDown();
    SetUp();
    Terrain& terrain = addTerrain([](int, int) { return false; },
                                  [](int ix, int) { return ix >= 28 && ix <= 36 ? 1.0f : 0.0f; });
    addRedLine(48);
    addCamera({-20, 8, 32}, {48, 0, 32});  // low in the west: the ridge hides the line
    terrain.setEnabled(false);
    stepAndRead();
    stepAndRead();
    if (flattenedWhileHidden) terrain.terrainData()->setHeights(0, 0, 65, 65, std::vector<float>(65 * 65, 0.0f));
    terrain.setEnabled(true);
    const FramePixels frame = stepAndRead();
    if (flattenedWhileHidden) EXPECT_GT(countPixels(frame, isRed), 0);
    else EXPECT_EQ(countPixels(frame, isRed), 0);
    if (HasFailure()) keep(frame);
  }
}

TEST_F(SceneTest, StillSceneUploadsNothingAndPaintingShowsNextFrame) {
  Terrain& terrain = addTerrain([](int, int) { return true; }, flat);
  addRedLine(32);
  Camera& camera = lookDownAt({32, 0, 32}, 70);
  stepAndRead();
  const RenderStats first = renderer->stats();
  stepAndRead();
  stepAndRead();
  EXPECT_EQ(renderer->stats().bufferUploads, first.bufferUploads);
  EXPECT_EQ(renderer->stats().textureUploads, first.textureUploads);
  EXPECT_GT(renderer->stats().drawCalls, 0);

  // Paint everything snow: only the splat weights go up again.
  std::vector<float> snow(32 * 32 * 2);
  for (std::size_t i = 1; i < snow.size(); i += 2) snow[i] = 1;
  terrain.terrainData()->setAlphamaps(0, 0, 32, 32, snow);
  const FramePixels frame = stepAndRead();
  EXPECT_EQ(renderer->stats().bufferUploads, first.bufferUploads + 1);
  EXPECT_TRUE(isSnow(patch(frame, Vec2(camera.worldToScreenPoint({16, 0, 10})))));
}

}  // namespace
}  // namespace engine::gl::testing
