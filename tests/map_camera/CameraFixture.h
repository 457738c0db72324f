// Shared set-up of the camera tests: a headless engine with the input and gestures installed, a
// main camera, the camera controller as the map scene wires it, and a small terrain on the
// height layer: 129 x 129 samples four units apart (512 x 512 units, 400 units high), flat at
// height 100 with a plateau at 298 where x and z both lie between 240 and 280.
#pragma once

#include "camera/CameraControllerSetup.h"
#include "camera/MyCameraController.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TransformGesture.h"
#include "engine/math/Rotation.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"
#include "engine/ui/UiServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace skimap::testing {

/// Height of the open ground of the test terrain, world units.
inline constexpr float kGround = 100;
/// Height of its plateau, world units.
inline constexpr float kPlateau = 298;
/// Samples per side of the test terrain.
inline constexpr int kResolution = 129;
/// World units between its samples.
inline constexpr float kStretch = 4;

/// A terrain of the test size whose sample (ix, iz) lies at height(ix, iz) world units.
inline std::shared_ptr<engine::TerrainData> terrainOfHeights(const std::function<float(int ix, int iz)>& height) {
  auto data = std::make_shared<engine::TerrainData>();
  data->setHeightmapResolution(kResolution);
  const float side = (kResolution - 1) * kStretch;
  data->setSize({side, 400, side});
  std::vector<float> samples(kResolution * kResolution);
  for (int ix = 0; ix < kResolution; ++ix)
    for (int iz = 0; iz < kResolution; ++iz) samples[ix * kResolution + iz] = height(ix, iz) / 400;
  data->setHeights(0, 0, kResolution, kResolution, samples);
  return data;
}

/// The test terrain's data (see the file comment).
inline std::shared_ptr<engine::TerrainData> makeTestTerrain() {
  return terrainOfHeights([](int ix, int iz) {
    const bool plateau = ix >= 60 && ix <= 70 && iz >= 60 && iz <= 70;
    return plateau ? kPlateau : kGround;
  });
}

/// Engine, camera, controller and terrain.
class CameraTest : public ::testing::Test {
 public:
  CameraTest()
      : clock(std::make_shared<engine::ManualClock>()),
        eng({.screenWidth = 800, .screenHeight = 600, .dpi = 160, .clock = clock}),
        services(engine::installUi(eng)) {
    engine::Log::setEchoToStderr(false);
    engine::SceneObject& cameraObject = eng.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    camera = &cameraObject.addComponent<engine::Camera>();
    camera->farClipPlane = 5000;
    controller = &addCameraController(eng);
    terrainData = makeTestTerrain();
  }
  ~CameraTest() override { engine::Log::setEchoToStderr(false); }

  /// Lays the test terrain on the height layer and hands it to the controller.
  void addTerrain() {
    engine::SceneObject& object = eng.createObject("Terrain");
    object.setLayer(eng.layers().define("LayerWithHeight"));
    object.addComponent<engine::Terrain>(terrainData);
    object.addComponent<engine::TerrainCollider>(terrainData);
    controller->SetTerrain(terrainData, kStretch);
  }

  /// The camera's transform.
  engine::Transform& cam() const { return camera->transform(); }
  /// Puts the camera at a position with pitch and yaw in degrees.
  void placeCamera(engine::Vec3 position, float pitch, float yaw = 0) {
    cam().setPosition(position);
    cam().setEulerAngles({pitch, yaw, 0});
  }

  /// Delivers one step of a transform gesture as the recogniser would.
  static void deliver(engine::TransformGesture& gesture, engine::Vec2 previous, engine::Vec2 now,
                      float rotation = 0, float scale = 1) {
    gesture.deliver({now, previous, now - previous, rotation, scale, 1});
  }

  /// The world point of the terrain under a screen point, if any.
  std::optional<engine::Vec3> groundUnder(engine::Vec2 screen) {
    const auto hit = eng.physics().raycast(camera->screenPointToRay(screen), 20000, controller->heightLayerMask);
    if (!hit) return std::nullopt;
    return hit->point;
  }

  /// Steps one frame of 1/60 s.
  void step(double dt = 1.0 / 60) { eng.step(dt); }

  /// The centre of the screen, pixels.
  static constexpr engine::Vec2 kCentre{400, 300};

  std::shared_ptr<engine::ManualClock> clock;
  engine::Engine eng;
  engine::UiServices services;
  engine::Camera* camera = nullptr;
  MyCameraController* controller = nullptr;
  std::shared_ptr<engine::TerrainData> terrainData;
};

}  // namespace skimap::testing
