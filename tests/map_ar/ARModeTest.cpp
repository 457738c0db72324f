// The augmented-reality mode on the test area: when the host's switch is honoured, what
// switching on and off does to the camera, the labels, the people and the controls, the
// compass heading and its text, the sliders' drag rules, the device camera, and bad texts.
#include "ar/AR_Camera3D.h"
#include "ar/AR_CameraImg.h"
#include "ar/AR_MNG.h"
#include "ar/AR_Sliders.h"
#include "ar/AR_button.h"
#include "camera/MyCameraController.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "labels/MarkerManager.h"
#include "content/Label.h"
#include "records/AreaRo.h"
#include "tests/map_people/PeopleFixture.h"

#include <cmath>

namespace skimap::testing {
namespace {

using engine::Vec3;

// Both texts take the host's way in, through deliverMessage. The value has to be a JSON boolean:
// the bad-text test below sends 1 and "yes" in its place and expects neither to be stored.
constexpr const char* kSwitchOn = R"({"isOn":true})";
constexpr const char* kSwitchOff = R"({"isOn":false})";

// Tests start the map first, then place the user, and only then switch the mode, either by host
// message or by calling SetARmode directly. The accessors look their object up on every call and
// dereference it unchecked, so ar(), cam3D() and camera() are for use after startWithCameras.
class ARModeTest : public PeopleTest {
 protected:
  /// The map on a platform, with the device's cameras (a back camera unless told otherwise).
  void startWithCameras(std::vector<engine::DeviceCamera> cameras = {{"Back Camera", false}},
                        engine::Platform platform = engine::Platform::Android, bool gyroscope = true) {
    // The device is described before startMap, so whatever the map reads while it starts already
    // sees these cameras and this gyroscope.
    device().setCameras(std::move(cameras));
    device().setGyroscopeSupported(gyroscope);
    startMap(platform);
  }
  engine::Device& device() const { return *engine_.system<engine::Device>(); }
  AR_MNG& ar() const { return *AR_MNG::Instance; }
  AR_Camera3D& cam3D() const { return *ar().Cam3DScr; }
  engine::Camera& camera() const { return *engine_.mainCamera(); }
  /// The user stands inside the area (or outside).
  void standAt(float lat, float lon) { deliverMessage("MsgFromApp_Own_Location", ownJson(lat, lon)); }
  // The eye-height test works out its expected camera position from the same pair of numbers, so
  // change both together.
  void standInside() { standAt(47.39f, 10.86f); }
  std::string compassText() const { return textOf("ARCanvas/ARtext/CompassText"); }
  bool shown(const char* path) const { return object(path)->activeInHierarchy(); }
};

TEST_F(ARModeTest, HostSwitchOutsideTheAreaIsStoredWhileTheTestButtonStandsOnTheBoundaryCentre) {
  startWithCameras({{"Back Camera", false}}, engine::Platform::LinuxEditor);
  standAt(kTop + 0.01f, 10.86f);  // north of the area
  deliverMessage("MsgFromApp_Augmented_Reality_Mode", kSwitchOn);
  step();
  // Two states are kept apart here: AR_data holds what the host asked for, IsOn() tells whether
  // the mode really runs. Outside the area the first is stored and the second stays false.
  ASSERT_TRUE(ar().AR_data.has_value());
  EXPECT_TRUE(ar().AR_data->isOn);
  EXPECT_FALSE(ar().IsOn()) << "the user is outside the area";

  // The desktop test switch toggles one second after the tap.
  engine::SceneObject* button = object("MapControlsCanvas/AR_button");
  ASSERT_TRUE(button && button->activeInHierarchy());
  button->sendMessage("HitAction");
  // The two waits bracket the delay of one second: at 0.9 s the mode must still be off, at 1.1 s
  // it must be on.
  stepSeconds(0.9);
  EXPECT_FALSE(ar().IsOn());
  stepSeconds(0.2);
  ASSERT_TRUE(ar().IsOn());
  // With the user outside the area there is no standpoint of their own to use, so the test switch
  // puts the camera on the hub's centre point.
  const Vec3 centre = hub().GetMapCenterPoint(1);
  EXPECT_NEAR(glm::distance(camera().transform().position(), centre), 0, 1e-3f);
}

TEST_F(ARModeTest, HostSwitchInsideTheAreaStandsAtEyeHeightAndHandsTheViewToTheMode) {
  startWithCameras();
  standInside();
  // The height argument is in world units, so the eye height of 1.5 m is multiplied by the world
  // height of one metre.
  const Vec3 eye = hub().GetWorldPosFromLatLon(47.39f, 10.86f, 1.5f * hub().GetOneHeightMeter());
  // The plate has to exist before the switch, or its absence in the mode would prove nothing.
  ASSERT_NE(ownPlate(), nullptr);
  ASSERT_TRUE(ar().IsInArea());

  deliverMessage("MsgFromApp_Augmented_Reality_Mode", kSwitchOn);
  step();
  ASSERT_TRUE(ar().IsOn());
  EXPECT_NEAR(glm::distance(camera().transform().position(), eye), 0, 1e-3f);
  EXPECT_EQ(ownPlate(), nullptr) << "no own plate in the mode";
  EXPECT_FALSE(people().topLevelItemCanvas->activeSelf()) << "no friends menu in the mode";
  EXPECT_FALSE(MyCameraController::Instance->GetEnabled());
  // GetEnabled() being false a moment ago only shows that the gestures were turned off. This call
  // shows that a request to turn them on is also refused while the mode runs.
  MyCameraController::Instance->TryToEnable();
  EXPECT_FALSE(MyCameraController::Instance->GetEnabled()) << "a closing popup does not give the gestures back";
  EXPECT_FLOAT_EQ(camera().nearClipPlane, 0.05f);
  EXPECT_EQ(camera().backgroundColor.a, 0) << "the sky is transparent for the camera preview under the map";
  for (const char* slider : {"ARCanvas/BentSlider", "ARCanvas/HeightSlider", "ARCanvas/FovSlider", "ARCanvas/ARtext"})
    EXPECT_TRUE(shown(slider)) << slider;

  deliverMessage("MsgFromApp_Augmented_Reality_Mode", kSwitchOff);
  step();
  EXPECT_FALSE(ar().IsOn());
  EXPECT_NE(ownPlate(), nullptr) << "the own plate is rebuilt";
  EXPECT_TRUE(people().topLevelItemCanvas->activeSelf());
  EXPECT_TRUE(MyCameraController::Instance->GetEnabled());
  EXPECT_EQ(camera().backgroundColor.a, 1);
  EXPECT_GT(hub().markerManager->settleCam, 0) << "the labels settle and sort again for the map's view";
  for (const char* slider : {"ARCanvas/BentSlider", "ARCanvas/HeightSlider", "ARCanvas/FovSlider", "ARCanvas/ARtext"})
    EXPECT_FALSE(shown(slider)) << slider;
}

TEST_F(ARModeTest, TheModeLowersTheLineGroupsAndShowsThePointNames) {
  startWithCameras();
  standInside();
  // The vector below takes a copy of this record, so both labels have to be set before the list is
  // made.
  POIRo hut;
  hut.id = "hut-1";
  hut.name = "Alm";
  hut.type = "hut";
  const Vec3 at = hub().GetWorldPosFromLatLon(47.395f, 10.87f, 1);
  hut.label = Label::make(hut.name, at);
  hut.nameLabel = Label::make(hut.name, at);
  POIRo::all = std::make_shared<std::vector<POIRo>>(std::vector<POIRo>{hut});
  hub().createPOIs(*POIRo::all);
  // Exactly one name label must exist, which also makes the front() call on the next line valid.
  ASSERT_EQ(hub().markerManager->labelsPOInames.size(), 1u);
  engine::SceneObject* name = hub().markerManager->labelsPOInames.front()->gameObject.get();
  ASSERT_NE(name, nullptr);
  engine::SceneObject* group = engine_.find("Slopes");  // the content build's line group
  ASSERT_NE(group, nullptr);
  engine::SceneObject& slopes = *group;
  // On the ordinary map the name is hidden, so finding it active after the switch is the mode's
  // doing.
  EXPECT_FALSE(name->activeSelf());

  ar().SetARmode(true);
  EXPECT_TRUE(name->activeSelf()) << "point names show in the mode";
  // The group is shifted by the difference between the wanted height and the constant. Adding
  // LineToFloor_Slopes back to the shift gives half a metre in world units.
  EXPECT_FLOAT_EQ(slopes.transform().position().y, hub().OneHeightMeter * 0.5f - CreateTerrain::LineToFloor_Slopes)
      << "lines half a metre above the ground";
  ar().SetARmode(false);
  EXPECT_FALSE(name->activeSelf());
  // Exactly 0 is demanded, so even a small rounding remainder of the shift would fail here.
  EXPECT_EQ(slopes.transform().position().y, 0);
}

TEST_F(ARModeTest, SwitchingOnTwiceDoesNothingAndSwitchingOffRestoresTheMapsCamera) {
  startWithCameras();
  standInside();
  // These values are taken before the configuration message and the first switch, so they are the
  // map's own. The configured 48 degrees must show in the mode and be gone after it.
  const float fieldOfView = camera().fieldOfView;
  const float nearClip = camera().nearClipPlane;
  const Vec3 position = camera().transform().position();
  const engine::Quat rotation = camera().transform().rotation();
  deliverMessage("MsgFromApp_Video_Configuration", R"({"fieldOfView":48,"width":1920,"height":1080,"name":""})");

  ar().SetARmode(true);
  step(3);
  EXPECT_FLOAT_EQ(camera().fieldOfView, 48);
  // A second switch would remember the standpoint as the pose to return to.
  ar().SetARmode(true);
  step(3);
  // 100 differs from both the configured 48 and the map's own value, so a change made during the
  // mode would be noticed if it survived the switch-off.
  ar().SetFieldOfView(100);  // as the field-of-view slider does
  ar().SetARmode(false);
  step();
  EXPECT_EQ(camera().transform().position(), position);
  // Rotations are compared by the angle between them, because a quaternion and its negative
  // describe the same rotation and would differ number by number.
  EXPECT_NEAR(engine::angleBetween(camera().transform().rotation(), rotation), 0, 1e-3f);
  EXPECT_FLOAT_EQ(camera().fieldOfView, fieldOfView);
  EXPECT_FLOAT_EQ(camera().nearClipPlane, nearClip);
  EXPECT_FLOAT_EQ(cam3D().cam->fieldOfView, fieldOfView) << "the second camera follows the main camera";
}

TEST_F(ARModeTest, TheViewFollowsTheCompassWithTheTiltAndShowsTheHeadingHalvesToEven) {
  startWithCameras();
  standInside();
  ar().SetARmode(true);
  struct Case {
    float heading;
    const char* text;
  };
  // 0.25 and 0.75 are exact in binary, so they are true ties at one decimal: 0.25 goes down to 0.2
  // and 0.75 up to 0.8, each to the even digit, where rounding half up would give 0.3 for the
  // first. 359.96 rounds to 360.0 and is not wrapped round to 0.0.
  for (const Case& c : {Case{0.25f, "compass: 0.2"}, Case{0.75f, "compass: 0.8"}, Case{90, "compass: 90.0"},
                        Case{359.96f, "compass: 360.0"}}) {
    // Both arguments get the same heading, so the expected text holds whichever of the two the
    // mode reads.
    device().setHeading(c.heading, c.heading);
    step();
    EXPECT_EQ(compassText(), c.text) << c.heading;
  }
  // Heading 90 looks east (world +z), level; the tilt slider's 30 degrees look down.
  device().setHeading(90, 90);
  // Positive values tilt downwards, in degrees. At 30 the forward vector keeps cos 30 = 0.866
  // along z and gets -sin 30 = -0.5 in y, while x stays 0.
  cam3D().bent = 30;
  step();
  const Vec3 forward = camera().transform().forward();
  EXPECT_NEAR(forward.z, std::cos(glm::radians(30.0f)), 1e-4f);
  EXPECT_NEAR(forward.y, -std::sin(glm::radians(30.0f)), 1e-4f);
  EXPECT_NEAR(forward.x, 0, 1e-4f);
  // The height slider at its top raises the standpoint by 200 m.
  const Vec3 standpoint = cam3D().CamStartPos;
  // The value is a fraction of the slider's range and not a height: 1 stands for the full 200 m,
  // which are turned into world units before they are added to the standpoint.
  cam3D().addHeight = 1;
  step();
  EXPECT_NEAR(camera().transform().position().y - standpoint.y, 200 * hub().GetOneHeightMeter(), 1e-3f);
}

TEST_F(ARModeTest, WithoutAGyroscopeTheViewStaysAsItWas) {
  startWithCameras({{"Back Camera", false}}, engine::Platform::Android, false);
  standInside();
  const engine::Quat rotation = camera().transform().rotation();
  ar().SetARmode(true);
  // A heading far from 0 is offered on purpose. The mode is on, yet the rotation has to stay at
  // the one saved before the switch, and the compass must not have been enabled.
  device().setHeading(200, 200);
  step(3);
  EXPECT_TRUE(ar().IsOn());
  EXPECT_NEAR(engine::angleBetween(camera().transform().rotation(), rotation), 0, 1e-3f);
  EXPECT_EQ(device().compass().enabled, false);
}

TEST_F(ARModeTest, TheSlidersFollowTheirDragRules) {
  startWithCameras();
  standInside();
  ar().SetARmode(true);
  step();
  auto& tilt = *object("ARCanvas/BentSlider/BentSliderHandle")->getComponent<AR_SliderHandle>();
  auto& height = *object("ARCanvas/HeightSlider/HeightSliderHandle")->getComponent<AR_HeightSlider>();
  engine::SceneObject& fovHandle = *object("ARCanvas/FovSlider/FovSliderHandle");
  auto& fov = *fovHandle.getComponent<AR_FovSlider>();
  // The drags below go past the ends and to the middle of the tracks, which only makes sense when
  // the ends are in this order.
  ASSERT_LT(tilt.bottomY, tilt.upperY);
  ASSERT_LT(fov.leftX, fov.rightX);
  // Calls the handler directly, without a touch that must first hit the handle. The vertical
  // sliders are given x = 0, since only the height of the pointer matters to them.
  const auto dragTo = [](engine::DragHandler& slider, engine::Vec2 at) {
    engine::PointerEvent event;
    event.position = at;
    slider.onDrag(event);
  };

  // 500 pixels below the track counts as its bottom end. From there the tilt runs evenly from 90
  // at the bottom to -90 at the top.
  dragTo(tilt, {0, tilt.bottomY - 500});
  EXPECT_FLOAT_EQ(cam3D().bent, 90) << "the bottom looks straight down";
  // Half way between the ends gives (90 + -90) / 2 = 0. The comparison allows a little for
  // rounding in the pixel positions.
  dragTo(tilt, {0, (tilt.bottomY + tilt.upperY) / 2});
  EXPECT_NEAR(cam3D().bent, 0, 1e-3f);
  dragTo(tilt, {0, tilt.upperY + 500});
  EXPECT_FLOAT_EQ(cam3D().bent, -90);
  EXPECT_FLOAT_EQ(tilt.transform().position().y, tilt.upperY) << "the handle stays on its track";

  dragTo(height, {0, height.upperY + 10});
  EXPECT_FLOAT_EQ(cam3D().addHeight, 1);

  // The field-of-view slider through the pointer: pressed on its handle and dragged past its ends.
  auto& input = *engine_.system<engine::Input>();
  const engine::Vec3 at = fovHandle.transform().position();
  // The touch has to begin on the handle, since the later moves leave it far behind. Down, moves
  // and up share the id 3 so that they count as one finger, and each is followed by a step that
  // lets the engine process it.
  input.touchDown(3, {at.x, at.y});
  step();
  input.touchMove(3, {fov.leftX - 300, at.y});
  step();
  // The ends of the track stand for 1 and 179 degrees, both values that SetFieldOfView accepts.
  EXPECT_FLOAT_EQ(camera().fieldOfView, 1);
  input.touchMove(3, {fov.rightX + 300, at.y});
  step();
  EXPECT_FLOAT_EQ(camera().fieldOfView, 179);
  EXPECT_FLOAT_EQ(fovHandle.transform().position().x, fov.rightX);
  // The finger is lifted before the mode is switched off, so no drag is still running when the
  // handles are reset.
  input.touchUp(3, {fov.rightX + 300, at.y});
  step();

  // Switching on again resets every handle and value.
  ar().SetARmode(false);
  ar().SetARmode(true);
  // The drags left the tilt at -90, the height at 1 and the field of view at 179. No step runs
  // between the switch and these checks, so the reset has to happen within SetARmode itself.
  EXPECT_EQ(cam3D().bent, 0);
  EXPECT_EQ(cam3D().addHeight, 0);
  EXPECT_EQ(fovHandle.transform().position(), fov.origPos);
  EXPECT_FLOAT_EQ(camera().fieldOfView, fov.origFieldOfView);
}

TEST_F(ARModeTest, WithoutAUsableCameraTheModeNeverSwitchesOn) {
  struct Case {
    std::vector<engine::DeviceCamera> cameras;
    std::string configuredName;
    const char* logLine;
  };
  // In turn: no camera at all, only one that faces the user, and a back camera whose name is not
  // the configured one. The last shows that a configured name which is not found does not fall
  // back to another back camera.
  const Case cases[] = {
      {{}, "", "No camera detected"},
      {{{"Selfie", true}}, "", "Unable to find back camera"},
      {{{"Back Camera", false}}, "Telephoto", "Unable to find back camera"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logLine + (" " + c.configuredName));
    // Recording begins before the map starts, so a search made during the start would be counted
    // as well.
    LogRecorder log;
    startWithCameras(c.cameras);
    standInside();
    if (!c.configuredName.empty())
      deliverMessage("MsgFromApp_Video_Configuration", R"({"fieldOfView":60,"name":")" + c.configuredName + R"("})");
    // The mode is asked for twice, by the host's message and by the button. The log line must
    // still appear only once, so a failed search is remembered and not repeated.
    deliverMessage("MsgFromApp_Augmented_Reality_Mode", kSwitchOn);
    ar().ButtonOnOffPressed();
    step();
    EXPECT_FALSE(ar().IsOn());
    EXPECT_FALSE(ar().camAvailable);
    EXPECT_EQ(ar().backCam, nullptr);
    const std::vector<std::string> lines = log.texts(engine::LogType::Log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.logLine), 1) << "the camera is looked for once";
  }
}

TEST_F(ARModeTest, TheNamedCameraOrTheFirstNotFacingTheUserIsOpenedAtTheScreensSize) {
  // Telephoto stands last on purpose: taking the first camera that does not face the user would
  // give Wide, so only a match by name can pass.
  startWithCameras({{"Selfie", true}, {"Wide", false}, {"Telephoto", false}});
  standInside();
  // The name has to arrive before the first switch-on, because the camera chosen then is kept.
  deliverMessage("MsgFromApp_Video_Configuration", R"({"fieldOfView":60,"name":"Telephoto"})");
  ar().SetARmode(true);
  ASSERT_NE(ar().backCam, nullptr);
  EXPECT_EQ(ar().backCam->camera().name, "Telephoto");
  EXPECT_EQ(ar().backCam->requestedWidth(), 1080);
  EXPECT_EQ(ar().backCam->requestedHeight(), 1920);
  EXPECT_FALSE(ar().backCam->playing()) << "the map only looks for the camera";
  // A later name does not open another camera.
  deliverMessage("MsgFromApp_Video_Configuration", R"({"fieldOfView":60,"name":"Wide"})");
  ar().SetARmode(false);
  ar().SetARmode(true);
  EXPECT_EQ(ar().backCam->camera().name, "Telephoto");
}

TEST_F(ARModeTest, BadTextsAndFieldsOfViewChangeNothing) {
  startWithCameras();
  standInside();
  // Empty text, no JSON, a text cut short, wrong types for isOn and an array in place of the
  // object. Neither a string nor a number is converted to a boolean, and AR_data stays without a
  // value.
  for (const char* text : {"", "not json", "{\"isOn\":", R"({"isOn":"yes"})", R"({"isOn":1})", "[true]"}) {
    deliverMessage("MsgFromApp_Augmented_Reality_Mode", text);
    EXPECT_FALSE(ar().AR_data.has_value()) << text;
    EXPECT_FALSE(ar().IsOn()) << text;
  }
  // A good configuration comes first, so there are known values that the bad ones could overwrite.
  deliverMessage("MsgFromApp_Video_Configuration", R"({"fieldOfView":50,"name":"Back Camera"})");
  // The field of view is a whole number here: 62.5 is refused and not rounded to 62 or 63. A
  // refused text leaves both the field of view and the name as they were.
  for (const char* text : {"", "{", R"({"fieldOfView":"wide"})", R"({"fieldOfView":62.5})", R"({"name":7,"fieldOfView":[]})"}) {
    deliverMessage("MsgFromApp_Video_Configuration", text);
    EXPECT_EQ(ar().webCamFieldOfView, 50) << text;
    EXPECT_EQ(ar().webCamName, "Back Camera") << text;
  }
  ar().SetARmode(true);
  EXPECT_FLOAT_EQ(camera().fieldOfView, 50);
  // Values out of range are ignored, not clamped: 179.5 leaves 50 in place and does not become
  // 179. NaN needs its own case because every ordering comparison with it is false, so a check
  // that only asks whether the value is too small or too large would let it through.
  for (float fov : {0.0f, -20.0f, 179.5f, 360.0f, std::nanf("")}) {
    ar().SetFieldOfView(fov);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 50) << fov;
  }
  // A configuration without a field of view keeps the current one; a new one applies at once.
  deliverMessage("MsgFromApp_Video_Configuration", R"({"name":"Back Camera"})");
  EXPECT_FLOAT_EQ(camera().fieldOfView, 50);
  deliverMessage("MsgFromApp_Video_Configuration", R"({"fieldOfView":70,"name":"Back Camera"})");
  EXPECT_FLOAT_EQ(camera().fieldOfView, 70);
}

