// Terrain chunks left out of a frame: those hidden behind a nearer ridge are not drawn, and
// leaving them out never changes a pixel — not even where a peak behind the ridge shows only
// its tip over it. The drawn chunks' indices are rebuilt only when the set of chunks changes.
#include "RenderFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/terrain/Terrain.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::gl::testing {
namespace {

class TerrainCullingTest : public RenderFixture {
 protected:
  static constexpr int kCells = 64;
  static constexpr float kSide = 128, kHeight = 40;

  void SetUp() override {
    RenderFixture::SetUp();
    makeScene(kPictureWidth, kPictureHeight, 1);
    renderer->options().reuseTerrainImage = false;  // every frame draws the chunks
  }

  /// Low ground with a flat-topped ridge across it (cells 16 to 32 along x, half the height),
  /// and behind the ridge a peak of `peak` (a share of the full height) at (48, 32).
  void addRidgeTerrain(float peak) {
    auto data = std::make_shared<TerrainData>();
    data->setHeightmapResolution(kCells + 1);
    data->setSize({kSide, kHeight, kSide});
    std::vector<float> heights(std::size_t(kCells + 1) * (kCells + 1), 0.1f);
    for (int ix = 0; ix <= kCells; ++ix)
      for (int iz = 0; iz <= kCells; ++iz) {
        float& h = heights[std::size_t(ix) * (kCells + 1) + iz];
        if (ix >= 16 && ix <= 32) h = 0.5f;
        if (std::abs(ix - 48) <= 1 && std::abs(iz - 32) <= 1) h = peak;
      }
    data->setHeights(0, 0, kCells + 1, kCells + 1, heights);
    engine->createObject("TerrainObj").addComponent<Terrain>(data);
  }

  struct Frame {
    FramePixels pixels;
    std::int64_t triangles = 0;
  };
  Frame draw(bool leaveOutHidden) {
    renderer->options().leaveOutHiddenTerrain = leaveOutHidden;
    Frame frame{stepAndRead(), 0};
    frame.triangles = renderer->stats().terrainTriangles;
    return frame;
  }

  static constexpr int kPictureWidth = 320;
  static constexpr int kPictureHeight = 200;
};

bool samePixels(const FramePixels& a, const FramePixels& b) { return a.rgba == b.rgba; }

TEST_F(TerrainCullingTest, ChunksBehindTheRidgeAreLeftOutAndThePictureStaysTheSame) {
  // Camera in front of the ridge, a little below its top, looking across it: what lies behind
  // the ridge under the camera's line over its near edge (about 0.666 of the full height at
  // the peak) is hidden. The peak rises from well below that line to far above it; just above
  // it only the peak's tip shows, a pixel or two.
  struct Case {
    float peak;
    bool shows;
  };
  const auto frames = [this](float peak) {
    SetUp();
    addRidgeTerrain(peak);
    addCamera({4, 17, 64}, {60, 19, 64});
    std::pair<Frame, Frame> out{draw(false), draw(true)};
    TearDown();
    return out;
  };
  const FramePixels flat = frames(0.1f).first.pixels;
  for (const Case& c : {Case{0.3f, false}, Case{0.6f, false}, Case{0.65f, false}, Case{0.68f, true},
                        Case{0.7f, true}, Case{0.9f, true}}) {
    SCOPED_TRACE("peak " + std::to_string(c.peak));
    const auto [all, culled] = frames(c.peak);
    EXPECT_TRUE(samePixels(all.pixels, culled.pixels));
    EXPECT_LT(culled.triangles, all.triangles * 3 / 4) << "the ground behind the ridge is drawn";
    EXPECT_EQ(!samePixels(all.pixels, flat), c.shows);
    if (HasFailure()) {
      keep(all.pixels);
      keep(culled.pixels);
    }
  }
}

TEST_F(TerrainCullingTest, NothingIsLeftOutWhenTheCameraIsOutsideTheTerrainOrBelowItsGround) {
  addRidgeTerrain(0.3f);
  Camera& camera = addCamera({0, 0, 0}, {1, 0, 0});
  for (const Vec3& position : {Vec3{-20, 17, 64}, Vec3{40, 19.9f, 64}}) {
    SCOPED_TRACE(std::to_string(position.x));
    camera.transform().setPosition(position);
    camera.transform().lookAt(position + Vec3{50, 1, 0});
    const Frame all = draw(false);
    const Frame culled = draw(true);
    EXPECT_EQ(culled.triangles, all.triangles);
    EXPECT_TRUE(samePixels(all.pixels, culled.pixels));
  }
}

TEST_F(TerrainCullingTest, ChunkIndicesAreRebuiltOnlyWhenTheDrawnChunksChange) {
  addRidgeTerrain(0.3f);
  Camera& camera = addCamera({4, 30, 64}, {60, 10, 64});
  stepAndRead();
  const std::uint64_t first = renderer->stats().bufferUploads;
  stepAndRead();
  EXPECT_EQ(renderer->stats().bufferUploads, first) << "a still camera rebuilt the indices";
  // A move too small to bring in or leave out a chunk or change a level.
  camera.transform().setPosition({4.001f, 30, 64});
  stepAndRead();
  EXPECT_EQ(renderer->stats().bufferUploads, first);
  // Turning toward the terrain's corner: other chunks come into view.
  camera.transform().lookAt({60, 10, 120});
  stepAndRead();
  EXPECT_EQ(renderer->stats().bufferUploads, first + 1);
  stepAndRead();
  EXPECT_EQ(renderer->stats().bufferUploads, first + 1);
}

}  // namespace
}  // namespace engine::gl::testing
