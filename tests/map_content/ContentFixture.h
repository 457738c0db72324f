// Shared set-up of the map content tests: a headless engine with the height layer, a ground
// shaped by a function, and a job over a boundary of one degree by one degree that maps
// straight onto world units (100 heightmap samples of one unit per side).
#pragma once

#include "content/UpdateSlopesAndLiftsJob.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace skimap::testing {

/// A ground whose height at a world (x, z) is given by a function; only downward rays hit it.
class ShapedGround : public engine::Collider {
 public:
  /// Ground of the given shape.
  explicit ShapedGround(std::function<float(float x, float z)> shape) : shape_(std::move(shape)) {}

  std::optional<engine::RaycastHit> raycast(const engine::Ray& ray, float maxDistance) const override {
    if (ray.direction.y >= 0) return std::nullopt;
    const float y = shape_(ray.origin.x, ray.origin.z);
    const float distance = (ray.origin.y - y) / -ray.direction.y;
    if (distance < 0 || distance > maxDistance) return std::nullopt;
    return engine::RaycastHit{ray.getPoint(distance), {0, 1, 0}, distance, const_cast<ShapedGround*>(this)};
  }

 private:
  std::function<float(float, float)> shape_;
};

/// Engine, height layer and a job over the unit boundary: latitude 0..1, longitude 0..1,
/// so that world x = (1 - lat) * 100 and z = lon * 100.
class ContentTest : public ::testing::Test {
 protected:
  ContentTest() {
    engine::Log::setEchoToStderr(false);
    heightLayer = eng.layers().define("LayerWithHeight");
    job.topLat = 1;
    job.bottomLat = 0;
    job.leftLon = 0;
    job.rightLon = 1;
    job.terrainHeightMapWidth = 100;
    job.terrainHeightMapHeight = 100;
    job.stretchFactor = 1;
    job.heightLayerMask = 1u << heightLayer;
  }

  /// Lays a ground of the given shape on the height layer.
  void setGround(std::function<float(float x, float z)> shape) {
    engine::SceneObject& object = eng.createObject("Ground");
    object.setLayer(heightLayer);
    object.addComponent<ShapedGround>(std::move(shape));
  }

  engine::Engine eng{{.screenWidth = 800, .screenHeight = 600, .dpi = 160,
                      .clock = std::make_shared<engine::ManualClock>()}};
  int heightLayer = 0;
  UpdateSlopesAndLiftsJob job{eng};
};

}  // namespace skimap::testing

#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"

#include <string>

namespace skimap::testing {

/// A point list as the host app sends it: the text gzip-compressed and Base64-encoded.
inline std::string encodePointList(std::string_view text) {
  return engine::base64Encode(engine::gzipCompress(text));
}

}  // namespace skimap::testing