TEST_F(ARModeTest, TheTestSwitchExistsOnlyInDesktopRuns) {
  startWithCameras({{"Back Camera", false}}, engine::Platform::Android);
  EXPECT_FALSE(object("MapControlsCanvas/AR_button")->activeSelf());
  // On the desktop a switch named "AR_buttonTR" stays away too.
  engine::SceneObject& second = object("MapControlsCanvas")->createChild("AR_buttonTR");
  // The platform is changed before the component is added, so the new switch meets a desktop. On
  // Android it would be hidden anyway and the name would prove nothing.
  device().setPlatform(engine::Platform::LinuxEditor);
  second.addComponent<AR_button>();
  step();
  EXPECT_FALSE(second.activeSelf());
}

TEST_F(ARModeTest, FocusGainForgetsTheStandpointUntilTheNextPlacement) {
  startWithCameras();
  standInside();
  ASSERT_TRUE(ar().IsInArea());
  // Called directly in place of a real focus change. It drops the known position, so the user
  // counts as outside although nobody has moved.
  ar().ResetLocation();
  EXPECT_FALSE(ar().IsInArea());
  deliverMessage("MsgFromApp_Augmented_Reality_Mode", kSwitchOn);
  EXPECT_FALSE(ar().IsOn()) << "not known to be in the area";
  standAt(47.391f, 10.861f);
  // The switch is sent again after the new position, so the test does not depend on whether the
  // refused one is taken up later.
  deliverMessage("MsgFromApp_Augmented_Reality_Mode", kSwitchOn);
  EXPECT_TRUE(ar().IsOn());
}

