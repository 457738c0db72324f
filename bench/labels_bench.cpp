// Label layer speed. On a synthetic layer of 300 slope plates, 60 lift markers and 200 name
// labels (100 settlements, 100 peaks) spread over the view: the sort and overlap resolution
// (SortAndCheckLabels) and one frame of placement after a camera move. On the bundled area:
// the map's whole update per frame (engine step without rendering) with the camera flying
// over the area and every label on, reported as the median frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/AppCommunication.h"
#include "bridge/FakeAppCommunicationServiceImpl.h"
#include "bridge/FakeDataSource.h"
#include "camera/MyCameraController.h"
#include "content/Label.h"
#include "content/Lift.h"
#include "content/SettlementArea.h"
#include "content/Slope.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/UiServices.h"
#include "labels/MarkerManager.h"
#include "labels/POICluster.h"
#include "records/AreaRo.h"
#include "scene/MapScene.h"
#include "terrain/CreateTerrain.h"

namespace {

using engine::Vec3;

engine::ResourceStore& store() {
  static engine::ResourceStore resources;
  return resources;
}

// A phone-like screen.
engine::EngineConfig phoneScreen() {
  return {.screenWidth = 1080, .screenHeight = 1920, .dpi = 420, .clock = std::make_shared<engine::ManualClock>()};
}

// The map scene on the test data source; without the bundled data the host has no area.
int addMap(engine::Engine& engine, bool bundledArea) {
  engine::Log::setEchoToStderr(false);
  skimap::FakeDataSource::applicationDataPath =
      bundledArea ? std::filesystem::path(SKIMAP_SOURCE_DIR) / "data" : std::filesystem::temp_directory_path() / "skimap-no-area";
  skimap::AppCommunication::useService(std::make_shared<skimap::FakeAppCommunicationServiceImpl>());
  engine::installUi(engine);
  skimap::MapSceneOptions options;
  options.resources = &store();
  return skimap::addMapScene(engine, options);
}

// A point of a grid of n points spread over 600 x 600 units ahead of the camera.
Vec3 spread(int i, int n) {
  const int side = static_cast<int>(std::ceil(std::sqrt(n)));
  return {-300 + 600.0f * float(i % side) / float(side), 0, 40 + 600.0f * float(i / side) / float(side)};
}

std::vector<Vec3> line(Vec3 from, Vec3 to) {
  std::vector<Vec3> points;
  for (int k = 0; k < 5; ++k) points.push_back(from + (to - from) * (float(k) / 4));
  return points;
}

// The synthetic layer on a map scene without an area (the host gives none).
class SyntheticLayer {
 public:
  SyntheticLayer() : engine_(phoneScreen()) {
    engine_.loadScene(addMap(engine_, false));
    skimap::POIRo::all = std::make_shared<std::vector<skimap::POIRo>>();
    engine::SceneObject& ground = engine_.createObject("Ground");
    ground.setLayer(engine_.layers().define("LayerWithHeight"));
    ground.addComponent<engine::PlaneCollider>().size = {4000, 4000};
    engine_.find("LoadingCanvas")->setActive(false);
    camera().transform().setPosition({0, 120, -100});
    camera().transform().lookAt({0, 0, 300});
    engine_.step(1.0 / 60);

    labels().SetCappingDistance(1000);
    std::vector<std::shared_ptr<skimap::Slope>> slopes;
    for (int i = 0; i < 300; ++i) {
      auto slope = std::make_shared<skimap::Slope>();
      slope->id = "s" + std::to_string(i);
      slope->name = "Slope number " + std::to_string(i);
      slope->shortName = i % 3 == 0 ? "" : std::to_string(i);  // a third with long names
      slope->rating = i % 4;
      skimap::Segment segment;
      segment.id = slope->id + "-0";
      const Vec3 at = spread(i, 300);
      segment.points = line(at, at + Vec3(25, 0, 12));
      segment.middle = segment.points[2];
      segment.middleStart = segment.points[1];
      segment.middleEnd = segment.points[3];
      slope->segments.push_back(segment);
      slopes.push_back(slope);
    }
    labels().createPistePlates(slopes);
    std::vector<std::shared_ptr<skimap::Lift>> lifts;
    for (int i = 0; i < 60; ++i) {
      auto lift = std::make_shared<skimap::Lift>();
      lift->id = "l" + std::to_string(i);
      lift->liftType = i % 7 == 0 ? "HYBRID" : "CHAIR";
      const Vec3 at = spread(i, 60) + Vec3(7, 0, 5);
      lift->points = line(at, at + Vec3(-10, 0, 40));
      lift->middle = lift->points[2];
      lifts.push_back(lift);
    }
    labels().createLiftMarkers(lifts, false);
    for (int i = 0; i < 100; ++i) {
      auto area = std::make_shared<skimap::SettlementArea>();
      area->name = "Village " + std::to_string(i);
      area->subName = i % 2 ? "Resort" : "";
      area->labels.push_back(skimap::Label::make(area->name, spread(i, 100) + Vec3(3, 0, 9)));
      settlements_.push_back(area);
    }
    labels().addCityNamePlate(settlements_, true);
    for (int i = 0; i < 100; ++i) {
      skimap::MountainPeakRo peak;
      peak.name = "Peak " + std::to_string(i);
      peak.altitude = 2000 + i;
      peak.labels.push_back(skimap::Label::make(peak.name, spread(i, 100) + Vec3(-5, 0, -6)));
      peaks_.push_back(peak);
    }
    labels().addPeaksNamePlate(peaks_, true);
    for (int i = 0; i < 40; ++i) engine_.step(1.0 / 60);  // every plate checked once
  }
  ~SyntheticLayer() { skimap::POIRo::all.reset(); }

