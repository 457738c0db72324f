// The one service through which the map pulls data from the host app and reports back to it.
// The map pulls (JSON texts and settings, whenever a caller wants them) and reports (taps, the
// back key, log lines, crashes); the host app never calls this service, it pushes its news as
// named messages to the AppCommunication scene object instead.
//
// Operations are listed in slot order. A failing host call throws (HostCallError for the
// production bridge); no default value takes the place of a lost result. Texts marked optional
// are null when the host has nothing (no area yet, no queued command).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace skimap {

/// A host call that failed: the host class or method is missing, or the host threw.
class HostCallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The host bridge (see the file comment). Implementations keep no state the map relies on.
class AppCommunicationService {
 public:
  virtual ~AppCommunicationService() = default;

  /// 0. Version of the slopes and lifts; a change rebuilds the map content.
  virtual std::int32_t GetSlopeLiftVersion() = 0;
  /// 1. The area JSON, or null while the host has no area.
  virtual std::optional<std::string> GetAreaJson() = 0;
  /// 2. Hash of the area JSON; any change reloads the map.
  virtual std::optional<std::string> GetAreaJsonHash() = 0;
  /// 3. The localisation JSON.
  virtual std::optional<std::string> GetLocalizedStringsJson() = 0;
  /// 4. Id of the area; any change reloads the map.
  virtual std::optional<std::string> GetAreaId() = 0;
  /// 5. The user's own location JSON.
  virtual std::optional<std::string> GetMyLocationJson() = 0;
  /// 6. The pictures JSON.
  virtual std::optional<std::string> GetFriendPicturesJson() = 0;
  /// 7. The friends' locations JSON.
  virtual std::optional<std::string> GetFriendsLocationJson() = 0;
  /// 8. The label capping distance.
  virtual std::int32_t GetDistanceForCapping() = 0;
  /// 9. Radius of an entry point's highlight area, metres.
  virtual std::int32_t GetEntryPointHLRadius() = 0;
  /// 10. Duration of a trail replay, seconds.
  virtual std::int32_t GetReplayAnimationDuration() = 0;
  /// 11. Whether the replay button may be shown.
  virtual bool GetShowReplayButton() = 0;
  /// 12. True hides every lift marker.
  virtual bool GetDisableLiftPlates() = 0;
  /// 13. True hides every point of interest.
  virtual bool GetDisableAllPois() = 0;
  /// 14. Age beyond which a friend's position is dropped, minutes.
  virtual std::int32_t GetCutoffDurationInMinutes() = 0;
  /// 15. The pending command JSON, handed out once; null or empty when none is pending.
  virtual std::optional<std::string> GetAndClearCommandJson() = 0;
  /// 16. Reports that the back key went down on the map.
  virtual void BackTouchedOnMap() = 0;
  /// 17. Whether the host runs a debug build (answered locally).
  virtual bool inDebug() = 0;
  /// 18. Forwards a text to the host app's log.
  virtual void log(const std::string& message) = 0;
  /// 19. Reports a crash of the map with its stack trace.
  virtual void mapCrashed(const std::string& message, const std::string& stackTrace) = 0;
  /// 20. Asks the host to show a point of interest's details (or its booking).
  virtual void kelmoToMobileApp(const std::string& idString, const std::string& typeString, bool toBooking) = 0;
  /// 21. Asks the host to show a webcam's live picture.
  virtual void kelmoToShowWebcam(const std::string& idString) = 0;
  /// 22. The system language (answered locally; no caller in the map).
  virtual std::string systemLanguage() = 0;
  /// 23. The field of view (answered locally; no caller in the map).
  virtual std::string GetFieldOfView() = 0;
};

}  // namespace skimap
