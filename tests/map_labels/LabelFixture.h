// A headless map scene for the label layer's tests: the map scene on a scripted host at a
// chosen screen density, the main camera over a flat ground on the terrain layer, and helpers
// that make slopes, lifts, settlements and peaks the way the content build hands them over.
#pragma once

#include "content/Label.h"
#include "content/Lift.h"
#include "content/SettlementArea.h"
#include "content/Slope.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiServices.h"
#include "camera/MyCameraController.h"
#include "labels/MarkerManager.h"
#include "labels/VisibilityChecker.h"
#include "records/AreaRo.h"
#include "scene/MapScene.h"
#include "terrain/CreateTerrain.h"
#include "tests/map_bridge/ScriptedHost.h"
#include "bridge/AppCommunication.h"
#include "bridge/EnglishStrings.h"
#include "bridge/ExceptionHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace skimap::testing {

/// A segment along the points, with its middle at the point of half the list (as the content
/// build marks it) and its neighbours.
inline Segment segmentThrough(const std::string& id, std::vector<engine::Vec3> points) {
  Segment segment;
  segment.id = id;
  segment.points = std::move(points);
  const std::size_t mid = segment.points.size() / 2;
  segment.middle = segment.points[mid];
  segment.middleStart = segment.points[mid > 0 ? mid - 1 : 0];
  segment.middleEnd = segment.points[std::min(mid + 1, segment.points.size() - 1)];
  return segment;
}

/// A straight line of n points from a to b.
inline std::vector<engine::Vec3> straight(engine::Vec3 a, engine::Vec3 b, int n = 5) {
  std::vector<engine::Vec3> points;
  for (int i = 0; i < n; ++i) points.push_back(a + (b - a) * (float(i) / float(n - 1)));
  return points;
}

/// The map scene with its label layer (see the file comment).
class LabelTest : public ::testing::Test {
 protected:
  /// Screen of the default tests: 1280 x 800 at 160 dpi (label canvas scale 1).
  explicit LabelTest(float dpi = 160, int width = 1280, int height = 800)
      : engine_({.screenWidth = width, .screenHeight = height, .dpi = dpi,
                 .clock = std::make_shared<engine::ManualClock>()}),
        host_(std::make_shared<ScriptedHost>(&engine_)) {
    engine::Log::setEchoToStderr(false);
    engine::installUi(engine_);
    host_->localizedStrings = englishStringsJson();
    ExceptionHandler::restartCount = 0;
    AppCommunication::Lift_States_Msg.clear();
    AppCommunication::useService(host_);
    POIRo::all = std::make_shared<std::vector<POIRo>>();
    engine_.loadScene(addMapScene(engine_));
    addGround();
    lookFrom({0, 60, 0}, {0, 0, 300});
    step();
    // As every content build does before it asks for plates (the host's 300 units).
    CreateTerrain::Instance->SetCappingDistance();
  }
  ~LabelTest() override {
    AppCommunication::useService(nullptr);
    POIRo::all.reset();
  }

  /// Steps frames of 1/60 s.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.step(1.0 / 60);
  }
  /// Steps frames until the given seconds have passed.
  void stepSeconds(double seconds) { step(static_cast<int>(seconds * 60 + 0.5)); }

  /// The label layer.
  MarkerManager& labels() const { return *CreateTerrain::Instance->markerManager; }
  /// The label canvas.
  engine::SceneObject& canvas() const { return *labels().canvas; }
  /// Screen pixels per canvas unit.
  float canvasScale() const { return canvas().getComponent<engine::Canvas>()->scaleFactor(); }
  /// The main camera.
  engine::Camera& camera() const { return *engine_.mainCamera(); }
  /// Puts the camera at a position looking at a point.
  void lookFrom(engine::Vec3 position, engine::Vec3 target) {
    camera().transform().setPosition(position);
    camera().transform().lookAt(target);
  }
  /// Screen projection of a world point.
  engine::Vec3 screenOf(engine::Vec3 world) const { return camera().worldToScreenPoint(world); }

  /// A flat ground at height 0 on the terrain layer, hit by the checkers' terrain rays.
  void addGround() {
    engine::SceneObject& ground = engine_.createObject("Ground");
    ground.setLayer(engine_.layers().define("LayerWithHeight"));
    ground.addComponent<engine::PlaneCollider>().size = {4000, 4000};
  }
  /// A box on the terrain layer (a ridge between the camera and a label).
  void addRidge(engine::Vec3 centre, engine::Vec3 size) {
    engine::SceneObject& ridge = engine_.createObject("Ridge");
    ridge.setLayer(engine_.layers().define("LayerWithHeight"));
    ridge.transform().setPosition(centre);
    ridge.addComponent<engine::BoxCollider>().size = size;
  }

  /// A slope with one straight segment per pair of end points.
  static std::shared_ptr<Slope> slope(const std::string& id, const std::string& shortName, const std::string& name,
                                      std::vector<std::pair<engine::Vec3, engine::Vec3>> segments, int rating = 1) {
    auto s = std::make_shared<Slope>();
    s->id = id;
    s->shortName = shortName;
    s->name = name;
    s->rating = rating;
    for (std::size_t i = 0; i < segments.size(); ++i)
      s->segments.push_back(segmentThrough(id + "-" + std::to_string(i), straight(segments[i].first, segments[i].second)));
    return s;
  }
  /// A straight lift.
  static std::shared_ptr<Lift> lift(const std::string& id, const std::string& type, engine::Vec3 a, engine::Vec3 b) {
    auto l = std::make_shared<Lift>();
    l->id = id;
    l->liftType = type;
    l->points = straight(a, b);
    l->middle = l->points[2];
    l->middleStart = l->points[1];
    l->middleEnd = l->points[3];
    return l;
  }
  /// A settlement with its label at a position.
  static std::shared_ptr<SettlementArea> settlement(const std::string& name, const std::string& subName,
                                                    engine::Vec3 at, RenderStrategy strategy = RenderStrategy::Default) {
    auto area = std::make_shared<SettlementArea>();
    area->name = name;
    area->subName = subName;
    area->renderStrategy = strategy;
    area->labels.push_back(Label::make(name, at));
    return area;
  }
  /// A peak with its label at a position.
  static MountainPeakRo peak(const std::string& name, int altitude, engine::Vec3 at) {
    MountainPeakRo p;
    p.name = name;
    p.altitude = altitude;
    p.labels.push_back(Label::make(name, at));
    return p;
  }

  /// True when the object and its ancestors are active.
  static bool shown(const engine::SceneObject& object) { return object.activeInHierarchy(); }

  engine::Engine engine_;
  std::shared_ptr<ScriptedHost> host_;
};

}  // namespace skimap::testing