// fitPicture is static and works on plain numbers, so this test needs neither the fixture nor a
// running map.
TEST(ARCameraImgTest, ThePictureCoversItsAreaStandingUpright) {
  struct Case {
    int width, height, rotation;
    engine::Vec2 area, size;
    float angle;
  };
  // The scale is the larger of the two ratios, with the picture's sides swapped at 90 and 270
  // degrees. Case one: max(1080/640, 1920/480) = 4 gives 2560 x 1920. Case two: max(1080/480,
  // 1920/640) = 3 gives 1920 x 1440. The size is the one before turning, which is why the width is
  // the long side there. A width of 0 gives an empty size and no division by zero.
  const Case cases[] = {
      {640, 480, 0, {1080, 1920}, {2560, 1920}, 0},     // landscape picture on a portrait screen: the height rules
      {640, 480, 90, {1080, 1920}, {1920, 1440}, -90},  // turned a quarter: its width covers the screen's height
      {640, 480, 270, {1920, 1080}, {2560, 1920}, -270},
      {1920, 1080, 180, {1920, 1080}, {1920, 1080}, -180},
      {0, 480, 0, {1080, 1920}, {0, 0}, 0},  // no picture yet
  };
  for (const Case& c : cases) {
    const AR_CameraImg::Fit fit = AR_CameraImg::fitPicture(c.width, c.height, c.rotation, c.area);
    EXPECT_NEAR(fit.size.x, c.size.x, 0.01f) << c.width << "x" << c.height << " at " << c.rotation;
    EXPECT_NEAR(fit.size.y, c.size.y, 0.01f) << c.width << "x" << c.height << " at " << c.rotation;
    // The angle is the negated rotation with no arithmetic that could round, so it is compared
    // exactly.
    EXPECT_EQ(fit.angle, c.angle);
  }
}

}  // namespace
}  // namespace skimap::testing
