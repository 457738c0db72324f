// Shared set-up of the services tests: a headless engine with a manual clock, a main camera,
// and small terrains built from height functions.
#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace engine::testing {

/// A terrain of resolution R whose normalised sample (ix, iz) is height(ix, iz).
inline std::shared_ptr<TerrainData> makeTerrain(int resolution, Vec3 size,
                                                const std::function<float(int, int)>& height) {
  auto data = std::make_shared<TerrainData>();
  data->setHeightmapResolution(resolution);
  data->setSize(size);
  std::vector<float> samples;
  samples.reserve(std::size_t(resolution) * resolution);
  for (int ix = 0; ix < resolution; ++ix)
    for (int iz = 0; iz < resolution; ++iz) samples.push_back(height(ix, iz));
  data->setHeights(0, 0, resolution, resolution, samples);
  return data;
}

/// Engine of 800 x 600 pixels with a main camera at the origin looking along +z.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture()
      : engine_({.screenWidth = 800, .screenHeight = 600, .dpi = 160, .clock = std::make_shared<ManualClock>()}) {
    Log::setEchoToStderr(false);
    SceneObject& object = engine_.createObject("Main Camera");
    object.setTag("MainCamera");
    camera_ = &object.addComponent<Camera>();
  }

  /// The engine.
  Engine& engine() { return engine_; }
  /// The main camera.
  Camera& camera() { return *camera_; }
  /// Puts the camera at a position looking at a point.
  void aimCamera(const Vec3& position, const Vec3& target) {
    camera_->transform().setPosition(position);
    camera_->transform().lookAt(target);
  }

 private:
  Engine engine_;
  Camera* camera_ = nullptr;
};

}  // namespace engine::testing
