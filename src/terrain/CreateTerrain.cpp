// The hub's lifecycle: creation, waiting for the first area, the takeover, the loading state,
// the end of the content build, focus, the polling task, the reload and the per-frame work.
//
// Start reading at lateUpdate (the wait) and onApplicationFocus (the takeover and polling).
#include "terrain/CreateTerrain.h"

#include "bridge/AppCommunication.h"
#include "bridge/LocalizedStringProvider.h"
#include "camera/LineVisibilityChecker.h"
#include "camera/Menu.h"
#include "camera/MyCameraController.h"
#include "camera/SlopeAndLiftManager.h"
#include "content/UpdateSlopesAndLiftsJob.h"
#include "labels/MarkerManager.h"
#include "replay/Replay.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/io/JsonRecord.h"
#include "engine/lines/Line.h"
#include "engine/math/Rotation.h"
#include "engine/resources/ResourceStore.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Text.h"
#include "terrain/AreaBoundary.h"
#include "ui/WindowMNG.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

namespace skimap {
namespace {

// Frames between two area requests while the map waits for its first area.
constexpr int kWaitingPollFrames = 12;
// Seconds of scaled time between two steps of the polling task.
constexpr double kPollInterval = 0.2;
// Seconds of scaled time between two area checks.
constexpr float kAreaCheckInterval = 1;
// Delay of the scene reload after a changed area was noticed, seconds.
constexpr float kReloadDelay = 0.01f;
// Pitch of the start view, degrees below the horizon.
constexpr float kStartPitch = 30;

void setText(const engine::Ref<engine::SceneObject>& object, const std::string& text) {
  if (engine::SceneObject* o = object.get())
    if (auto* label = o->getComponent<engine::Text>()) label->setText(text);
}

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.get()) o->setActive(active);
}

}  // namespace

CreateTerrain::CreateTerrain() : Component(kLateUpdate) {
  contentBuild = UpdateSlopesAndLiftsJob::buildForHub;
  answer("ReloadMap", [this] { ReloadMap(); });
  answer("CheckForSlopeOrLiftUpdate", [this] { CheckForSlopeOrLiftUpdate(); });
  answer<std::string>("LogIt", [this](const std::string& message) { LogIt(message); });
}

CreateTerrain::~CreateTerrain() {
  if (Instance == this) Instance = nullptr;
}

// ---- creation --------------------------------------------------------------------------

void CreateTerrain::awake() {
  Instance = this;
  if (auto* device = engine().system<engine::Device>()) device->setFullScreen(false);
  if (engine::Camera* camera = engine().mainCamera()) {
    cameraGO = &camera->sceneObject();
  } else {
    cameraGO = engine().findWithTag("MainCamera");
  }
  if (!comms) throw std::logic_error("CreateTerrain needs its AppCommunication (comms)");
  appCommunication = comms->getAppCommunicationService();
  heightLayerMask = 1u << engine().layers().define("LayerWithHeight");
  if (!lineVisibilityChecker) lineVisibilityChecker = sceneObject().getComponent<LineVisibilityChecker>();
  if (LineVisibilityChecker* checker = lineVisibilityChecker.get()) checker->SetLinesNeedingRedraw(&allLinesNeedingRedraw);
}

void CreateTerrain::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

// ---- every frame -----------------------------------------------------------------------

void CreateTerrain::lateUpdate() {
  if (!engine().mainCamera()) return;
  const engine::Input* input = engine().system<engine::Input>();
  if (input && input->backKeyDown()) appCommunication->BackTouchedOnMap();
  if (waitingForInput.load()) {
    if (waitingCounter == 0) {
      // A first answer runs the focus-gained handling, which asks for the area text itself.
      if (appCommunication->GetAreaJson()) onApplicationFocus(true);
    }
    waitingCounter = (waitingCounter + 1) % kWaitingPollFrames;
  }
  if (input && input->keyDown(engine::Key::I)) logLineDiagnostics();
  if (loadingInProgress.load()) return;
  redrawLines();
}

void CreateTerrain::logLineDiagnostics() const {
  std::string text = "lines: " + std::to_string(allLines.size());
  if (!allLines.empty()) {
    if (const engine::Line* first = allLines.front().get()) {
      text += " " + first->name() + " active " + (first->active() ? "true" : "false");
      for (int i = 0; i < std::min(2, first->pointCount()); ++i) {
        const engine::Vec3& p = first->points()[static_cast<std::size_t>(i)];
        text += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
      }
    }
  }
  engine::Log::info(text);
}

