// The hub's execution of host commands: the command text parsed, dropped during a load, and
// dispatched to the camera pause and resume and the jumps to slopes, lifts, entry points and people.
#include "bridge/AppCommunicationService.h"
#include "camera/SlopeAndLiftManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/JsonRecord.h"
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

}  // namespace

void CreateTerrain::DoCommandExecution(const std::optional<std::string>& commandJson) {
  if (!commandJson || commandJson->empty()) return;
  const std::optional<CommandRo> parsed = engine::parseRecord<std::optional<CommandRo>>(*commandJson);
  if (!parsed) {
    engine::Log::warning("command ignored: the command text is null");
    return;
  }
  if (loadingInProgress.load()) return;
  const CommandRo& command = *parsed;
  if (!isKnownCommand(command.command)) engine::Log::warning("unknown command \"" + command.command + "\" ignored");
  // Every command ends the current slope or lift highlight, also one that names nothing known.
  SlopeAndLiftManager* highlighting = slopeAndLiftManager.get();
  if (highlighting) highlighting->StopLastHL();
  if (command.command == "pause") {
    setActive(cameraGO, false);
  } else if (command.command == "resume") {
    setActive(cameraGO, true);
  } else if (command.command == "jumpToSlope") {
    if (highlighting) highlighting->zoomToSlope(command.data1);
  } else if (command.command == "jumpToLift") {
    JumpToLift(command.data1);
  } else if (command.command == "jumpToEntryPoint") {
    JumpToEntryPoint(command.data1);
  } else if (command.command == "jumpToFriend") {
    JumpToFriend(command.data1);
  }
}

// The camera flights and highlights of the jump commands come with the fly-to and
// highlighting components; until then the commands find nothing to move.

void CreateTerrain::JumpToLift(const std::string&) {}

void CreateTerrain::JumpToEntryPoint(const std::string&) {}

void CreateTerrain::HiliteEntryPointForLift(const std::string&) {}

float CreateTerrain::GetEntryPointHLRadius() {
  return static_cast<float>(appCommunication->GetEntryPointHLRadius()) * OneHeightMeter;
}

}  // namespace skimap
