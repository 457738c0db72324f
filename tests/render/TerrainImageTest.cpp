// The terrain's picture put back from the copy of the last one drawn: byte for byte the colour
// and depth a fresh draw gives, over still frames on both ways of shading and in the viewer on
// the bundled area; every change of what the terrain is drawn from draws it anew; a frame where
// only a line or a canvas changes keeps the terrain and draws them right over it.
#include "BundledAreaViewer.h"
#include "RenderFixture.h"

#include "apps/skimap/MapViewer.h"
#include "engine/core/SceneObject.h"
#include "engine/lines/Line.h"
#include "engine/resources/Material.h"
#include "engine/resources/Texture.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine::gl::testing {
namespace {

/// A frame's colour and its depth and stencil as the target holds them.
struct Frame {
  FramePixels color;
  std::vector<std::uint32_t> depthStencil;  // 24-bit depth over 8-bit stencil, bottom row first
};

// The depth only of a single-sample target (a multisampled one's depth cannot be read back).
Frame readFrame(OffscreenTarget& target) {
  Frame frame{target.readPixels(), {}};
  if (target.samples() > 1) return frame;
  frame.depthStencil.resize(std::size_t(frame.color.width) * frame.color.height);
  target.bind();
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, frame.color.width, frame.color.height, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
               frame.depthStencil.data());
  return frame;
}

void expectSameFrame(const Frame& a, const Frame& b) {
  ASSERT_EQ(a.color.width, b.color.width);
  ASSERT_EQ(a.color.height, b.color.height);
  EXPECT_TRUE(a.color.rgba == b.color.rgba) << "the colours differ";
  EXPECT_TRUE(a.depthStencil == b.depthStencil) << "the depths differ";
}

/// A texture of stripes whose shade is `shade`.
Texture stripes(const std::string& name, std::uint8_t shade) {
  Texture texture = Texture::blank(name, 32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      std::uint8_t* p = texture.pixel(x, y);
      const auto v = std::uint8_t((x / 4 + y / 8) % 2 ? shade : shade / 2);
      p[0] = v, p[1] = std::uint8_t(255 - v), p[2] = std::uint8_t(v / 3), p[3] = 255;
    }
  return texture;
}

class TerrainImageTest : public RenderFixture {
 protected:
  static constexpr int kCells = 32;
  static constexpr int kSplat = 16;

  void SetUp() override {
    RenderFixture::SetUp();
    target = std::make_unique<OffscreenTarget>(kPictureWidth, kPictureHeight, 1);
    renderer->setTarget(*target);
    camera = &addCamera({-10, 40, 20}, {70, 5, 80});
    data = std::make_shared<TerrainData>();
    data->setHeightmapResolution(kCells + 1);
    data->setSize({100, 25, 100});
    setHills(1.0f);
    data->setSplatLayers({{&layerTextures[0], nullptr, {10, 10}, {0, 0}}, {&layerTextures[1], nullptr, {7, 7}, {1, 2}}});
    data->setAlphamapResolution(kSplat);
    setSplat(0);
    terrain = &engine->createObject("TerrainObj").addComponent<Terrain>(data);
  }

  void setHills(float amplitude) {
    std::vector<float> heights(std::size_t(kCells + 1) * (kCells + 1));
    for (int ix = 0; ix <= kCells; ++ix)
      for (int iz = 0; iz <= kCells; ++iz)
        heights[std::size_t(ix) * (kCells + 1) + iz] =
            0.5f + 0.4f * amplitude * std::sin(float(ix) * 0.4f) * std::cos(float(iz) * 0.3f);
    data->setHeights(0, 0, kCells + 1, kCells + 1, heights);
  }

  /// The second layer in bands, shifted by `shift` cells.
  void setSplat(int shift) {
    std::vector<float> weights(std::size_t(kSplat) * kSplat * 2);
    for (int c = 0; c < kSplat; ++c)
      for (int r = 0; r < kSplat; ++r) {
        const float second = (c + r + shift) % 6 < 3 ? 1.0f : 0.0f;
        weights[(std::size_t(c) * kSplat + r) * 2] = 1 - second;
        weights[(std::size_t(c) * kSplat + r) * 2 + 1] = second;
      }
    data->setAlphamaps(0, 0, kSplat, kSplat, weights);
  }

  /// Steps one frame with the reuse as it is set and reads back the target drawn into.
  Frame step() {
    engine->step(1.0 / 60);
    return readFrame(dynamic_cast<OffscreenTarget&>(renderer->target()));
  }

  /// The frame as drawn with the reuse off.
  Frame freshDraw() {
    renderer->options().reuseTerrainImage = false;
    Frame frame = step();
    renderer->options().reuseTerrainImage = true;
    EXPECT_FALSE(renderer->stats().terrainReused);
    return frame;
  }

