// The hub's execution of host commands: the command text parsed, dropped during a load, the
// current highlights ended, and the command dispatched to the camera pause and resume and the
// jumps to friends, slopes, lifts, points of interest and entry points. Also the entry-point
// operations that the commands and the lift popup use.
#include "bridge/AppCommunicationService.h"
#include "camera/MyCameraController.h"
#include "camera/SlopeAndLiftManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/JsonRecord.h"
#include "engine/math/Rotation.h"
#include "labels/MarkerManager.h"
#include "records/CommandRo.h"
#include "terrain/CreateTerrain.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace skimap {
namespace {

// Every command name the host may send; a name outside the list is a typo or a newer host.
constexpr std::array<std::string_view, 7> kCommandNames = {"jumpToFriend", "jumpToSlope", "jumpToLift", "jumpToPoi",
                                                           "pause",        "resume",      "jumpToEntryPoint"};

bool isKnownCommand(std::string_view name) {
  return std::find(kCommandNames.begin(), kCommandNames.end(), name) != kCommandNames.end();
}

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.get()) o->setActive(active);
}

// The first entry point of the area for which `matches` holds, or null.
template <typename Predicate>
const EntryPointRo* findEntryPoint(const AreaRo* area, Predicate matches) {
  if (!area) return nullptr;
  const auto found = std::find_if(area->entrypoints.begin(), area->entrypoints.end(), matches);
  return found == area->entrypoints.end() ? nullptr : &*found;
}

}  // namespace

void CreateTerrain::DoCommandExecution(const std::optional<std::string>& commandJson) {
  if (!commandJson || commandJson->empty()) return;
  // A text that is not JSON throws out of here, to the crash reporter.
  const std::optional<CommandRo> parsed = engine::parseRecord<std::optional<CommandRo>>(*commandJson);
  if (!parsed) {
    engine::Log::warning("command ignored: the command text is null");
    return;
  }
  if (loadingInProgress.load()) return;
  const CommandRo& command = *parsed;
  if (!isKnownCommand(command.command))
    engine::Log::warning("unknown command \"" + command.command + "\" ignored");
  // Every command ends the current highlights, also one that names nothing known.
  if (markerManager) markerManager->StopLastPoiHL();
  SlopeAndLiftManager* highlighting = slopeAndLiftManager.get();
  if (highlighting) highlighting->StopLastHL();
  if (command.command == "pause") {
    setActive(cameraGO, false);
  } else if (command.command == "resume") {
    setActive(cameraGO, true);
  } else if (command.command == "jumpToFriend") {
    JumpToFriend(command.data1);
  } else if (command.command == "jumpToSlope") {
    if (highlighting) highlighting->zoomToSlope(command.data1);
  } else if (command.command == "jumpToLift") {
    JumpToLift(command.data1);
  } else if (command.command == "jumpToPoi") {
    if (markerManager) markerManager->zoomToPoi(command.data1);
  } else if (command.command == "jumpToEntryPoint") {
    JumpToEntryPoint(command.data1);
  }
}

void CreateTerrain::JumpToLift(const std::string& id) {
  SlopeAndLiftManager* highlighting = slopeAndLiftManager.get();
  if (!highlighting) return;
  if (const EntryPointRo* entry = findEntryPoint(area.get(), [&](const EntryPointRo& e) { return e.liftId == id; })) {
    JumpToEntryPoint(entry->id);
    return;
  }
  highlighting->zoomToLift(id);
}

void CreateTerrain::JumpToEntryPoint(const std::string& id) {
  const EntryPointRo* entry = findEntryPoint(area.get(), [&](const EntryPointRo& e) { return e.id == id; });
  if (!entry) return;
  const engine::Vec3 position =
      GetMapVectorFromLatLon(entry->cameraStartPosition.lat, entry->cameraStartPosition.lon, startingCameraHeight);
  engine::Quat rotation = StartViewRotation(entry->cameraBearing);
  SlopeAndLiftManager* highlighting = slopeAndLiftManager.get();
  // Looking at the lift's middle from the entry point's view, computed from the two points so
  // that the camera itself does not move before its flight.
  const engine::Vec3 liftCenter = highlighting ? highlighting->getLiftCenter(entry->liftId) : engine::Vec3(0);
  if (liftCenter != engine::Vec3(0) && liftCenter != position)
    rotation = engine::lookRotation(liftCenter - position, {0, 1, 0});
  if (MyCameraController* controller = MyCameraController::Instance) controller->FlyToEntryPoint(position, rotation);
  if (highlighting) highlighting->blinkHiliteLift(entry->liftId, entry->id);
}

void CreateTerrain::HiliteEntryPointForLift(const std::string& liftId) {
  const EntryPointRo* entry = findEntryPoint(area.get(), [&](const EntryPointRo& e) { return e.liftId == liftId; });
  SlopeAndLiftManager* highlighting = slopeAndLiftManager.get();
  if (entry && highlighting) highlighting->hiliteEntryPoint(entry->id);
}

float CreateTerrain::GetEntryPointHLRadius() {
  return static_cast<float>(appCommunication->GetEntryPointHLRadius()) * OneHeightMeter;
}

}  // namespace skimap
