// Answers of the compiled-in test bridge.
#include "bridge/FakeWebGLAppCommunicationServiceImpl.h"

#include "bridge/FakeDataSourceWebGL.h"
#include "bridge/FakeHostReports.h"

#include <utility>

namespace skimap {

using Data = FakeDataSourceWebGL;

// Answers the map's queries from the static fields of the compiled-in data class, so no file is
// read and no host is asked. The fields are looked up at each call and belong to the class, so a
// set-up that changes one changes the next answer of every bridge object. Reading the command slot
// is the one query that also writes to the data. The back key, log lines and crashes go on to the
// fake_host functions.
std::optional<std::string> FakeWebGLAppCommunicationServiceImpl::GetAreaJson() { return Data::AREA_JSON; }
std::optional<std::string> FakeWebGLAppCommunicationServiceImpl::GetAreaJsonHash() { return Data::AREA_JSON_HASH; }
std::optional<std::string> FakeWebGLAppCommunicationServiceImpl::GetLocalizedStringsJson() {
  return Data::LOCALIZED_STRINGS_JSON;
}
std::optional<std::string> FakeWebGLAppCommunicationServiceImpl::GetAreaId() { return Data::AREA_ID; }
std::optional<std::string> FakeWebGLAppCommunicationServiceImpl::GetMyLocationJson() { return Data::LOCATION; }
std::optional<std::string> FakeWebGLAppCommunicationServiceImpl::GetFriendPicturesJson() {
  return Data::USER_PICTURES_JSON;
}
std::optional<std::string> FakeWebGLAppCommunicationServiceImpl::GetFriendsLocationJson() {
  return Data::FRIENDS_LOCATIONS;
}
// 460 unless a set-up has assigned another value; the settings below are mutable in the same way.
std::int32_t FakeWebGLAppCommunicationServiceImpl::GetDistanceForCapping() { return Data::DISTANCE_FOR_CAPPING; }
std::int32_t FakeWebGLAppCommunicationServiceImpl::GetEntryPointHLRadius() { return Data::ENTRY_POINT_HILITE_RADIUS; }
std::int32_t FakeWebGLAppCommunicationServiceImpl::GetReplayAnimationDuration() {
  return Data::REPLAY_ANIMATION_DURATION;
}
bool FakeWebGLAppCommunicationServiceImpl::GetShowReplayButton() { return Data::SHOW_REPLAY_BUTTON; }
bool FakeWebGLAppCommunicationServiceImpl::GetDisableLiftPlates() { return Data::DISABLE_LIFT_PLATES; }
bool FakeWebGLAppCommunicationServiceImpl::GetDisableAllPois() { return Data::DISABLE_ALL_POIS; }
std::int32_t FakeWebGLAppCommunicationServiceImpl::GetCutoffDurationInMinutes() {
  return Data::CUTOFF_DURATION_IN_MINUTES;
}

// std::exchange hands out the old text and leaves an empty string in one step, so a command is
// delivered once. A second call with nothing set in between gives an empty string, not an empty
// optional.
std::optional<std::string> FakeWebGLAppCommunicationServiceImpl::GetAndClearCommandJson() {
  return std::exchange(Data::MAP_COMMAND, std::string());
}

void FakeWebGLAppCommunicationServiceImpl::BackTouchedOnMap() { fake_host::logBackTouched(); }
void FakeWebGLAppCommunicationServiceImpl::log(const std::string& message) { fake_host::logMessage(message); }
void FakeWebGLAppCommunicationServiceImpl::mapCrashed(const std::string& message, const std::string& stackTrace) {
  fake_host::logMapCrashed(message, stackTrace);
}

}  // namespace skimap
