// The terrain shaded once per pixel from the ground buffer looks as it does shaded while its
// triangles are rasterised: on a hilly terrain of four layers painted in bands that blend into
// each other (so that every set of layers occurs, with ridges in front of farther ground), and
// on the bundled area in the viewer. A multisampled target, which cannot take the ground
// buffer's depth, is shaded the forward way and shows the same ground.
#include "BundledAreaViewer.h"
#include "RenderFixture.h"

#include "apps/skimap/MapViewer.h"
#include "camera/LineVisibilityChecker.h"
#include "engine/core/SceneObject.h"
#include "engine/lines/Line.h"
#include "engine/resources/ResourceStore.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Canvas.h"
#include "terrain/CreateTerrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine::gl::testing {
namespace {

namespace names = resource_names;

ResourceStore& store() {
  static ResourceStore resources;
  return resources;
}

/// How far two frames of the same size are apart.
struct Difference {
  double share = 0;  ///< share of pixels with a channel more than 8 apart
  int largest = 0;   ///< largest difference of a channel
  double mean = 0;   ///< mean difference per channel
};

Difference compare(const FramePixels& a, const FramePixels& b) {
  Difference out;
  int differing = 0;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const int d = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
      worst = std::max(worst, d);
      sum += d;
    }
    differing += worst > 8 ? 1 : 0;
    out.largest = std::max(out.largest, worst);
  }
  const double pixels = double(a.rgba.size() / 4);
  out.share = differing / pixels;
  out.mean = sum / (pixels * 3);
  return out;
}

/// The same picture within the rounding of the two ways of shading.
void expectSamePicture(const FramePixels& forward, const FramePixels& oncePerPixel) {
  ASSERT_EQ(forward.rgba.size(), oncePerPixel.rgba.size());
  const Difference d = compare(forward, oncePerPixel);
  EXPECT_LE(d.share, 0.002) << "largest " << d.largest << ", mean " << d.mean;
  EXPECT_LE(d.largest, 32);
  EXPECT_LE(d.mean, 0.1);
}

class TerrainShadingTest : public RenderFixture {
 protected:
  static constexpr int kCells = 64;
  static constexpr float kSide = 128;

  void SetUp() override {
    RenderFixture::SetUp();
    makeHillyScene();
  }

  /// A target of one sample per pixel, the hilly terrain and the camera.
  Terrain& makeHillyScene() {
    makeScene(kPictureWidth, kPictureHeight, 1);
    Terrain& terrain = addHillyTerrain();
    // Low over the terrain, looking across the ridges toward the far side.
    addCamera({-10, 45, 20}, {80, 5, 90});
    return terrain;
  }

  /// Rolling ridges; four layers in diagonal bands (see paint).
  Terrain& addHillyTerrain() {
    auto data = std::make_shared<TerrainData>();
    data->setHeightmapResolution(kCells + 1);
    data->setSize({kSide, 30, kSide});
    std::vector<float> heights(std::size_t(kCells + 1) * (kCells + 1));
    for (int ix = 0; ix <= kCells; ++ix)
      for (int iz = 0; iz <= kCells; ++iz)
        heights[std::size_t(ix) * (kCells + 1) + iz] =
            0.5f + 0.5f * std::sin(float(ix) * 0.35f) * std::cos(float(iz) * 0.21f);
    data->setHeights(0, 0, kCells + 1, kCells + 1, heights);
    data->setSplatLayers({
        {&store().texture(names::kForest), &store().texture(names::kForestNormal), {12, 12}, {0, 0}},
        {&store().texture(names::kSnow), &store().texture(names::kSnowNormal), {15, 15}, {2, 3}},
        {&store().texture(names::kWater), &store().texture(names::kWaterNormal), {9, 9}, {0, 0}},
        {&store().texture(names::kCity), &store().texture(names::kCityNormal), {20, 20}, {0, 0}},
    });
    data->setAlphamapResolution(kWeightCells);
    paint(*data, 0);
    return engine->createObject("TerrainObj").addComponent<Terrain>(data);
  }

  /// Four layers in diagonal bands, each blending over three weight cells into the next, with
  /// the fourth layer only in a few patches; `shift` moves the bands by as many cells.
  static void paint(TerrainData& data, int shift) {
    constexpr int n = kWeightCells;
    std::vector<float> weights(std::size_t(n) * n * 4, 0.0f);
    for (int c = 0; c < n; ++c)
      for (int r = 0; r < n; ++r) {
        float* w = &weights[(std::size_t(c) * n + r) * 4];
        const float band = float((c + r + shift) % 24) / 8.0f;  // 0..3: forest, snow, water
        const int low = int(band);
        const float blend = std::clamp((band - float(low)) * 3.0f - 2.0f, 0.0f, 1.0f);
        w[low % 3] = 1.0f - blend;
        w[(low + 1) % 3] += blend;
        if ((c / 6 + r / 6) % 5 == 0) {  // patches of the fourth layer
          for (int k = 0; k < 3; ++k) w[k] *= 0.5f;
          w[3] = 0.5f;
        }
      }
    data.setAlphamaps(0, 0, n, n, weights);
  }