void CreateTerrain::redrawLines() {
  // The renderer expands every line to its pixel width for the camera of each frame, so a
  // moving camera leaves no line stale and needs no redraw; lines listed for a redraw (shown
  // again after being hidden) are drawn once the camera stands still.
  const MyCameraController* controller = MyCameraController::Instance;
  if (controller && controller->didMoveSinceLastFrame) return;
  for (const LineRef& line : allLinesNeedingRedraw)
    if (engine::Line* l = line.get()) l->draw3D();
  allLinesNeedingRedraw.clear();
}

// ---- focus -----------------------------------------------------------------------------

void CreateTerrain::onApplicationFocus(bool focus) { handleFocus(focus, appCommunication->GetAreaJson()); }

void CreateTerrain::handleFocus(bool focus, std::optional<std::string> areaData) {
  if (waitingForInput.load()) {
    if (!areaData) return;
    waitingForInput.store(false);
  }
  if (!focus) {
    engine().setTimeScale(0);
    liftSlopeChangeCoroutine.stop();
    liftSlopeChangeCoroutine.reset();
    areaChangeCoroutine.stop();
    areaChangeCoroutine.reset();
    stopReplayAtOnce();
    return;
  }
  if (firstInitDone.load()) {
    DoAreaCheck();
  } else {
    takeOverFirstArea(std::move(areaData));
  }
  engine().setTimeScale(1);
  lastAreaChangeCheck = 0;
  areaChangeCoroutine.stop();
  areaChangeCoroutine = startTask(PollForAreaOrCommandChange(), "PollForAreaOrCommandChange");
  if (WindowMNG::Instance) WindowMNG::Instance->CloseAllWindows();
  stopReplayAtOnce();
  appCommunication->inDebug();
}

// A focus change ends a running replay without its animations: the app may be gone from the
// screen, or back after a while in which nothing of the replay was seen.
void CreateTerrain::stopReplayAtOnce() {
  if (Replay* replay = Replay::Instance) replay->FastStopReplay();
}

void CreateTerrain::takeOverFirstArea(std::optional<std::string> areaData) {
  loadingTextString = stringProvider ? stringProvider->loading() : std::string();
  // The loading screen says what it waits for even when the area turns out not to load.
  setText(loadingText, loadingTextString);
  // The ground textures decode on threads while the area's text is parsed and its terrain made;
  // the content build, which lays them on the terrain, starts at the end of this frame.
  engine::TexturePreload groundTextures;
  if (resources)
    groundTextures = resources->startPreloadingTextures(
        {"snow", "snow_NRM2", "forest_texture3", "forest_texture_NRM", "water", "water_NRM", "city"});
  lastVersion = appCommunication->GetSlopeLiftVersion();
  lastAreaId = appCommunication->GetAreaId();
  UpdateTerrainFromElevation(std::move(areaData));
  lastAreaHash = appCommunication->GetAreaJsonHash();
  loadTerrainTextures(std::move(groundTextures));
  firstInitDone.store(true);
}

void CreateTerrain::loadTerrainTextures(engine::TexturePreload decoding) {
  if (!resources) return;
  resources->finishPreload(std::move(decoding));
  snowTexture = resources->findTexture("snow");
  snowTextureNrm = resources->findTexture("snow_NRM2");
  forestTexture = resources->findTexture("forest_texture3");
  forestTextureNrm = resources->findTexture("forest_texture_NRM");
  waterTexture = resources->findTexture("water");
  waterTextureNrm = resources->findTexture("water_NRM");
  cityTexture = resources->findTexture("city");
}

// ---- takeover --------------------------------------------------------------------------

void CreateTerrain::UpdateTerrainFromElevation(std::optional<std::string> areaData) {
  if (!areaData) return;
  if (areaData->empty()) {
    engine::Log::error("area JSON not taken over: the host's text is empty");
    return;
  }
  std::optional<AreaRo> parsed = parseAreaText(engine::SharedText(std::move(*areaData)));
  if (!parsed) return;
  if (const std::optional<std::string> problem = boundaryProblem(parsed->boundary)) {
    engine::Log::error(*problem);
    return;
  }
  area = std::make_shared<AreaRo>(std::move(*parsed));
  areaName = area->name;
  topLat = static_cast<float>(area->boundary.topLat);
  bottomLat = static_cast<float>(area->boundary.bottomLat);
  rightLon = static_cast<float>(area->boundary.rightLon);
  leftLon = static_cast<float>(area->boundary.leftLon);
  setText(areaNameText, areaName);
  widthLon = rightLon - leftLon;
  heightLat = topLat - bottomLat;
  stretchFactorTerrain = widthLon / 0.14f;

  elevationDataRo = decompress(area->elevation);
  if (!elevationDataRo) return;
  addTerrainWithHeightMap(*elevationDataRo);
  applyStartView();
  if (engine::SceneObject* doomed = engine().findWithTag("DeleteAtStart")) doomed->setActive(false);
  nextFrameSlopeAndLiftUpdate();
}

