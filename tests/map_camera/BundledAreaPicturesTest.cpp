// Pictures of the bundled area in the headless viewer before and after a pan, a rotation and a
// pinch played with the desktop mouse. Each gesture keeps one ground point at a known place on
// the screen (the grabbed point under the pointer, the pivot, the zoom centre); the test finds
// that point's patch of the picture again in the next frame, so that the camera, the rays and
// the drawn terrain are checked to agree. The frames are kept as camera_*.png in the working
// directory for a look.
#include "apps/skimap/MapViewer.h"
#include "camera/LineVisibilityChecker.h"
#include "camera/Menu.h"
#include "camera/MenuButton.h"
#include "content/Slope.h"
#include "engine/ui/RectTransform.h"
#include "camera/MyCameraController.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/OffscreenTarget.h"
#include "engine/io/ImageCodec.h"
#include "engine/lines/Line.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "terrain/CreateTerrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace skimap::testing {
namespace {

using engine::MouseButton;
using engine::Vec2;
using engine::Vec3;
using engine::gl::FramePixels;

constexpr int kWidth = 640;
constexpr int kHeight = 400;

// Mean absolute difference of the grey values of two square patches of side 2r + 1.
double patchDifference(const FramePixels& a, Vec2 pa, const FramePixels& b, Vec2 pb, int r) {
  const auto grey = [](const FramePixels& f, int x, int y) {
    const std::uint8_t* p = f.at(x, y);
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  };
  double sum = 0;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      sum += std::abs(grey(a, int(pa.x) + dx, int(pa.y) + dy) - grey(b, int(pb.x) + dx, int(pb.y) + dy));
  return sum / ((2 * r + 1) * (2 * r + 1));
}

// Where the patch around `from` in frame `a` best matches frame `b`, searched within `radius`
// pixels of `expected`.
Vec2 findPatch(const FramePixels& a, Vec2 from, const FramePixels& b, Vec2 expected, int radius, int r = 12) {
  double best = std::numeric_limits<double>::max();
  Vec2 where = expected;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const Vec2 at = expected + Vec2(dx, dy);
      if (at.x - r < 0 || at.y - r < 0 || at.x + r >= b.width || at.y + r >= b.height) continue;
      const double d = patchDifference(a, from, b, at, r);
      if (d < best) best = d, where = at;
    }
  return where;
}

class BundledAreaPicturesTest : public ::testing::Test {
 public:
  BundledAreaPicturesTest() {
    engine::Log::setEchoToStderr(false);
    options.dataPath = std::string(SKIMAP_SOURCE_DIR) + "/data";
    options.width = kWidth;
    options.height = kHeight;
    options.headless = true;
    target = std::make_unique<engine::gl::OffscreenTarget>(kWidth, kHeight);
    viewer = std::make_unique<MapViewer>(options, *target, std::make_shared<engine::ManualClock>());
  }
  ~BundledAreaPicturesTest() override {
    viewer.reset();
    engine::Log::setEchoToStderr(true);
  }

  FramePixels stepAndKeep(const std::string& name) {
    viewer->stepFrame(1.0 / 60);
    FramePixels frame = target->readPixels();
    engine::writePng("camera_" + name + ".png", frame.width, frame.height, frame.rgba, true);
    return frame;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) viewer->stepFrame(1.0 / 60);
  }
  void dragMouse(MouseButton button, Vec2 from, Vec2 to, int frames = 6) {
    engine::Input& in = viewer->input();
    in.mouseMove(from);
    in.mouseButton(button, true);
    step();
    for (int k = 1; k <= frames; ++k) {
      in.mouseMove(from + (to - from) * (float(k) / frames));
      step();
    }
    in.mouseButton(button, false);
  }
  engine::Camera& camera() { return *viewer->engine().mainCamera(); }

  engine::gl::HeadlessContext context;
  ViewerOptions options;
  std::unique_ptr<engine::gl::OffscreenTarget> target;
  std::unique_ptr<MapViewer> viewer;
};

