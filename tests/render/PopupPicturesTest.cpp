// The lift and cluster popups as drawn over the bundled area in the viewer (480 x 300 at
// 160 dpi, one canvas unit a pixel): the card's white, the lift badge's blue with its state
// dot, the lift's highlighted line, the pale icon discs and the dots beside a group, and the
// map again once the popup closes.
#include "RenderFixture.h"
#include "apps/skimap/MapViewer.h"
#include "camera/MyCameraController.h"
#include "camera/SlopeAndLiftManager.h"
#include "content/Lift.h"
#include "engine/core/Camera.h"
#include "engine/lines/Line.h"
#include "labels/MarkerManager.h"
#include "labels/VisibilityChecker.h"
#include "records/AreaRo.h"
#include "terrain/CreateTerrain.h"
#include "ui/Cluster_Popup.h"
#include "ui/Lift_Popup.h"
#include "ui/WindowMNG.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace engine::gl::testing {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 300;
// The card's top edge and horizontal centre, pixels from the lower left.
constexpr int kCardTop = kHeight - 12;
constexpr int kCentre = kWidth / 2;
const Rgb kCardWhite{255, 255, 255};

class PopupPicturesTest : public ::testing::Test {
 protected:
  PopupPicturesTest() {
    Log::setEchoToStderr(false);
    sharedContext();
    target_ = std::make_unique<OffscreenTarget>(kWidth, kHeight, 1);
    options_.dataPath = std::string(SKIMAP_SOURCE_DIR) + "/data";
    options_.width = kWidth;
    options_.height = kHeight;
    options_.headless = true;
    viewer_ = std::make_unique<skimap::MapViewer>(options_, *target_, std::make_shared<ManualClock>());
    const auto shown = [] {
      const skimap::CreateTerrain* hub = skimap::CreateTerrain::Instance;
      return hub && hub->firstInitDone && !hub->IsLoadingInProgress();
    };
    for (int i = 0; i < 120 && !shown(); ++i) viewer_->stepFrame(1.0 / 60);
    // The camera turns towards the start lift after the build; the labels settle when it stops
    // (which also closes popups, as a touch on the map does).
    const auto settled = [] {
      const skimap::MarkerManager* labels = skimap::CreateTerrain::Instance->markerManager.get();
      return !skimap::MyCameraController::zoomCoroutine.running() && labels && labels->settleCam == 0;
    };
    for (int i = 0; i < 240 && shown() && !settled(); ++i) viewer_->stepFrame(1.0 / 60);
  }
  ~PopupPicturesTest() override { Log::setEchoToStderr(true); }

  FramePixels frame() {
    viewer_->stepFrame(1.0 / 60);
    return target_->readPixels();
  }
  std::shared_ptr<skimap::Lift> lift(const std::string& id) const {
    for (const auto& l : skimap::CreateTerrain::Instance->slopeAndLiftManager->lifts)
      if (l->id == id) return l;
    return nullptr;
  }
  /// The darkest grey level in a box of pixels.
  static int darkest(const FramePixels& picture, int x0, int y0, int x1, int y1) {
    int level = 255;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const Rgb c = rgb(picture, x, y);
        level = std::min(level, (c[0] + c[1] + c[2]) / 3);
      }
    return level;
  }

  skimap::ViewerOptions options_;  // the viewer keeps a reference to them
  std::unique_ptr<OffscreenTarget> target_;
  std::unique_ptr<skimap::MapViewer> viewer_;  // after the target: destroyed before it
};

