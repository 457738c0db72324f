// Device services as the host and tests set them.
#include "UiTestSupport.h"

namespace engine::test {
namespace {

using DeviceTest = UiTest;

TEST_F(DeviceTest, PlatformAndScreen) {
  Device& device = services_.device;
  // Until a platform is set, the device reports the one the tests were built for, and counts as
  // the editor.
  EXPECT_EQ(device.platform(), buildPlatform());
  EXPECT_TRUE(device.isEditor());
  device.setPlatform(Platform::Android);
  EXPECT_TRUE(device.isMobile());
  EXPECT_FALSE(device.isEditor());
  EXPECT_STREQ(platformName(device.platform()), "Android");
  // The last argument is the dpi; 0 is kept as given, not replaced by a default.
  device.setScreen(720, 1280, 0);
  EXPECT_EQ(engine_.screen().width, 720);
  EXPECT_FLOAT_EQ(device.dpi(), 0);
  EXPECT_FALSE(device.fullScreen());
  device.setFullScreen(true);
  EXPECT_TRUE(device.fullScreen());
}

TEST_F(DeviceTest, CompassAndGyroscope) {
  Device& device = services_.device;
  EXPECT_FALSE(device.compass().enabled);
  device.setCompassEnabled(true);
  // Headings wrap into one turn: -90 + 360 = 270 for the true heading, 370 - 360 = 10 for the
  // magnetic one.
  device.setHeading(-90, 370);
  EXPECT_FLOAT_EQ(device.compass().trueHeading, 270);
  EXPECT_FLOAT_EQ(device.compass().magneticHeading, 10);
  device.setGyroscopeEnabled(true);
  EXPECT_FALSE(device.gyroscope().enabled);  // no gyroscope reported
  device.setGyroscopeSupported(true);
  // Enabling must be asked for after support is reported, since the request before it left the
  // gyroscope off.
  device.setGyroscopeEnabled(true);
  EXPECT_TRUE(device.gyroscope().enabled);
}

TEST_F(DeviceTest, CamerasOpenByName) {
  Device& device = services_.device;
  device.setCameras({{"front", true}, {"back", false}});
  // An unknown name gives null, not some other camera, so callers must check the result before
  // using it.
  EXPECT_EQ(device.openCamera("side", 1080, 1920), nullptr);
  auto source = device.openCamera("back", 1080, 1920);
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->camera().frontFacing);
  EXPECT_EQ(source->requestedWidth(), 1080);
  EXPECT_FALSE(source->playing());
  auto picture = std::make_shared<Texture>(Texture::blank("frame", 4, 4));
  source->deliverFrame(picture);
  EXPECT_EQ(source->frame(), nullptr);  // nothing arrives before it plays
  source->play();
  // Same picture as before; only play() in between makes it count. Rotation and mirroring are
  // stored along with the frame.
  source->deliverFrame(picture, 90, true);
  EXPECT_EQ(source->frame(), picture);
  EXPECT_EQ(source->rotationAngle(), 90);
  EXPECT_TRUE(source->verticallyMirrored());
}

TEST_F(DeviceTest, LocationServiceStatus) {
  Device& device = services_.device;
  EXPECT_EQ(device.locationStatus(), LocationStatus::Stopped);
  device.startLocation();
  EXPECT_EQ(device.locationStatus(), LocationStatus::Initializing);
  // Starting alone only reaches Initializing; the first fix moves the service to Running.
  device.setLocationFix({47.1, 10.2, 1800, 5, 0});
  EXPECT_EQ(device.locationStatus(), LocationStatus::Running);
  EXPECT_DOUBLE_EQ(device.lastLocation()->latitude, 47.1);
  device.stopLocation();
  // The user's permission is checked on start, so the service is stopped first and started again
  // to reach Failed.
  device.setLocationEnabledByUser(false);
  device.startLocation();
  EXPECT_EQ(device.locationStatus(), LocationStatus::Failed);
}

}  // namespace
}  // namespace engine::test
