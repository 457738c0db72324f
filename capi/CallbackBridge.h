// The host bridge of an embedding host: every operation of the map's host service is a call of
// one C callback of the host's skimap_bridge table. Text answers come back through a
// skimap_text slot that is open only while its callback runs (skimap_text_set copies the text
// into it), so no string is ever freed across the boundary.
//
// A failed host call (the callback returned nonzero, is missing, or answered garbage: a switch
// other than 0 or 1, a text that is not UTF-8) throws HostCallError, as a failing host does
// with the production bridge; the map's crash handling then takes over.
#pragma once

#include "bridge/AppCommunicationService.h"
#include "skimap/skimap.h"

#include <optional>
#include <string>

/// The answer slot of one text pull, open while its callback runs.
struct skimap_text {
  std::optional<std::string> value;  ///< the text handed over; none means null
  std::string refusal;               ///< why a text was refused (then the call fails)
};

namespace skimap::capi {

/// Checks that a text slot is the one open on the calling thread (a setter called from inside
/// its callback) and stores the text; returns the result the C setter reports.
skimap_result setOpenText(skimap_text* slot, const char* text, std::string& error);

/// The host bridge over a table of C callbacks (see the file comment).
class CallbackBridge final : public AppCommunicationService {
 public:
  /// A bridge calling the host's callbacks (the table is copied).
  explicit CallbackBridge(const skimap_bridge& callbacks) : c_(callbacks) {}

  std::int32_t GetSlopeLiftVersion() override;
  std::optional<std::string> GetAreaJson() override;
  std::optional<std::string> GetAreaJsonHash() override;
  std::optional<std::string> GetLocalizedStringsJson() override;
  std::optional<std::string> GetAreaId() override;
  std::optional<std::string> GetMyLocationJson() override;
  std::optional<std::string> GetFriendPicturesJson() override;
  std::optional<std::string> GetFriendsLocationJson() override;
  std::int32_t GetDistanceForCapping() override;
  std::int32_t GetEntryPointHLRadius() override;
  std::int32_t GetReplayAnimationDuration() override;
  bool GetShowReplayButton() override;
  bool GetDisableLiftPlates() override;
  bool GetDisableAllPois() override;
  std::int32_t GetCutoffDurationInMinutes() override;
  std::optional<std::string> GetAndClearCommandJson() override;
  void BackTouchedOnMap() override;
  bool inDebug() override;
  void log(const std::string& message) override;
  void mapCrashed(const std::string& message, const std::string& stackTrace) override;
  void kelmoToMobileApp(const std::string& idString, const std::string& typeString, bool toBooking) override;
  void kelmoToShowWebcam(const std::string& idString) override;
  std::string systemLanguage() override;
  std::string GetFieldOfView() override;

 private:
  std::optional<std::string> pullText(const char* name, skimap_text_fn callback);
  std::int32_t pullInt(const char* name, skimap_int_fn callback);
  bool pullBool(const char* name, skimap_bool_fn callback);

  skimap_bridge c_;
};

}  // namespace skimap::capi
