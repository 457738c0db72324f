// The host bridge of desktop runs: answers from the test data source and logs the reports.
#pragma once

#include "bridge/AppCommunicationService.h"

namespace skimap {

/// Test bridge over FakeDataSource.
class FakeAppCommunicationServiceImpl final : public AppCommunicationService {
 public:
  // Constant, so a version change never triggers a rebuild of the map content through this bridge.
  std::int32_t GetSlopeLiftVersion() override { return 0; }
  // Not null even when the area file is missing: the result then holds an empty text, so a caller
  // that tests only for null would take it for an area.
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
  /// The command slot's text, which is then emptied.
  std::optional<std::string> GetAndClearCommandJson() override;
  void BackTouchedOnMap() override;
  // Fixed answer that does not depend on how the program was built.
  bool inDebug() override { return true; }
  void log(const std::string& message) override;
  void mapCrashed(const std::string& message, const std::string& stackTrace) override;
  void kelmoToMobileApp(const std::string& idString, const std::string& typeString, bool toBooking) override;
  void kelmoToShowWebcam(const std::string& idString) override;
  // A fixed text, not a plain language code, so it cannot be used to select a language.
  std::string systemLanguage() override { return "ullalaEN"; }
  // The number is handed out as text, as the interface demands; a caller that wants to calculate
  // with it has to convert it first.
  std::string GetFieldOfView() override { return "69"; }
};

}  // namespace skimap
