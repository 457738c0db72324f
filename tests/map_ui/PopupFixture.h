// A headless map scene for the popup tests: the map scene on a scripted host with a resource
// store that holds a 260 x 50 logo "logos/TestBrand", a few points of interest, markers to tap
// and helpers that press and release screen pixels.
#pragma once

#include "bridge/AppCommunication.h"
#include "bridge/EnglishStrings.h"
#include "bridge/ExceptionHandler.h"
#include "camera/MyCameraController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiServices.h"
#include "records/AreaRo.h"
#include "scene/MapScene.h"
#include "terrain/CreateTerrain.h"
#include "tests/map_bridge/ScriptedHost.h"
#include "ui/POI_Popup.h"
#include "ui/WindowMNG.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace skimap::testing {

/// A point of interest of the test area.
inline POIRo poiNamed(const std::string& id, const std::string& name, const std::string& type = "hut") {
  POIRo poi;
  poi.id = id;
  poi.name = name;
  poi.type = type;
  return poi;
}

/// The map scene with its popups (see the file comment).
class PopupTest : public ::testing::Test {
 protected:
  explicit PopupTest(float dpi = 160, int width = 1280, int height = 800)
      : engine_({.screenWidth = width, .screenHeight = height, .dpi = dpi,
                 .clock = std::make_shared<engine::ManualClock>()}),
        host_(std::make_shared<ScriptedHost>(&engine_)) {
    engine::Log::setEchoToStderr(false);
    engine::installUi(engine_);
    host_->localizedStrings = englishStringsJson();
    ExceptionHandler::restartCount = 0;
    AppCommunication::useService(host_);
    POIRo::all = std::make_shared<std::vector<POIRo>>();
    store_.addTexture(engine::Texture::blank("logos/TestBrand", 260, 50));
    MapSceneOptions options;
    options.resources = &store_;
    engine_.loadScene(addMapScene(engine_, options));
    // The loading screen lies over everything until an area is shown; these tests need none.
    CreateTerrain::Instance->loadingTextBG->setActive(false);
    step();
  }
  ~PopupTest() override {
    AppCommunication::useService(nullptr);
    POIRo::all.reset();
  }

  /// Steps frames of 1/60 s.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.step(1.0 / 60);
  }

  /// Adds a point to the area and a marker object for it.
  engine::SceneObject& addPoi(POIRo poi) {
    POIRo::all->push_back(poi);
    return engine_.createObject("Marker " + poi.id);
  }
  /// Opens the popup for a point as a tap on its marker does.
  void open(engine::SceneObject& marker, const std::string& id, const std::string& type = "hut") {
    WindowMNG::Instance->OpenPoiPopup(marker, id, type, nullptr);
  }

  POI_Popup& popup() const { return *POI_Popup::Instance; }
  /// A part of the popup's card.
  engine::SceneObject& part(const char* name) const { return *popup().BG->findChild(name); }
  engine::RectTransform& rect(const engine::SceneObject& object) const { return *engine::RectTransform::of(object); }
  /// Screen pixel at the centre of a UI element.
  engine::Vec2 centreOf(const engine::SceneObject& object) const {
    const auto corners = rect(object).worldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  engine::Input& input() const { return *engine_.system<engine::Input>(); }
  /// A finger down at a pixel, one frame.
  void press(engine::Vec2 at) {
    input().touchDown(1, at);
    step();
  }
  /// The finger lifts at a pixel, one frame.
  void release(engine::Vec2 at) {
    input().touchUp(1, at);
    step();
  }
  /// A tap at a pixel.
  void tap(engine::Vec2 at) {
    press(at);
    release(at);
  }
  /// Lets the opening animation finish.
  void settle() { step(70); }
  /// The reports of one operation the host got.
  std::vector<std::vector<std::string>> reportsOf(const std::string& operation) const {
    std::vector<std::vector<std::string>> found;
    for (const auto& report : host_->reports)
      if (report.operation == operation) found.push_back(report.args);
    return found;
  }

  engine::Engine engine_;
  std::shared_ptr<ScriptedHost> host_;
  engine::ResourceStore store_;
};

}  // namespace skimap::testing