  /// Steps still frames until the terrain's picture is put back (at most five).
  Frame stepUntilReused() {
    for (int i = 0; i < 5; ++i) {
      Frame frame = step();
      if (renderer->stats().terrainReused) return frame;
    }
    ADD_FAILURE() << "the terrain's picture was not put back";
    return {};
  }

  static constexpr int kPictureWidth = 240;
  static constexpr int kPictureHeight = 150;
  Texture layerTextures[2] = {stripes("first", 200), stripes("second", 120)};
  Camera* camera = nullptr;
  std::shared_ptr<TerrainData> data;
  Terrain* terrain = nullptr;
};

TEST_F(TerrainImageTest, StillFramesPutBackTheDrawnColourAndDepth) {
  struct Way {
    const char* name;
    int samples;
    bool oncePerPixel;
  };
  OffscreenTarget multisampled(kPictureWidth, kPictureHeight, 4);
  ASSERT_GT(multisampled.samples(), 1);
  std::int64_t reuses = 0;
  for (const Way way : {Way{"shaded once per pixel", 1, true}, Way{"shaded forward", 1, false},
                        Way{"multisampled (shaded forward)", 4, true}}) {
    SCOPED_TRACE(way.name);
    renderer->setTarget(way.samples > 1 ? multisampled : *target);
    renderer->options().shadeTerrainOncePerPixel = way.oncePerPixel;
    const Frame fresh = freshDraw();
    // The first frame of a still view is drawn, the second drawn and kept, the rest put back.
    for (int i = 0; i < 5; ++i) {
      const Frame frame = step();
      EXPECT_EQ(renderer->stats().terrainReused, i >= 2) << "frame " << i;
      if (renderer->stats().terrainReused) {
        EXPECT_EQ(renderer->stats().terrainTriangles, 0);
        ++reuses;
      }
      expectSameFrame(frame, fresh);
    }
  }
  EXPECT_EQ(renderer->stats().terrainReuses, reuses);
  renderer->setTarget(*target);
}

// A target that draws into buffers it does not lend, as a window's back buffer.
class UnlentTarget final : public RenderTarget {
 public:
  explicit UnlentTarget(OffscreenTarget& target) : target_(target) {}
  void bind() override { target_.bind(); }
  int width() const override { return target_.width(); }
  int height() const override { return target_.height(); }
  void present() override { target_.present(); }
  FramePixels readPixels() override { return target_.readPixels(); }

 private:
  OffscreenTarget& target_;
};

TEST_F(TerrainImageTest, TargetsThatCannotLendTheirBuffersDrawEveryFrame) {
  UnlentTarget unlent(*target);
  renderer->setTarget(unlent);
  for (int i = 0; i < 4; ++i) engine->step(1.0 / 60);
  EXPECT_EQ(renderer->stats().terrainReuses, 0);
  EXPECT_GT(renderer->stats().terrainTriangles, 0);
  renderer->setTarget(*target);
}

// Each change of what the terrain is drawn from, one after the other on the same scene: the
// frame after it is drawn anew (the same as with the reuse off, and not the picture before),
// and the frames after that put the new picture back.
TEST_F(TerrainImageTest, EveryChangeOfWhatTheTerrainShowsDrawsItAnew) {
  Material tint;
  SceneObject& farther = engine->createObject("Farther terrain");
  farther.transform().setPosition({100, 0, 100});
  Terrain& second = farther.addComponent<Terrain>(data);
  second.setEnabled(false);
  const std::vector<std::pair<std::string, std::function<void()>>> changes{
      {"camera moved a little", [&] { camera->transform().setPosition(camera->transform().position() + Vec3{0.2f, 0, 0}); }},
      {"camera turned", [&] { camera->transform().lookAt({70, 5, 79}); }},
      {"field of view", [&] { camera->fieldOfView = 57; }},
      {"far plane (the haze)", [&] { camera->farClipPlane = 150; }},
      {"sky colour", [&] { camera->backgroundColor = Color{0.3f, 0.5f, 0.8f, 1}; }},
      {"target resized",
       [&] {
         target = std::make_unique<OffscreenTarget>(kPictureWidth - 20, kPictureHeight, 1);
         renderer->setTarget(*target);
       }},
      {"second terrain shown", [&] { second.setEnabled(true); }},
      {"second terrain hidden", [&] { second.setEnabled(false); }},
      {"terrain hidden", [&] { terrain->setEnabled(false); }},
      {"terrain shown, moved while hidden",
       [&] {
         terrain->transform().setPosition({0.5f, 0, 0});
         terrain->setEnabled(true);
       }},
      {"terrain moved", [&] { terrain->transform().setPosition({0.5f, 0.2f, 0}); }},
      {"heights changed", [&] { setHills(1.5f); }},
      {"splat changed", [&] { setSplat(2); }},
      {"layer texture changed",
       [&] {
         layerTextures[0] = stripes("first", 90);
         layerTextures[0].markChanged();
       }},
      {"layer tiling changed",
       [&] {
         std::vector<SplatLayer> layers = data->splatLayers();
         layers[1].tileSize = {5, 5};
         data->setSplatLayers(layers);
       }},
      {"light changed", [&] { renderer->options().light.sunStrength = 0.4f; }},
      {"tint material", [&] {
         tint.setColor(Material::kColor, Color{1, 0.6f, 0.6f, 1});
         terrain->materialTemplate = &tint;
       }},
      {"tint changed in place", [&] { tint.setColor(Material::kColor, Color{0.6f, 1, 0.6f, 1}); }},
      {"shading way", [&] { renderer->options().shadeTerrainOncePerPixel = false; }},
  };
  Frame before = stepUntilReused();
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    const Frame after = step();
    EXPECT_FALSE(renderer->stats().terrainReused);
    EXPECT_FALSE(after.color.rgba == before.color.rgba) << "the change does not show";
    expectSameFrame(after, freshDraw());
    if (!terrain->isActiveAndEnabled()) {  // nothing to put back
      before = after;
      continue;
    }
    before = stepUntilReused();
    expectSameFrame(before, after);
  }
}

