// Answers of the desktop test bridge.
#include "bridge/FakeAppCommunicationServiceImpl.h"

#include "bridge/FakeDataSource.h"
#include "bridge/FakeHostReports.h"
#include "engine/core/Log.h"

#include <utility>

namespace skimap {

// The file is read again on each call, so an edited area file shows up at the next call. A missing
// file gives an empty text and an error line in the log, not null.
std::optional<std::string> FakeAppCommunicationServiceImpl::GetAreaJson() { return FakeDataSource::AREA_JSON(); }
// Taken from a field, not computed from the area text, so editing the area file does not by itself
// change the hash.
std::optional<std::string> FakeAppCommunicationServiceImpl::GetAreaJsonHash() { return FakeDataSource::AREA_JSON_HASH; }
std::optional<std::string> FakeAppCommunicationServiceImpl::GetLocalizedStringsJson() {
  return FakeDataSource::LOCALIZED_STRINGS_JSON;
}
std::optional<std::string> FakeAppCommunicationServiceImpl::GetAreaId() { return FakeDataSource::AREA_ID; }
// A text in PUSHED_LOCATION wins over the file and is returned without touching the disk.
std::optional<std::string> FakeAppCommunicationServiceImpl::GetMyLocationJson() { return FakeDataSource::LOCATION(); }
std::optional<std::string> FakeAppCommunicationServiceImpl::GetFriendPicturesJson() {
  // The file name does not contain the area id, unlike those of the area and the locations, so the
  // same pictures serve whatever area is set.
  return FakeDataSource::USER_PICTURES_JSON();
}
std::optional<std::string> FakeAppCommunicationServiceImpl::GetFriendsLocationJson() {
  return FakeDataSource::FRIENDS_LOCATIONS();
}
std::int32_t FakeAppCommunicationServiceImpl::GetDistanceForCapping() { return FakeDataSource::DISTANCE_FOR_CAPPING; }
std::int32_t FakeAppCommunicationServiceImpl::GetEntryPointHLRadius() {
  return FakeDataSource::ENTRY_POINT_HILITE_RADIUS;
}
std::int32_t FakeAppCommunicationServiceImpl::GetReplayAnimationDuration() {
  return FakeDataSource::REPLAY_ANIMATION_DURATION;
}
bool FakeAppCommunicationServiceImpl::GetShowReplayButton() { return FakeDataSource::SHOW_REPLAY_BUTTON; }
bool FakeAppCommunicationServiceImpl::GetDisableLiftPlates() { return FakeDataSource::DISABLE_LIFT_PLATES; }
bool FakeAppCommunicationServiceImpl::GetDisableAllPois() { return FakeDataSource::DISABLE_ALL_POIS; }
std::int32_t FakeAppCommunicationServiceImpl::GetCutoffDurationInMinutes() {
  return FakeDataSource::CUTOFF_DURATION_IN_MINUTES;
}

std::optional<std::string> FakeAppCommunicationServiceImpl::GetAndClearCommandJson() {
  // Returns the old text and leaves the slot empty in one step, so a command is handed out once.
  // After one "pause" from CommandInjector, the first call returns its JSON and the next an empty
  // text, which the interface allows for "none pending".
  return std::exchange(FakeDataSource::MAP_COMMAND, std::string());
}

void FakeAppCommunicationServiceImpl::BackTouchedOnMap() { fake_host::logBackTouched(); }
void FakeAppCommunicationServiceImpl::log(const std::string& message) { fake_host::logMessage(message); }
// ExceptionHandler calls this before it restarts or quits; a standard exception thrown from here
// would make it do neither.
void FakeAppCommunicationServiceImpl::mapCrashed(const std::string& message, const std::string& stackTrace) {
  fake_host::logMapCrashed(message, stackTrace);
}

void FakeAppCommunicationServiceImpl::kelmoToMobileApp(const std::string& idString, const std::string& typeString,
                                                       bool toBooking) {
  // The flag is written out as a word because the line is built by joining strings: id "a1", type
  // "poi" and true end the line with "a1 poi true". Logged as info, it is ignored by
  // ExceptionHandler, which acts on exceptions only.
  engine::Log::info("sending message to Main App: " + idString + " " + typeString + " " +
                    (toBooking ? "true" : "false"));
}

void FakeAppCommunicationServiceImpl::kelmoToShowWebcam(const std::string& idString) {
  engine::Log::info("sending message to start webview: " + idString);
}

}  // namespace skimap