std::optional<AreaRo> CreateTerrain::parseAreaText(const engine::SharedText& areaData) {
  try {
    return engine::parseRecord<AreaRo>(areaData);
  } catch (const engine::JsonError& error) {
    // The map goes on waiting for a better text; the reason is logged once per text, so that
    // a restarted scene given the same text again does not repeat it.
    const std::size_t digest = std::hash<std::string_view>{}(areaData.view());
    if (digest != lastUnparsedAreaDigest) {
      lastUnparsedAreaDigest = digest;
      engine::Log::error(std::string("area JSON not taken over: ") + error.what());
    }
    return std::nullopt;
  }
}

engine::Quat CreateTerrain::StartViewRotation(float bearing) {
  return engine::fromEuler(kStartPitch, bearing - 270, 0);  // a compass heading h is the yaw h - 90
}

CreateTerrain::StartViewChoice CreateTerrain::StartView() const {
  StartViewChoice view{area->cameraStartPosition.lat, area->cameraStartPosition.lon, area->cameraBearing};
  if (const EntryPointRo* entry = StartEntryPoint()) {
    view = {entry->cameraStartPosition.lat, entry->cameraStartPosition.lon, entry->cameraBearing};
  }
  if (view.lat == 0 && view.lon == 0) {
    view.lat = (topLat + bottomLat) / 2;
    view.lon = (leftLon + rightLon) / 2;
  }
  return view;
}

const EntryPointRo* CreateTerrain::StartEntryPoint() const {
  if (!area || area->entrypoints.empty()) return nullptr;
  for (std::size_t i = 1; i < area->entrypoints.size(); ++i)
    if (area->entrypoints[i].main) return &area->entrypoints[i];
  return &area->entrypoints.front();
}

void CreateTerrain::applyStartView() {
  const StartViewChoice view = StartView();
  if (engine::SceneObject* camera = cameraGO.get()) {
    camera->transform().setPosition(GetMapVectorFromLatLon(view.lat, view.lon, startingCameraHeight));
    camera->transform().setRotation(StartViewRotation(view.bearing));
  }
  if (engine::SceneObject* draggable = engine().findWithTag("Draggable"))
    if (auto* controller = draggable->getComponent<MyCameraController>())
      controller->SetTerrain(terrainData, stretchFactorTerrain);
}

// ---- content build ---------------------------------------------------------------------

bool CreateTerrain::isNorthAmerican() const {
  return area && (area->countryId == "US" || area->countryId == "CA");
}

void CreateTerrain::nextFrameSlopeAndLiftUpdate() {
  contentBuildTask_.stop();
  contentBuildTask_ = startTask(RunContentBuildAtEndOfFrame(), "ContentBuild");
}

engine::Task CreateTerrain::RunContentBuildAtEndOfFrame() {
  co_await engine::endOfFrame();
  if (contentBuild) {
    co_await contentBuild(*this);
  } else {
    SetLoading(false);
    loadingJobFinished();
  }
}

void CreateTerrain::CheckForSlopeOrLiftUpdate() {
  const std::int32_t version = appCommunication->GetSlopeLiftVersion();
  if (version == lastVersion) return;
  lastVersion = version;
  nextFrameSlopeAndLiftUpdate();
}

// ---- loading state ---------------------------------------------------------------------

void CreateTerrain::LoadingStarted() {
  loadingInProgress.store(true);
  if (LineVisibilityChecker* checker = lineVisibilityChecker.get()) checker->StopChecking();
  setTerrainEnabled(false);
  destroyAllLines();
  setActive(loadingTextBG, true);
  setText(loadingText, loadingTextString);
  notifyMapListeners(false);
}