TEST_F(BundledAreaPicturesTest, PanRotationAndPinchMoveThePictureWithThePointer) {
  // The area is taken over within the first frames; then the map shows.
  for (int frame = 0; frame < 120 && !(CreateTerrain::Instance && CreateTerrain::Instance->firstInitDone &&
                                       !CreateTerrain::Instance->IsLoadingInProgress());
       ++frame)
    step();
  ASSERT_NE(MyCameraController::Instance, nullptr);
  ASSERT_TRUE(MyCameraController::Instance->terrainData);
  // The test follows the ground; plates and labels that move with the view would only blur it.
  if (engine::SceneObject* labels = viewer->engine().find("LabelCanvas")) labels->setActive(false);
  // So would lines: they keep their pixel width while the ground grows under a pinch, and a
  // patch with a road in it would not be found again by its pixels. The line visibility check
  // would show them again once the camera rests.
  CreateTerrain::Instance->lineVisibilityChecker->StopChecking();
  for (const auto& line : CreateTerrain::Instance->allLines)
    if (line) line->setActive(false);
  step(5);
  FramePixels before = stepAndKeep("before");

  // Pan: the ground under the pointer goes where the pointer goes.
  const Vec2 grab{320, 200};
  const Vec2 release{250, 140};
  dragMouse(MouseButton::Left, grab, release);
  FramePixels panned = stepAndKeep("after_pan");
  const Vec2 grabbedNow = findPatch(before, grab, panned, release, 30);
  EXPECT_NEAR(grabbedNow.x, release.x, 2);
  EXPECT_NEAR(grabbedNow.y, release.y, 2);

  // Rotation about the ground under the press: that ground stays put while the rest turns.
  const Vec2 pivot{320, 140};
  const Vec3 yaw = camera().transform().eulerAngles();
  const auto pivotGround = viewer->engine().physics().raycast(camera().screenPointToRay(pivot), 20000,
                                                              MyCameraController::Instance->heightLayerMask);
  ASSERT_TRUE(pivotGround);
  dragMouse(MouseButton::Right, pivot, pivot - Vec2(80, 0));  // 20 degrees
  FramePixels turned = stepAndKeep("after_rotation");
  EXPECT_NEAR(engine::deltaAngle(yaw.y, camera().transform().eulerAngles().y), 20, 0.1f);
  // The pressed ground projects back under the pointer (the picture there is often plain snow,
  // too even to find again by its pixels).
  const Vec3 pivotNow = camera().worldToScreenPoint(pivotGround->point);
  EXPECT_NEAR(pivotNow.x, pivot.x, 2);
  EXPECT_NEAR(pivotNow.y, pivot.y, 2);
  const Vec2 aside = pivot + Vec2(150, 0);
  EXPECT_GT(glm::distance(findPatch(panned, aside, turned, aside, 40), aside), 10);

  // Pinch with the wheel: the picture grows about the ground under the pointer.
  const Vec2 centre{300, 130};
  const auto ground = viewer->engine().physics().raycast(camera().screenPointToRay(centre), 20000,
                                                         MyCameraController::Instance->heightLayerMask);
  ASSERT_TRUE(ground);
  const float distance = glm::distance(camera().transform().position(), ground->point);
  viewer->input().mouseMove(centre);
  viewer->input().mouseWheel(3);
  FramePixels zoomed = stepAndKeep("after_pinch");
  EXPECT_EQ(MyCameraController::Instance->standardZoomCentre, ground->point);
  EXPECT_NEAR(distance - glm::distance(camera().transform().position(), ground->point),
              (std::pow(1.1f, 3.0f) - 1) * 90, 0.05f);
  const Vec2 centreNow = findPatch(turned, centre, zoomed, centre, 20, 6);
  EXPECT_NEAR(centreNow.x, centre.x, 2);
  EXPECT_NEAR(centreNow.y, centre.y, 2);
}

}  // namespace
}  // namespace skimap::testing

