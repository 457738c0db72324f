// Fuzzes the texts the host hands a running map: the named messages (commands, positions,
// lift states, capping distance, augmented reality, video), on one map scene with a small
// area that lives for the whole run. Commands come through "MsgFromApp_JumpTo", which runs
// the same command execution as the polling task. The first byte picks the message, the rest
// is the text.
#include "HeadlessMap.h"
#include "engine/core/SceneObject.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr std::array<const char*, 10> kMessages = {
    "MsgFromApp_JumpTo",     "MsgFromApp_Own_Location",          "MsgFromApp_Friend_Locations",
    "MsgFromApp_Lift_States", "MsgFromApp_Distance_For_Capping", "MsgFromApp_Augmented_Reality_Mode",
    "MsgFromApp_Video_Configuration", "UpdateMyLocation",        "UpdateFriendsLocations",
    "UpdateUI"};

// The map with the area of SKIMAP_FUZZ_AREA (a small area file) taken over and built.
skimap::fuzzing::HeadlessMap& runningMap() {
  static const std::unique_ptr<skimap::fuzzing::HeadlessMap> map = [] {
    auto made = std::make_unique<skimap::fuzzing::HeadlessMap>();  // lives for the whole run
    const char* path = std::getenv("SKIMAP_FUZZ_AREA");
    if (!path) skimap::fuzzing::fail("set SKIMAP_FUZZ_AREA to a small area JSON file");
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    made->host().areaJson = text.str();
    made->step(3);
    if (!skimap::CreateTerrain::Instance || !skimap::CreateTerrain::Instance->terrainData)
      skimap::fuzzing::fail("the area of SKIMAP_FUZZ_AREA did not load");
    return made;
  }();
  return *map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  skimap::fuzzing::HeadlessMap& map = runningMap();
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // A message that raises is the crash reporter's; a second one would quit the map.
  skimap::ExceptionHandler::restartCount = 0;
  if (engine::SceneObject* comms = map.engine().find("AppCommunication")) {
    comms->sendMessage(kMessages[data[0] % kMessages.size()], text);
    map.step(2);
  }
  return 0;
}