TEST_F(PopupPicturesTest, LiftPopupShowsItsCardBadgeAndStateDotOverTheHighlightedLift) {
  ASSERT_NE(skimap::CreateTerrain::Instance, nullptr);
  const std::shared_ptr<skimap::Lift> portella = lift("lift-w52163704");
  ASSERT_NE(portella, nullptr);
  const FramePixels before = frame();
  const Color open{0, 0.5f, 0, 1};
  skimap::WindowMNG::Instance->OpenLiftPopup(portella->marker->sceneObject(), portella, nullptr, open);
  skimap::Lift_Popup::Instance->FinishAnimation();
  const FramePixels picture = frame();

  // The card below the type line, the badge left of its icon, the state dot at its upper right.
  EXPECT_TRUE(near(rgb(picture, kCentre + 60, kCardTop - 70), kCardWhite, 4));
  EXPECT_TRUE(near(rgb(picture, kCentre - 116 - 17, kCardTop - 38), Rgb{24, 52, 92}, 12));
  EXPECT_TRUE(near(rgb(picture, kCentre - 116 + 16, kCardTop - 38 + 16), Rgb{0, 128, 0}, 12));
  EXPECT_LT(darkest(picture, kCentre - 90, kCardTop - 34, kCentre + 60, kCardTop - 18), 80) << "the bold name";

  // The lift's line is drawn in the highlight colour somewhere on screen.
  const Color highlight = skimap::CreateTerrain::Instance->slopeAndLiftManager->highlightColor;
  EXPECT_EQ(portella->line->color(0), highlight);

  skimap::Lift_Popup::Instance->CloseWindow();
  // The sky under the card's upper right shows again as before.
  const FramePixels after = frame();
  EXPECT_TRUE(near(rgb(picture, kCentre + 60, kCardTop - 6), kCardWhite, 4));
  EXPECT_FALSE(near(rgb(after, kCentre + 60, kCardTop - 6), kCardWhite, 4));
  EXPECT_TRUE(near(rgb(after, kCentre + 60, kCardTop - 6), rgb(before, kCentre + 60, kCardTop - 6), 8));
}

TEST_F(PopupPicturesTest, ClusterListShowsIconDiscsAndTheDotsBesideAGroup) {
  ASSERT_NE(skimap::CreateTerrain::Instance, nullptr);
  skimap::POIRo named, nameless, toilet;
  named.id = "a";
  named.name = "Roc de les Bruixes";
  named.type = "hut";
  nameless.id = "b";
  nameless.type = "hut";
  toilet.id = "c";
  toilet.type = "toilet";
  SceneObject& icon = viewer_->engine().createObject("ClusterIcon");
  skimap::WindowMNG::Instance->OpenClusterPopup(icon, {named, nameless, toilet});
  ASSERT_TRUE(skimap::Cluster_Popup::Instance->IsWindowOpen());
  skimap::Cluster_Popup::Instance->FinishAnimation();
  const FramePixels picture = frame();
  ASSERT_TRUE(skimap::Cluster_Popup::Instance->IsWindowOpen());

  // The head's pale disc (left of its icon) on the white card, below the list's top margin.
  const int headDisc = kCardTop - 10 - 15;
  EXPECT_TRUE(near(rgb(picture, kCentre - 120 - 12, headDisc), Rgb{236, 240, 245}, 4));
  EXPECT_TRUE(near(rgb(picture, kCentre + 60, headDisc), kCardWhite, 4));
  // Grey dots run down from the hut's disc beside the nameless hut.
  EXPECT_LT(darkest(picture, kCentre - 122, kCardTop - 10 - 44, kCentre - 118, kCardTop - 10 - 32), 200);
  // The toilet heads its own group with a disc one group distance lower.
  const int toiletDisc = headDisc - 34 - 26;
  EXPECT_TRUE(near(rgb(picture, kCentre - 120 - 12, toiletDisc), Rgb{236, 240, 245}, 4));
  // The card ends a margin below the last entry.
  EXPECT_FALSE(near(rgb(picture, kCentre + 60, toiletDisc - 15 - 12 - 6), kCardWhite, 4));

  // Closed, the sky under the card's upper right shows again.
  EXPECT_TRUE(near(rgb(picture, kCentre + 60, kCardTop - 6), kCardWhite, 4));
  skimap::Cluster_Popup::Instance->CloseWindow();
  EXPECT_FALSE(near(rgb(frame(), kCentre + 60, kCardTop - 6), kCardWhite, 4));
}

}  // namespace
}  // namespace engine::gl::testing