namespace skimap::testing {
namespace {

// Largest grey difference between two frames within one pixel of a point.
double nearDifference(const FramePixels& a, const FramePixels& b, Vec2 at) {
  double best = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) best = std::max(best, patchDifference(a, at + Vec2(dx, dy), b, at + Vec2(dx, dy), 0));
  return best;
}

TEST_F(BundledAreaPicturesTest, ALineHiddenWhileLookingAwayIsDrawnWhereItLiesAfterAPan) {
  for (int frame = 0; frame < 120 && !(CreateTerrain::Instance && CreateTerrain::Instance->firstInitDone &&
                                       !CreateTerrain::Instance->IsLoadingInProgress());
       ++frame)
    step();
  ASSERT_NE(CreateTerrain::Instance, nullptr);
  if (engine::SceneObject* labels = viewer->engine().find("LabelCanvas")) labels->setActive(false);
  step(5);
  engine::Transform& eye = camera().transform();
  const Vec3 startPosition = eye.position();
  const engine::Quat startRotation = eye.rotation();
  // After the pan the camera stands 40 units to the right: a line that was well inside the
  // start view is still in view, at another place on the screen.
  const Vec3 panned = startPosition + eye.right() * 40.0f;
  const auto insideAfterPan = [&](const engine::Line& line) {
    eye.setPosition(panned);
    for (int i = 0; i < line.pointCount(); ++i) {
      const Vec3 p = camera().worldToScreenPoint(line.worldPoint(i));
      if (p.z <= 0 || p.x < 40 || p.y < 40 || p.x > kWidth - 40 || p.y > kHeight - 40) return false;
      // Not behind a ridge: the ground seen there is the line's own.
      const auto ground = viewer->engine().physics().raycast(camera().screenPointToRay(Vec2(p.x, p.y)), 20000,
                                                             MyCameraController::Instance->heightLayerMask);
      if (!ground || glm::distance(ground->point, line.worldPoint(i)) > 3) return false;
    }
    return line.pointCount() >= 2;
  };
  engine::Line* line = nullptr;
  for (const auto& candidate : CreateTerrain::Instance->allLines)
    if (candidate && insideAfterPan(*candidate)) {
      line = candidate.get();
      break;
    }
  eye.setPosition(startPosition);
  ASSERT_NE(line, nullptr) << "no line lies inside the view after the pan";

  // Looking up and away, the line leaves the view: the sweep after the move hides it.
  eye.setEulerAngles({-60, eye.eulerAngles().y + 180, 0});
  step(4);
  EXPECT_FALSE(line->active());

  // The pan: back to the start heading, 40 units aside; once the camera rests the line shows again.
  eye.setRotation(startRotation);
  eye.setPosition(panned);
  step(8);
  ASSERT_TRUE(line->active());
  const FramePixels withLine = stepAndKeep("line_after_pan");
  CreateTerrain::Instance->lineVisibilityChecker->StopChecking();  // it would show the line again
  line->setActive(false);
  const FramePixels withoutLine = stepAndKeep("line_hidden");
  line->setActive(true);
  int drawn = 0;
  for (int i = 0; i < line->pointCount(); ++i) {
    const Vec3 p = camera().worldToScreenPoint(line->worldPoint(i));
    if (nearDifference(withLine, withoutLine, Vec2(p.x, p.y)) > 20) ++drawn;
  }
  EXPECT_GE(drawn, line->pointCount() / 2) << "of " << line->pointCount() << " points";
}

}  // namespace
}  // namespace skimap::testing

namespace skimap::testing {
namespace {

// The centre of a UI element on the screen, pixels.
Vec2 screenCentre(const engine::SceneObject& object) {
  const auto corners = engine::RectTransform::of(object)->worldCorners();
  return Vec2(corners[0] + corners[2]) * 0.5f;
}

TEST_F(BundledAreaPicturesTest, TheLayerMenuOpensAndATapSwitchesTheBlueSlopesOff) {
  for (int frame = 0; frame < 120 && !(CreateTerrain::Instance && CreateTerrain::Instance->firstInitDone &&
                                       !CreateTerrain::Instance->IsLoadingInProgress());
       ++frame)
    step();
  Menu* menu = Menu::Instance;
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->rtBtns.empty());
  const auto click = [&](Vec2 at) {
    viewer->input().mouseMove(at);
    viewer->input().mouseButton(MouseButton::Left, true);
    step();
    viewer->input().mouseButton(MouseButton::Left, false);
    step();
  };
  click(screenCentre(*viewer->engine().find("MapControlsCanvas")->findChild("LayerMenuToggle")));
  step(60);
  ASSERT_TRUE(menu->menuVisible);
  MenuButton* blue = nullptr;
  for (const auto& rect : menu->rtBtns) {
    auto* button = rect->sceneObject().getComponent<MenuButton>();
    if (button->buttonType == MenuButton::Type::Slope && button->rating == 1) blue = button;
  }
  ASSERT_NE(blue, nullptr);
  click(screenCentre(blue->sceneObject()));
  EXPECT_FALSE(blue->isActive);
  step(30);
  stepAndKeep("layer_menu_blue_off");
  for (const auto& slope : Slope::all)
    if (slope->rating == 1)
      for (const auto& line : slope->lines)
        if (line) {
          EXPECT_NEAR(line->color().a, 0.2f, 0.01f);
        }
}

}  // namespace
}  // namespace skimap::testing