  skimap::MarkerManager& labels() const { return *skimap::CreateTerrain::Instance->markerManager; }
  engine::Camera& camera() const { return *engine_.mainCamera(); }
  engine::Engine& engine() { return engine_; }

 private:
  engine::Engine engine_;
  std::vector<std::shared_ptr<skimap::SettlementArea>> settlements_;
  std::vector<skimap::MountainPeakRo> peaks_;
};

void labels_sort_and_check(benchmark::State& state) {
  SyntheticLayer layer;
  for (auto _ : state) layer.labels().SortAndCheckLabels();
  state.counters["names"] = double(layer.labels().visibilityCheckersDisableOnMouseDown.size());
}
BENCHMARK(labels_sort_and_check)->Unit(benchmark::kMicrosecond);

// One frame step of the label layer in a frame in which the camera moved: every plate, marker
// and name label placed at its anchor, long names turned.
void labels_placement_frame(benchmark::State& state) {
  SyntheticLayer layer;
  skimap::MyCameraController& controller = *skimap::MyCameraController::Instance;
  layer.labels().settleCam = 0;
  float yaw = 0;
  for (auto _ : state) {
    state.PauseTiming();
    yaw += 0.2f;
    layer.camera().transform().lookAt({std::sin(yaw * 0.01f) * 50, 0, 300});
    controller.didMoveSinceLastFrame = true;
    state.ResumeTiming();
    layer.labels().lateUpdate();
  }
  state.counters["checkers"] = double(layer.labels().visibilityCheckers.size());
}
BENCHMARK(labels_placement_frame)->Unit(benchmark::kMicrosecond);

// Clustering 500 visible point-of-interest markers: their visibility tests, screen projections,
// the greedy chains and the cluster icons, in one call as a touch-up makes it.
void labels_cluster_500_pois(benchmark::State& state) {
  SyntheticLayer layer;
  auto pois = std::make_shared<std::vector<skimap::POIRo>>();
  for (int i = 0; i < 500; ++i) {
    skimap::POIRo poi;
    poi.id = "p" + std::to_string(i);
    poi.name = "Point " + std::to_string(i);
    poi.type = i % 5 == 0 ? "toilet" : "hut";
    // Narrowed to the portrait view's width, so that every marker is in view.
    const Vec3 at = spread(i, 500);
    poi.label = skimap::Label::make(poi.name, {at.x * 0.3f, 2, at.z});
    pois->push_back(poi);
  }
  skimap::POIRo::all = pois;
  layer.labels().addPOIs(*pois, true);
  int alone = 0, clustered = 0, clusters = 0;
  for (auto _ : state) {
    layer.labels().CheckAndClusterPOIs();
    state.PauseTiming();
    alone = clustered = 0;
    for (const skimap::POIRo& poi : *pois) alone += poi.marker && poi.marker->isVisible ? 1 : 0;
    for (const auto& cluster : layer.labels().poiClusters) clustered += cluster->GetPoiCnt();
    clusters = static_cast<int>(layer.labels().poiClusters.size());
    layer.engine().step(1.0 / 60);  // the end of the frame destroys the last clusters
    state.ResumeTiming();
  }
  state.counters["visible"] = alone + clustered;
  state.counters["alone"] = alone;
  state.counters["clusters"] = clusters;
}
BENCHMARK(labels_cluster_500_pois)->Unit(benchmark::kMicrosecond);

// The bundled area's whole update per frame (input, tasks with the visibility tests, lines,
// labels; no rendering), the camera flying a circle over the area.
void labels_map_update_bundled(benchmark::State& state) {
  engine::Engine engine(phoneScreen());
  engine.loadScene(addMap(engine, true));
  for (int i = 0; i < 30 && !(skimap::CreateTerrain::Instance && skimap::CreateTerrain::Instance->firstInitDone &&
                              !skimap::CreateTerrain::Instance->IsLoadingInProgress());
       ++i)
    engine.step(1.0 / 60);
  skimap::CreateTerrain& hub = *skimap::CreateTerrain::Instance;
  if (hub.IsLoadingInProgress() || !hub.markerManager) return state.SkipWithError("the area was not built");
  engine::Transform& camera = engine.mainCamera()->transform();
  const Vec3 centre = hub.GetMapCenterPoint(0);
  std::vector<double> frames;
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const float angle = 0.004f * float(frame++);
    const Vec3 eye = centre + Vec3(std::cos(angle) * 250, 160, std::sin(angle) * 250);
    camera.setPosition(eye);
    camera.lookAt(centre);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    engine.step(1.0 / 60);
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
  }
  state.counters["checkers"] = double(hub.markerManager->visibilityCheckers.size());
  state.counters["moved"] = skimap::MyCameraController::Instance->didMoveSinceLastFrame ? 1 : 0;
  state.counters["lines"] = double(hub.allLines.size());
}
BENCHMARK(labels_map_update_bundled)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
