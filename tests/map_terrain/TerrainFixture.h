// Shared pieces of the terrain tests: payloads made from grid JSON, a headless engine with the
// hub on its object, and a log recorder.
#pragma once

#include "bridge/AppCommunication.h"
#include "bridge/FakeAppCommunicationServiceImpl.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/LogRecorder.h"
#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"
#include "engine/terrain/TerrainData.h"
#include "terrain/CreateTerrain.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace skimap::testing {

/// The elevation payload of a grid JSON: Base64 of its gzip member.
inline std::string payloadOf(std::string_view json) { return engine::base64Encode(engine::gzipCompress(json)); }

/// A grid JSON as hosts write it.
inline std::string gridJson(int width, int height, const std::vector<int>& metres) {
  std::string json = "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) + ",\"metres\":[";
  for (std::size_t i = 0; i < metres.size(); ++i) json += (i ? "," : "") + std::to_string(metres[i]);
  return json + "]}";
}

/// A square grid record whose value at row r and column c is value(r, c).
template <class Value>
ElevationDataRo squareGrid(int side, Value value) {
  ElevationDataRo grid{side, side, {}};
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) grid.metres.push_back(value(r, c));
  return grid;
}

/// A headless engine with the host bridge component and the hub, boundary and scale unset.
class HubTest : public ::testing::Test {
 protected:
  HubTest() {
    engine::Log::setEchoToStderr(false);
    AppCommunication::useService(std::make_shared<FakeAppCommunicationServiceImpl>());
    engine_.construct([this] {
      AppCommunication& comms = engine_.createObject("AppCommunication").addComponent<AppCommunication>();
      hub_ = &engine_.createObject("CreateTerrain").addComponent<CreateTerrain>();
      hub_->comms = &comms;
    });
  }

  /// The boundary of the area in degrees, and the grid step that follows from its width.
  void setBoundary(float top, float bottom, float left, float right) {
    hub_->topLat = top;
    hub_->bottomLat = bottom;
    hub_->leftLon = left;
    hub_->rightLon = right;
    hub_->widthLon = right - left;
    hub_->heightLat = top - bottom;
    hub_->stretchFactorTerrain = hub_->widthLon / 0.14f;
  }

  /// Builds the terrain of a grid and keeps the grid as the area's.
  void buildTerrain(const ElevationDataRo& grid) {
    hub_->elevationDataRo = std::make_shared<ElevationDataRo>(grid);
    hub_->addTerrainWithHeightMap(grid);
  }

  CreateTerrain& hub() { return *hub_; }
  engine::Engine& engine() { return engine_; }

 private:
  engine::Engine engine_{{.screenWidth = 800, .screenHeight = 600, .clock = std::make_shared<engine::ManualClock>()}};
  CreateTerrain* hub_ = nullptr;
};

}  // namespace skimap::testing
