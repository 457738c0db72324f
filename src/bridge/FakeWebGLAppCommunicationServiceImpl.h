// The host bridge of set-ups without a data folder: answers from the compiled-in
// FakeDataSourceWebGL, logs the back key, log lines and crashes, and ignores the other reports.
#pragma once

#include "bridge/AppCommunicationService.h"

namespace skimap {

/// Test bridge over FakeDataSourceWebGL.
class FakeWebGLAppCommunicationServiceImpl final : public AppCommunicationService {
 public:
  std::int32_t GetSlopeLiftVersion() override { return 0; }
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
  bool inDebug() override { return false; }
  void log(const std::string& message) override;
  void mapCrashed(const std::string& message, const std::string& stackTrace) override;
  void kelmoToMobileApp(const std::string&, const std::string&, bool) override {}
  void kelmoToShowWebcam(const std::string&) override {}
  std::string systemLanguage() override { return "test"; }
  std::string GetFieldOfView() override { return "69"; }
};

}  // namespace skimap
