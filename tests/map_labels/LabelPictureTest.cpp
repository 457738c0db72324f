// The label layer in pictures from the headless renderer: a slope plate is drawn where its
// anchor projects, and a plate behind a ridge is gone from the picture once its fade has ended.
#include "LabelFixture.h"

#include "engine/gl/HeadlessContext.h"
#include "engine/gl/OffscreenTarget.h"
#include "engine/gl/Renderer.h"
#include "engine/io/ImageCodec.h"

#include <cstdlib>
#include <memory>

namespace skimap::testing {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class LabelPictureTest : public LabelTest {
 protected:
  static void SetUpTestSuite() { context_ = std::make_unique<engine::gl::HeadlessContext>(); }
  static void TearDownTestSuite() { context_.reset(); }

  LabelPictureTest() : LabelTest(160, kWidth, kHeight) {
    target_ = std::make_unique<engine::gl::OffscreenTarget>(kWidth, kHeight);
    engine_.addSystem<engine::gl::Renderer>(engine_, *target_);
    // No area comes: the loading screen would cover the view.
    engine_.find("LoadingCanvas")->setActive(false);
  }

  engine::gl::FramePixels stepAndRead(const std::string& keepAs) {
    step();
    engine::gl::FramePixels frame = target_->readPixels();
    engine::writePng("labels_" + keepAs + ".png", frame.width, frame.height, frame.rgba, true);
    return frame;
  }

  // Centre and count of the pixels near the plate's red.
  struct Blob {
    engine::Vec2 centre{0};
    int pixels = 0;
  };
  static Blob redBlob(const engine::gl::FramePixels& frame) {
    Blob blob;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const std::uint8_t* p = frame.at(x, y);
        if (p[0] > 200 && p[1] < 110 && p[2] < 110) {
          blob.centre += engine::Vec2(float(x) + 0.5f, float(y) + 0.5f);
          ++blob.pixels;
        }
      }
    if (blob.pixels) blob.centre /= float(blob.pixels);
    return blob;
  }

  static inline std::unique_ptr<engine::gl::HeadlessContext> context_;
  std::unique_ptr<engine::gl::OffscreenTarget> target_;
};

TEST_F(LabelPictureTest, PlateShowsAtItsAnchorAndGoesBehindARidgeOnceItsFadeEnds) {
  lookFrom({0, 40, 0}, {60, 0, 200});
  auto red = slope("R", "5", "Cinquena", {{{20, 0, 180}, {100, 0, 190}}}, 2);
  labels().createPistePlates({red});
  VisibilityChecker& plate = *red->markers[0];
  stepSeconds(0.4);  // placed and checked
  ASSERT_TRUE(plate.isVisible);

  const Blob shown = redBlob(stepAndRead("shown"));
  ASSERT_GT(shown.pixels, 50);
  const engine::Vec3 anchor = screenOf(plate.location());
  EXPECT_NEAR(shown.centre.x, anchor.x, 2.0f);
  EXPECT_NEAR(shown.centre.y, anchor.y, 3.0f);

  // A ridge rises between the camera and the plate: the next test (within 0.4 s) starts a
  // fade of 0.3 s, after which nothing of the plate is drawn over the sky.
  addRidge({30, 15, 100}, {200, 30, 4});
  labels().UpdateAllVisibilityCheckers();
  stepSeconds(0.8);
  EXPECT_FALSE(plate.isVisible);
  const engine::gl::FramePixels hidden = stepAndRead("behind_ridge");
  const std::uint8_t* sky = hidden.at(int(anchor.x), 2);
  int drawn = 0;
  for (int y = int(anchor.y) - 30; y <= int(anchor.y) + 30; ++y)
    for (int x = int(anchor.x) - 30; x <= int(anchor.x) + 30; ++x)
      for (int c = 0; c < 3; ++c) drawn += std::abs(int(hidden.at(x, y)[c]) - int(sky[c])) > 3 ? 1 : 0;
  EXPECT_EQ(drawn, 0) << "pixels of the plate around its anchor";
}

}  // namespace
}  // namespace skimap::testing
