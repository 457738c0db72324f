// The bundled area's labels and points of interest in the headless viewer: the start view and
// a close-up after a wheel zoom, at 160 dpi (and by hand at 460 dpi). Slope plates, lift markers and name labels are on screen
// where their anchors project and inside the picture; the frames are kept as
// labels_bundled_*.png in the working directory for a look.
#include "apps/skimap/MapViewer.h"
#include "camera/MyCameraController.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/OffscreenTarget.h"
#include "engine/io/ImageCodec.h"
#include "labels/CityLabel.h"
#include "labels/MarkerManager.h"
#include "labels/MountainLabel.h"
#include "labels/POICluster.h"
#include "labels/POILabel.h"
#include "labels/VisibilityChecker.h"
#include "terrain/CreateTerrain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace skimap::testing {
namespace {

// A quarter of the 1280 x 800 screen keeps the software renderer quick; the labels keep their
// sizes in canvas units, so the picture shows them as a phone of this density would.
constexpr int kWidth = 640;
constexpr int kHeight = 400;

struct Shown {
  int plates = 0, lifts = 0, names = 0, pois = 0, clusters = 0;
};

class BundledAreaLabelsTest : public ::testing::TestWithParam<float> {
 protected:
  static void SetUpTestSuite() { context_ = std::make_unique<engine::gl::HeadlessContext>(); }
  static void TearDownTestSuite() { context_.reset(); }

  BundledAreaLabelsTest() {
    engine::Log::setEchoToStderr(false);
    // The viewer keeps a reference to its options.
    ViewerOptions& options = options_;
    options.dataPath = std::string(SKIMAP_SOURCE_DIR) + "/data";
    options.width = kWidth;
    options.height = kHeight;
    options.dpi = GetParam();
    options.headless = true;
    // One sample per pixel: multisampling every frame would make the run several times slower.
    target_ = std::make_unique<engine::gl::OffscreenTarget>(kWidth, kHeight, 1);
    viewer_ = std::make_unique<MapViewer>(options, *target_, std::make_shared<engine::ManualClock>());
  }
  ~BundledAreaLabelsTest() override {
    viewer_.reset();
    engine::Log::setEchoToStderr(true);
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) viewer_->stepFrame(1.0 / 60);
  }
  void keep(const std::string& name) {
    const engine::gl::FramePixels frame = target_->readPixels();
    engine::writePng("labels_bundled_" + name + "_" + std::to_string(int(GetParam())) + "dpi.png", frame.width,
                     frame.height, frame.rgba, true);
  }
  // Counts the visible plates, lift markers and name labels, and checks that each shown one
  // sits at its anchor's projection, and with insideOnly on the screen. (A wheel zoom is no
  // touch: name labels are tested again only at the next touch-up.)
  Shown shownLabels(bool insideOnly) const {
    Shown shown;
    const MarkerManager& labels = *CreateTerrain::Instance->markerManager;
    const engine::Camera& camera = *viewer_->engine().mainCamera();
    for (const auto& ref : labels.visibilityCheckers) {
      const VisibilityChecker* checker = ref.get();
      if (!checker || !checker->isVisible || !checker->sceneObject().activeInHierarchy()) continue;
      const engine::Vec3 anchor = camera.worldToScreenPoint(checker->location() - engine::Vec3(0, 0.1f, 0));
      const engine::Vec3 at = checker->sceneObject().transform().position();
      EXPECT_NEAR(at.x, anchor.x, 0.5f) << checker->sceneObject().name();
      EXPECT_NEAR(at.y, anchor.y, 0.5f) << checker->sceneObject().name();
      EXPECT_TRUE(!insideOnly || (at.x >= 0 && at.x <= kWidth && at.y >= 0 && at.y <= kHeight))
          << checker->sceneObject().name() << " " << checker->name << " at " << at.x << ", " << at.y;
      if (dynamic_cast<const CityLabel*>(checker) || dynamic_cast<const MountainLabel*>(checker)) {
        ++shown.names;
      } else if (dynamic_cast<const POILabel*>(checker)) {
        ++shown.pois;
      } else if (checker->sceneObject().name().rfind("Lift", 0) == 0) {
        ++shown.lifts;
      } else {
        ++shown.plates;
      }
    }
    for (const auto& cluster : labels.poiClusters)
      if (cluster && cluster->sceneObject().activeInHierarchy()) ++shown.clusters;
    return shown;
  }

  static inline std::unique_ptr<engine::gl::HeadlessContext> context_;
  ViewerOptions options_;
  std::unique_ptr<engine::gl::OffscreenTarget> target_;
  std::unique_ptr<MapViewer> viewer_;
};

TEST_P(BundledAreaLabelsTest, StartViewAndWheelCloseUpShowPlatesMarkersNamesAndPoints) {
  for (int frame = 0; frame < 120 && !(CreateTerrain::Instance && CreateTerrain::Instance->firstInitDone &&
                                       !CreateTerrain::Instance->IsLoadingInProgress());
       ++frame)
    step();
  step(45);  // every checker has had its first test and its fade
  keep("start");
  const Shown start = shownLabels(true);
  EXPECT_GE(start.plates + start.lifts, 2);
  EXPECT_GE(start.names, 3);
  EXPECT_GE(start.pois + start.clusters, 2) << "points of interest, alone or in clusters";

  // Wheel zoom towards the slopes below the centre, then let the labels settle.
  engine::Input& input = viewer_->input();
  input.mouseMove({kWidth * 0.45f, kHeight * 0.55f});
  for (int k = 0; k < 12; ++k) {
    input.mouseWheel(1);
    step();
  }
  step(45);
  keep("closeup");
  const Shown closeUp = shownLabels(false);
  EXPECT_GE(closeUp.plates + closeUp.lifts, 2);
}

std::string densityName(const ::testing::TestParamInfo<float>& info) { return std::to_string(int(info.param)) + "dpi"; }

INSTANTIATE_TEST_SUITE_P(Density, BundledAreaLabelsTest, ::testing::Values(160.0f), densityName);
// The same at 460 dpi, by hand (--gtest_also_run_disabled_tests): the software renderer makes
// each of these runs take seconds.
INSTANTIATE_TEST_SUITE_P(DISABLED_DenseScreen, BundledAreaLabelsTest, ::testing::Values(460.0f), densityName);

}  // namespace
}  // namespace skimap::testing