  FramePixels drawShaded(bool oncePerPixel) {
    renderer->options().shadeTerrainOncePerPixel = oncePerPixel;
    return stepAndRead();
  }

  static constexpr int kWeightCells = 48;
  static constexpr int kPictureWidth = 320;
  static constexpr int kPictureHeight = 200;
};

TEST_F(TerrainShadingTest, OncePerPixelLooksAsTheForwardShading) {
  const FramePixels forward = drawShaded(false);
  const FramePixels oncePerPixel = drawShaded(true);
  expectSamePicture(forward, oncePerPixel);
  // The view shows ground and sky both.
  const Rgb sky = rgb(forward, kPictureWidth / 2, kPictureHeight - 2);
  const Rgb ground = rgb(forward, kPictureWidth / 2, 2);
  EXPECT_FALSE(near(sky, ground, 8));
  if (HasFailure()) {
    keep(forward);
    keep(oncePerPixel);
  }
}

TEST_F(TerrainShadingTest, MultisampledTargetIsShadedForwardWithTheSameGround) {
  const FramePixels oncePerPixel = drawShaded(true);
  OffscreenTarget multisampled(kPictureWidth, kPictureHeight, 4);
  renderer->setTarget(multisampled);
  const FramePixels forward = stepAndRead();
  renderer->setTarget(*target);
  ASSERT_EQ(forward.rgba.size(), oncePerPixel.rgba.size());
  // Edges are smoothed by the samples; the ground in between is the same.
  const Difference d = compare(forward, oncePerPixel);
  EXPECT_LE(d.mean, 1.5) << "largest " << d.largest << ", share " << d.share;
}

// A terrain hidden while its area loads has its weights packed on a worker thread meanwhile;
// shown, it draws the picture of a terrain shown at once with the same weights, also when they
// were painted anew while it was hidden or just before it showed.
TEST_F(TerrainShadingTest, ATerrainShownAfterLoadingDrawsAsOneShownAtOnce) {
  struct Case {
    const char* name;
    void (*whileHidden)(TerrainData& data);  // between two hidden frames
    void (*asShown)(TerrainData& data);      // just before the first draw
  };
  const auto nothing = [](TerrainData&) {};
  const Case cases[] = {
      {"unchanged", nothing, nothing},
      {"repainted while hidden", [](TerrainData& data) { paint(data, 5); }, nothing},
      {"repainted as it is shown", nothing, [](TerrainData& data) { paint(data, 5); }},
  };
  for (const bool oncePerPixel : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (oncePerPixel ? ", once per pixel" : ", forward"));
      // The final state, shown at once.
      Terrain& shown = makeHillyScene();
      renderer->options().shadeTerrainOncePerPixel = oncePerPixel;
      c.whileHidden(*shown.terrainData());
      c.asShown(*shown.terrainData());
      const FramePixels expected = stepAndRead();

      Terrain& loading = makeHillyScene();
      renderer->options().shadeTerrainOncePerPixel = oncePerPixel;
      loading.setEnabled(false);
      stepAndRead();
      c.whileHidden(*loading.terrainData());
      stepAndRead();
      c.asShown(*loading.terrainData());
      loading.setEnabled(true);
      const FramePixels frame = stepAndRead();
      ASSERT_EQ(frame.rgba.size(), expected.rgba.size());
      EXPECT_TRUE(frame.rgba == expected.rgba);
      if (HasFailure()) {
        keep(expected);
        keep(frame);
      }
    }
  }
}

// The bundled area in the viewer, its terrain alone (lines and canvases hidden).
TEST(BundledAreaTerrainShadingTest, OncePerPixelLooksAsTheForwardShading) {
  StillBundledArea area;
  ASSERT_TRUE(area.shown);
  skimap::MapViewer& viewer = area.viewer;
  OffscreenTarget& target = area.target;
  skimap::CreateTerrain& hub = *skimap::CreateTerrain::Instance;
  for (auto* list : {&hub.allLines, &hub.allBlobs})
    for (const auto& line : *list)
      if (line) line->setActive(false);

  viewer.renderer().options().shadeTerrainOncePerPixel = false;
  viewer.stepFrame(1.0 / 60);
  const FramePixels forward = target.readPixels();
  viewer.renderer().options().shadeTerrainOncePerPixel = true;
  viewer.stepFrame(1.0 / 60);
  const FramePixels oncePerPixel = target.readPixels();
  expectSamePicture(forward, oncePerPixel);
}

}  // namespace
}  // namespace engine::gl::testing