// On a single-sample and a multisampled target: lines depth-test against the terrain put back.
TEST_F(TerrainImageTest, OnlyALineOrACanvasChangingKeepsTheTerrain) {
  const auto onGround = [&](std::vector<Vec3> points) {
    for (Vec3& p : points) p.y = terrain->surfaceY(p) + 0.3f;
    return points;
  };
  Line& line = Line::create(*engine, "over the hills", 3);
  installUi(*engine);
  SceneObject& canvas = engine->createObject("Canvas");
  canvas.addComponent<RectTransform>();
  canvas.addComponent<Canvas>();
  SceneObject& plate = canvas.createChild("Plate");
  plate.addComponent<RectTransform>().setSize({30, 20});
  Image& image = plate.addComponent<Image>();
  const auto startingState = [&] {
    line.setPoints(onGround({{20, 0, 30}, {45, 0, 55}, {70, 0, 60}}));
    line.setWidth(6);
    line.setColor(Color{0.9f, 0.1f, 0.1f, 1});
    line.draw3D();
    plate.transform().setPosition({40, 40, 0});
    image.setColor(Color{0, 0, 1, 1});
  };

  const std::vector<std::pair<std::string, std::function<void()>>> changes{
      {"line moved and recoloured",
       [&] {
         line.setPoints(onGround({{25, 0, 20}, {50, 0, 50}, {60, 0, 75}}));
         line.setColor(Color{0.1f, 0.2f, 0.9f, 1});
         line.draw3D();
       }},
      {"line widened",
       [&] {
         line.setWidth(11);
         line.draw3D();
       }},
      {"canvas image recoloured and moved",
       [&] {
         image.setColor(Color{1, 1, 0, 1});
         plate.transform().setPosition({70, 50, 0});
       }},
  };
  OffscreenTarget multisampled(kPictureWidth, kPictureHeight, 4);
  for (OffscreenTarget* drawn : {target.get(), &multisampled}) {
    SCOPED_TRACE(std::to_string(drawn->samples()) + " sample(s) per pixel");
    renderer->setTarget(*drawn);
    startingState();
    Frame before = stepUntilReused();
    for (const auto& [name, change] : changes) {
      SCOPED_TRACE(name);
      change();
      const Frame after = step();
      EXPECT_TRUE(renderer->stats().terrainReused);
      EXPECT_FALSE(after.color.rgba == before.color.rgba) << "the change does not show";
      expectSameFrame(after, freshDraw());
      before = after;
    }
  }
  renderer->setTarget(*target);
}

// The viewer over the bundled area with its lines, held still: still frames put the terrain
// back, and every one is the frame drawn with the reuse off.
TEST(BundledAreaTerrainImageTest, StillFramesAreTheFramesDrawnAnew) {
  StillBundledArea area;
  ASSERT_TRUE(area.shown);
  skimap::MapViewer& viewer = area.viewer;
  OffscreenTarget& target = area.target;
  RendererOptions& rendering = viewer.renderer().options();
  for (int i = 0; i < 3; ++i) viewer.stepFrame(1.0 / 60);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    rendering.reuseTerrainImage = true;
    viewer.stepFrame(1.0 / 60);
    const Frame reused = readFrame(target);
    EXPECT_TRUE(viewer.renderer().stats().terrainReused);
    rendering.reuseTerrainImage = false;
    viewer.stepFrame(1.0 / 60);
    expectSameFrame(reused, readFrame(target));
  }
}

}  // namespace
}  // namespace engine::gl::testing
