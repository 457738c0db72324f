// A headless map for the tests: an engine on a manual clock with the UI systems, the scripted
// host installed as the map's bridge, and the map scene built by its scene builder. Also
// small area JSON texts with a real elevation payload, and a log recorder.
#pragma once

#include "bridge/AppCommunication.h"
#include "bridge/EnglishStrings.h"
#include "bridge/ExceptionHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/LogRecorder.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiServices.h"
#include "records/AreaRo.h"
#include "scene/MapScene.h"
#include "terrain/CreateTerrain.h"
#include "ScriptedHost.h"
#include "tests/map_bridge/FreshMapProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace skimap::testing {

/// An entry point of a test area: id, main flag, lift and start view.
struct TestEntryPoint {
  std::string id;
  bool main = false;
  float lat = 47.40f;
  float lon = 10.85f;
  float bearing = 0;
};

/// An area JSON with the boundary of a 0.1446-degree-wide area, a small elevation grid
/// (8 x 8, 1000 m to 1700 m) and the given entry points.
inline std::string areaJson(const std::vector<TestEntryPoint>& entries = {}, const std::string& name = "Testalp",
                            LatLonRo start = {}, float bearing = 0) {
  AreaRo area;
  area.id = "area-1";
  area.name = name;
  area.countryId = "AT";
  area.boundary = {47.45352, 47.32528, 10.79417, 10.93877};
  area.cameraStartPosition = start;
  area.cameraBearing = bearing;
  for (const TestEntryPoint& e : entries) {
    EntryPointRo entry;
    entry.id = e.id;
    entry.main = e.main;
    entry.liftId = "lift-" + e.id;
    entry.cameraStartPosition = {e.lat, e.lon};
    entry.cameraBearing = e.bearing;
    area.entrypoints.push_back(entry);
  }
  std::string grid = "{\"width\":8,\"height\":8,\"metres\":[";
  for (int i = 0; i < 64; ++i) grid += (i ? "," : "") + std::to_string(1000 + 11 * i);
  grid += "]}";
  area.elevation = engine::base64Encode(engine::gzipCompress(grid));
  return engine::recordToJson(area);
}

/// The map scene on a scripted host (see the file comment).
class MapTest : public ::testing::Test {
 protected:
  MapTest() : host_(std::make_shared<ScriptedHost>(&engine_)) { prepareFreshMap(engine_, host_); }
  ~MapTest() override { AppCommunication::useService(nullptr); }

  /// Registers and loads the map scene.
  void loadMap(MapSceneOptions options = {}) { engine_.loadScene(addMapScene(engine_, std::move(options))); }

  /// Steps frames of 1/60 s.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.step(1.0 / 60);
  }
  /// Steps frames until the given seconds of real time have passed.
  void stepSeconds(double seconds) { step(static_cast<int>(seconds * 60 + 0.5)); }
  /// A finger's tap at a pixel: down in one frame, up in the next.
  void tap(engine::Vec2 at) {
    engine::Input& input = *engine_.system<engine::Input>();
    input.touchDown(1, at);
    step();
    input.touchUp(1, at);
    step();
  }

  /// The hub of the current scene.
  CreateTerrain& hub() const { return *CreateTerrain::Instance; }
  /// A scene object by path from a root ("LoadingCanvas/LoadingTextBG"), also inactive ones.
  engine::SceneObject* object(const std::string& path) const {
    const std::size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const auto& root : engine_.roots()) {
      if (root->destroyed() || root->name() != head) continue;
      if (slash == std::string::npos) return root.get();
      if (engine::SceneObject* found = root->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
  }
  /// The text of a text element by path.
  std::string textOf(const std::string& path) const {
    const engine::SceneObject* o = object(path);
    const auto* text = o ? o->getComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<missing>";
  }
  /// True when the loading screen is shown.
  bool loadingScreenShown() const {
    const engine::SceneObject* background = object("LoadingCanvas/LoadingTextBG");
    return background && background->activeInHierarchy();
  }
  /// Hands the host's area to the map and steps until it has taken it over and built it: the
  /// next poll (every 0.2 s) takes it over, the build ends four frames later.
  void takeOver(const std::string& json) {
    host_->areaJson = json;
    for (int i = 0; i < 20 && !(hub().firstInitDone && !hub().IsLoadingInProgress()); ++i) step();
    ASSERT_TRUE(hub().firstInitDone);
  }

  engine::Engine engine_{{.screenWidth = 1080, .screenHeight = 1920, .dpi = 320,
                          .clock = std::make_shared<engine::ManualClock>()}};
  std::shared_ptr<ScriptedHost> host_;
};

}  // namespace skimap::testing
