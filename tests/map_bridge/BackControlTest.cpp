// The on-screen back control of the map scene: a tap reports the back key to the host app once
// and does not reach the map's gestures; on an iPhone the control is hidden.
#include "MapFixture.h"

#include "camera/MyCameraController.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace skimap::testing {
namespace {

class BackControlTest : public MapTest {
 protected:
  /// The map on a platform, shown (the loading screen, on top of everything, gone).
  void showMapOn(engine::Platform platform) {
    engine_.system<engine::Device>()->setPlatform(platform);
    loadMap();
    takeOver(areaJson());
    step();
  }
  engine::SceneObject* backButton() const { return object("MapControlsCanvas/BackButton"); }
  /// The centre of the control on screen, pixels.
  engine::Vec2 centre() const {
    const auto corners = engine::RectTransform::of(*backButton())->worldCorners();
    return engine::Vec2(corners[0] + corners[2]) * 0.5f;
  }
};

TEST_F(BackControlTest, ATapReportsTheBackKeyOnceWithoutTouchingTheMap) {
  showMapOn(engine::Platform::Android);
  ASSERT_NE(backButton(), nullptr);
  ASSERT_TRUE(backButton()->activeInHierarchy());
  const engine::Vec2 at = centre();
  // In the upper left corner of the screen (y grows upwards).
  EXPECT_LT(at.x, 0.2f * engine_.screen().width);
  EXPECT_GT(at.y, 0.8f * engine_.screen().height);
  tap(at);
  EXPECT_EQ(host_->reportsOf("BackTouchedOnMap").size(), 1u);
  EXPECT_EQ(MyCameraController::Instance->lastPress, 0);  // the map saw no touch-down
}

TEST_F(BackControlTest, SlidingOffBeforeLiftingReportsNothing) {
  showMapOn(engine::Platform::LinuxEditor);
  engine::Input& input = *engine_.system<engine::Input>();
  input.touchDown(1, centre());
  step();
  input.touchMove(1, centre() + engine::Vec2(200, -200));
  step();
  input.touchUp(1, centre() + engine::Vec2(200, -200));
  step();
  EXPECT_TRUE(host_->reportsOf("BackTouchedOnMap").empty());
}

struct PlatformCase {
  engine::Platform platform;
  bool shown;
};

class BackControlPlatformTest : public BackControlTest, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(BackControlPlatformTest, HiddenOnlyOnAnIPhone) {
  showMapOn(GetParam().platform);
  ASSERT_NE(backButton(), nullptr);
  EXPECT_EQ(backButton()->activeSelf(), GetParam().shown) << engine::platformName(GetParam().platform);
}

INSTANTIATE_TEST_SUITE_P(Platforms, BackControlPlatformTest,
                         ::testing::Values(PlatformCase{engine::Platform::IPhonePlayer, false},
                                           PlatformCase{engine::Platform::Android, true},
                                           PlatformCase{engine::Platform::LinuxEditor, true},
                                           PlatformCase{engine::Platform::OSXEditor, true}));

}  // namespace
}  // namespace skimap::testing