void CreateTerrain::loadingJobFinished() {
  if (LineVisibilityChecker* checker = lineVisibilityChecker.get()) checker->SetLines(allLines);
  ShowAllMapEntities();
  if (Menu* menu = Menu::Instance) menu->CreateMenuItems();
  SetStoredLiftStates();
  CorrectCameraTilt();
}

void CreateTerrain::ShowAllMapEntities() {
  setTerrainEnabled(true);
  setActive(loadingTextBG, false);
  setText(areaNameText, "");
  notifyMapListeners(true);
}

void CreateTerrain::SetStoredLiftStates() {
  // The label layer shows lift states; a scene without it keeps them stored for later.
  if (!markerManager) return;
  SetLiftStates(AppCommunication::Get_StoredLiftStatesMsg());
}

void CreateTerrain::CorrectCameraTilt() {
  const EntryPointRo* entry = StartEntryPoint();
  SlopeAndLiftManager* lifts = slopeAndLiftManager.get();
  engine::SceneObject* camera = cameraGO.get();
  if (!entry || !lifts || !camera) return;
  const engine::Vec3 center = lifts->getLiftCenter(entry->liftId);
  if (center == engine::Vec3(0)) return;
  const engine::Vec3 direction = center - camera->transform().position();
  if (direction == engine::Vec3(0)) return;
  camera->transform().setRotation(engine::lookRotation(direction, {0, 1, 0}));
}

void CreateTerrain::notifyMapListeners(bool enabled) {
  const std::vector<MapListener*> listeners = mapListeners;  // a listener may unregister itself
  for (MapListener* listener : listeners) listener->MapChangedEnabledState(enabled);
}

void CreateTerrain::AddMapListener(MapListener* listener) {
  if (listener) mapListeners.push_back(listener);
}

void CreateTerrain::RemoveMapListener(MapListener* listener) { std::erase(mapListeners, listener); }

void CreateTerrain::hideLabelCanvas() {
  if (MarkerManager* labels = markerManager.get())
    if (engine::SceneObject* canvas = labels->canvas.get()) canvas->setActive(false);
}

void CreateTerrain::setTerrainEnabled(bool enabled) {
  // Only the drawing is switched: the collider keeps answering the content build's ray casts.
  if (engine::Terrain* shown = terrain.get()) shown->setEnabled(enabled);
}

void CreateTerrain::destroyAllLines() {
  for (std::vector<LineRef>* list : {&allLines, &allBlobs}) {
    for (const LineRef& line : *list)
      if (engine::Line* l = line.get()) l->destroyLine();
    list->clear();
  }
  allLinesNeedingRedraw.clear();
}

void CreateTerrain::MoveLinesDown(bool down) {
  const std::pair<const char*, float> groups[] = {
      {"Lifts", LineToFloor_Lifts}, {"Streets", LineToFloor_Streets}, {"Slopes", LineToFloor_Slopes}};
  for (const auto& [name, lineToFloor] : groups) {
    engine::SceneObject* group = engine().find(name);
    if (!group) continue;
    const float y = down ? OneHeightMeter * 0.5f - lineToFloor : 0.0f;
    group->transform().setPosition({0, y, 0});
  }
}

// ---- polling and reload ----------------------------------------------------------------

engine::Task CreateTerrain::PollForAreaOrCommandChange() {
  for (;;) {
    co_await engine::waitSeconds(kPollInterval);
    CheckForAreaOrCommandChange();
  }
}

void CreateTerrain::CheckForAreaOrCommandChange() {
  const float t = engine().time().time;
  if (t > lastAreaChangeCheck + kAreaCheckInterval && DoAreaCheck()) {
    DoCommandCheck();
    lastAreaChangeCheck = t;
  }
}

bool CreateTerrain::DoAreaCheck() {
  const std::optional<std::string> id = appCommunication->GetAreaId();
  const std::optional<std::string> hash = appCommunication->GetAreaJsonHash();
  if (id == lastAreaId && hash == lastAreaHash) return true;
  setActive(loadingTextBG, true);
  setText(loadingText, loadingTextString);
  hideLabelCanvas();
  setTerrainEnabled(false);
  destroyAllLines();
  PeopleAreaChanging();
  invoke("ReloadMap", kReloadDelay);
  return false;
}

void CreateTerrain::DoCommandCheck() { DoCommandExecution(appCommunication->GetAndClearCommandJson()); }

void CreateTerrain::ReloadMap() { engine().reloadScene(); }

}  // namespace skimap
